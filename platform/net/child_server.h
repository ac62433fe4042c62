// ChildServer: one of our server programs started as a child process on
// fresh keys, for tests and for `turfstorm play`.
//
// Start() runs `PROGRAM init --services DIR` (which writes the server's keys
// and settings file), then `PROGRAM serve --settings DIR/SETTINGS --admin
// SOCKET`, and reads the ports from its ready line. DIR is a fresh folder
// unless one is given (to start again on the state of an earlier run).
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/child_process.h"
#include "platform/engine/result.h"

namespace net {

struct ChildServerOptions {
  std::string program{};
  // The settings file inside the services folder, such as "hosted/settings.json".
  std::string settings{};
  // Empty: a fresh folder, removed with the ChildServer.
  std::string services{};
  std::vector<std::string> serveArgs{};
  std::vector<std::pair<std::string, std::string>> env{};
};

class ChildServer {
 public:
  static engine::Result<std::unique_ptr<ChildServer>> Start(ChildServerOptions options);
  ~ChildServer();
  ChildServer(const ChildServer&) = delete;
  ChildServer& operator=(const ChildServer&) = delete;

  int port(const std::string& name = "http") const;
  // "http://127.0.0.1:PORT" followed by the path.
  std::string Url(const std::string& path) const;
  const std::string& services() const { return services_; }
  const std::string& adminPath() const { return admin_; }
  engine::Result<nlohmann::json> Admin(const nlohmann::json& command) const;
  engine::ChildProcess& process() { return *process_; }
  // All the server wrote to stderr so far (its log), this run and earlier ones.
  std::string Log() const;

  // Starts the program again on the same folder, after Stop or Kill.
  engine::Result<void> Restart();

 private:
  ChildServer() = default;
  engine::Result<void> Serve();

  ChildServerOptions options_;
  std::string services_;
  std::string admin_;
  bool ownsServices_ = false;
  std::string earlierLogs_;
  std::map<std::string, int> ports_;
  std::unique_ptr<engine::ChildProcess> process_;
};

}  // namespace net
