/*
 * Keeps the named service bundles in one process-wide map and builds each service when it is first
 * asked for. Get returns an existing app or creates one from the loaded options, and services that
 * need others obtain them through the same accessors, so one app shares a single device and user
 * among them.
 */
#include "platform/hosted/app.h"

#include <map>

namespace hosted {

namespace {

std::map<std::string, std::unique_ptr<App>>& Apps() {
  static std::map<std::string, std::unique_ptr<App>> apps;
  return apps;
}

}  // namespace

engine::Result<App*> App::Get(const std::string& name) {
  auto& apps = Apps();
  // An existing app is returned without reading the options again. A failed load stores nothing,
  // so a later call tries afresh.
  if (auto found = apps.find(name); found != apps.end()) return found->second.get();
  auto options = LoadOptions();
  if (!options.ok()) return options.error();
  return &Create(name, options.value(), HttpTransport());
}

// Replacing an app destroys the old one, and references to it or its services become invalid.
App& App::Create(const std::string& name, Options options, Transport transport) {
  auto& slot = Apps()[name];
  slot.reset();  // the old one lets go of its files first
  slot = std::make_unique<App>(name, std::move(options), std::move(transport));
  return *slot;
}

void App::DestroyAll() {
  auto& apps = Apps();
  while (!apps.empty()) apps.erase(apps.begin());
}

App::App(std::string name, Options options, Transport transport)
    : name_(std::move(name)), options_(std::move(options)), transport_(std::move(transport)) {}

hosted::Device& App::Device() {
  if (!device_) device_ = std::make_unique<hosted::Device>(name_, options_, transport_);
  return *device_;
}

hosted::Auth& App::Auth() {
  if (!auth_) auth_ = std::make_unique<hosted::Auth>(name_, options_, transport_);
  return *auth_;
}

hosted::Functions& App::Functions() {
  // Asking for functions also creates the user and device. Members are destroyed in reverse order
  // of declaration, so these two outlive functions_.
  if (!functions_) functions_ = std::make_unique<hosted::Functions>(options_, transport_, Auth(), Device());
  return *functions_;
}

hosted::RemoteConfig& App::RemoteConfig() {
  if (!remoteConfig_) remoteConfig_ = std::make_unique<hosted::RemoteConfig>(options_, transport_, Device());
  return *remoteConfig_;
}

hosted::Analytics& App::Analytics() {
  if (!analytics_) analytics_ = std::make_unique<hosted::Analytics>(options_, transport_, Device());
  return *analytics_;
}

hosted::Crash& App::Crash() {
  if (!crash_) crash_ = std::make_unique<hosted::Crash>(options_, transport_, Device());
  return *crash_;
}

hosted::Messaging& App::Messaging() {
  if (!messaging_) messaging_ = std::make_unique<hosted::Messaging>(options_, transport_, Device());
  return *messaging_;
}

}  // namespace hosted
