// turfstorm-relay init --services DIR
// turfstorm-relay serve --settings FILE [--admin SOCKET] [--port P]
#include <CLI/CLI.hpp>

#include <atomic>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/net/admin_socket.h"
#include "platform/net/ready_line.h"
#include "platform/net/termination.h"
#include "platform/relay/server/enet_relay.h"
#include "platform/relay/server/relay_settings.h"

namespace {

// Status 2 is for settings that can't be loaded, 1 for a relay or admin socket that can't be
// opened, and 0 for an orderly stop.
int Serve(const std::string& settingsPath, const std::string& adminPath, int port) {
  auto settings = relay::server::LoadRelaySettings(settingsPath);
  if (!settings.ok()) {
    std::cerr << "turfstorm-relay: " << settings.error().message << "\n";
    return 2;
  }
  if (port >= 0) settings->nameServerPort = port;
  auto relay = relay::server::EnetRelay::Open(settings.value(), relay::server::SystemClock());
  if (!relay.ok()) {
    std::cerr << "turfstorm-relay: " << relay.error().message << "\n";
    return 1;
  }
  // Declared after the relay so that it is destroyed first on an early return: its handler holds a
  // raw pointer to the relay.
  std::unique_ptr<net::AdminSocket> admin;
  if (!adminPath.empty()) {
    auto opened = net::AdminSocket::Open(adminPath, [r = relay.value().get()](const nlohmann::json& command) {
      return r->Admin(command);
    });
    if (!opened.ok()) {
      std::cerr << "turfstorm-relay: " << opened.error().message << "\n";
      return 1;
    }
    admin = std::move(opened.value());
  }
  if (settings->developmentMode) std::cerr << "turfstorm-relay: development mode: user ids are not checked\n";
  std::atomic<bool> stop{false};
  // The thread uses stop and relay by reference, so both must outlive it. Don't add a return
  // between here and the join: destroying a joinable std::thread ends the process through
  // std::terminate.
  std::thread serving([&] { relay.value()->Run(stop); });
  // The ready line with the relay's auth mode after the ports.
  nlohmann::ordered_json line = nlohmann::ordered_json::parse(net::ReadyLine("turfstorm-relay", relay.value()->ports()));
  // ordered_json appends a new key at the end; plain nlohmann::json would sort the keys by name.
  line["auth"] = settings->developmentMode ? "development" : "ticket";
  // std::endl flushes, so a program reading this through a pipe gets the line now. The main thread
  // blocks next, and the line could otherwise stay in the buffer until exit.
  std::cout << line.dump() << std::endl;
  net::WaitForTermination();
  // The admin socket goes first, while the relay its handler points to still exists. Then the flag
  // is set, and only after that the join, which would otherwise wait on a Run that was never told
  // to stop.
  admin.reset();
  stop = true;
  serving.join();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Signal masks are inherited by new threads, so this must precede the serving thread that Serve
  // starts.
  net::BlockTerminationSignals();
  CLI::App app{"turfstorm-relay: the relay server (name server and region hosts)"};
  app.require_subcommand(1);
  std::string services, settings, admin;
  auto* init = app.add_subcommand("init", "write a missing ticket key and settings file under DIR");
  init->add_option("--services", services, "the services folder")->required();
  auto* serve = app.add_subcommand("serve", "serve until SIGTERM");
  serve->add_option("--settings", settings, "the settings file (JSON)")->required();
  serve->add_option("--admin", admin, "a Unix socket for admin commands");
  // -1 marks an absent --port; the range check keeps users from entering it.
  int port = -1;
  serve->add_option("--port", port, "the name server's port instead of the settings' (0: a free one)")
      ->check(CLI::Range(0, 65535));
  CLI11_PARSE(app, argc, argv);

  if (*init) {
    auto written = relay::server::InitRelayServices(services);
    if (!written.ok()) {
      std::cerr << "turfstorm-relay: " << written.error().message << "\n";
      return 1;
    }
    std::cout << written.value() << "\n";
    return 0;
  }
  return Serve(settings, admin, port);
}
