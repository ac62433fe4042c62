// turfstorm-backend init --services DIR
// turfstorm-backend serve --settings FILE [--admin SOCKET] [--port N]
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/backend/server/backend_settings.h"
#include "platform/backend/server/server.h"
#include "platform/net/serve_until_terminated.h"
#include "platform/net/termination.h"

namespace {

// Exit status 2 means the settings could not be loaded and 1 that the server did not start; after
// that the status is whatever ServeUntilTerminated returns.
int Serve(const std::string& settingsPath, const std::string& adminPath, std::optional<int> port) {
  auto settings = backend::server::LoadBackendSettings(settingsPath);
  if (!settings.ok()) {
    std::cerr << "turfstorm-backend: " << settings.error().message << "\n";
    return 2;
  }
  // An empty optional leaves the file's port alone, while --port 0 is a given value and replaces
  // it. The change must come before Start, which takes the settings.
  if (port) settings->port = *port;
  // The server's own log file lives with its state, not in a player's folder.
  setenv("TURFSTORM_DATA_DIR", settings->state.c_str(), 0);
  auto server = backend::server::BackendServer::Start(settings.value());
  if (!server.ok()) {
    std::cerr << "turfstorm-backend: " << server.error().message << "\n";
    return 1;
  }
  return net::ServeUntilTerminated("turfstorm-backend", *server.value(), adminPath);
}

}  // namespace

int main(int argc, char** argv) {
  // A new thread inherits its creator's signal mask, so this comes before anything that could
  // start one.
  net::BlockTerminationSignals();
  CLI::App app{"turfstorm-backend: the game backend (sessions, accounts, friends, leaderboards, procedures)"};
  app.require_subcommand(1);
  std::string services, settings, admin;
  std::optional<int> port;
  auto* init = app.add_subcommand("init", "write missing keys and the settings file under DIR/backend");
  init->add_option("--services", services, "the services folder")->required();
  auto* serve = app.add_subcommand("serve", "serve until SIGTERM");
  serve->add_option("--settings", settings, "the settings file (JSON)")->required();
  serve->add_option("--admin", admin, "a Unix socket for admin commands");
  serve->add_option("--port", port, "listen on this port instead (0: a free one)");
  // On a bad command line or --help the macro returns from main with CLI11's exit code, so the
  // code below sees only complete command lines.
  CLI11_PARSE(app, argc, argv);

  if (*init) {
    auto written = backend::server::InitBackendServices(services);
    if (!written.ok()) {
      std::cerr << "turfstorm-backend: " << written.error().message << "\n";
      return 1;
    }
    std::cout << written.value() << "\n";
    return 0;
  }
  // require_subcommand(1) accepts exactly one subcommand, so if it was not init it was serve,
  // whose required --settings has been filled in.
  return Serve(settings, admin, port);
}
