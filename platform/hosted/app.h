// App: one named instance of the hosted services ("Secondary" is the one the
// game uses), with its options, transport, device, user, functions, remote
// configuration, analytics, crash reports and messaging, made on first use.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/result.h"
#include "platform/hosted/analytics.h"
#include "platform/hosted/auth.h"
#include "platform/hosted/crash.h"
#include "platform/hosted/device.h"
#include "platform/hosted/functions.h"
#include "platform/hosted/messaging.h"
#include "platform/hosted/options.h"
#include "platform/hosted/remote_config.h"
#include "platform/hosted/transport.h"

namespace hosted {

class App {
 public:
  static constexpr const char* kDefaultName = "Secondary";

  // The app of that name, made with LoadOptions() and the HTTP transport on
  // first use; an error when the options cannot be read.
  static engine::Result<App*> Get(const std::string& name = kDefaultName);
  // Makes (or replaces) the app of that name, for tests and tools.
  static App& Create(const std::string& name, Options options, Transport transport);
  // Forgets every app.
  static void DestroyAll();

  App(std::string name, Options options, Transport transport);

  const std::string& name() const { return name_; }
  const Options& options() const { return options_; }
  const std::string& projectId() const { return options_.projectId; }
  const std::string& appId() const { return options_.appId; }
  std::string FunctionUrl(const std::string& function) const { return options_.FunctionUrl(function); }

  hosted::Device& Device();
  hosted::Auth& Auth();
  hosted::Functions& Functions();
  hosted::RemoteConfig& RemoteConfig();
  hosted::Analytics& Analytics();
  hosted::Crash& Crash();
  hosted::Messaging& Messaging();

 private:
  std::string name_;
  Options options_;
  Transport transport_;
  std::unique_ptr<hosted::Device> device_;
  std::unique_ptr<hosted::Auth> auth_;
  std::unique_ptr<hosted::Functions> functions_;
  std::unique_ptr<hosted::RemoteConfig> remoteConfig_;
  std::unique_ptr<hosted::Analytics> analytics_;
  std::unique_ptr<hosted::Crash> crash_;
  std::unique_ptr<hosted::Messaging> messaging_;
};

}  // namespace hosted
