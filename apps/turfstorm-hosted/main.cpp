// turfstorm-hosted init --services DIR
// turfstorm-hosted serve --settings FILE [--admin SOCKET]
// turfstorm-hosted outbox --state DIR --to ADDRESS
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "platform/hosted/hosted_settings.h"
#include "platform/hosted/server.h"
#include "platform/hosted/store.h"
#include "platform/net/admin_socket.h"
#include "platform/net/ready_line.h"
#include "platform/net/termination.h"

namespace {

int Serve(const std::string& settingsPath, const std::string& adminPath) {
  auto settings = hosted::LoadHostedSettings(settingsPath);
  if (!settings.ok()) {
    std::cerr << "turfstorm-hosted: " << settings.error().message << "\n";
    return 2;
  }
  // The server's own log file lives with its state, not in a player's folder.
  setenv("TURFSTORM_DATA_DIR", settings->state.c_str(), 0);
  auto server = hosted::HostedServer::Start(settings.value());
  if (!server.ok()) {
    std::cerr << "turfstorm-hosted: " << server.error().message << "\n";
    return 1;
  }
  std::unique_ptr<net::AdminSocket> admin;
  if (!adminPath.empty()) {
    auto opened = net::AdminSocket::Open(adminPath, [s = server.value().get()](const nlohmann::json& command) {
      return s->Admin(command);
    });
    if (!opened.ok()) {
      std::cerr << "turfstorm-hosted: " << opened.error().message << "\n";
      return 1;
    }
    admin = std::move(opened.value());
  }
  net::PrintReadyLine("turfstorm-hosted", {{"http", server.value()->port()}});
  net::WaitForTermination();
  admin.reset();
  server.value()->Stop();
  return 0;
}

// The newest mail to the address, as it was written.
int Outbox(const std::string& state, const std::string& to) {
  auto address = hosted::NormalizeEmail(to);
  if (!address) {
    std::cerr << "turfstorm-hosted: not an e-mail address: " << to << "\n";
    return 2;
  }
  std::vector<std::pair<long long, std::filesystem::path>> mails;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(state + "/outbox", ec)) {
    std::string name = entry.path().filename().string();
    if (name.ends_with(".json")) mails.emplace_back(std::atoll(name.c_str()), entry.path());
  }
  std::sort(mails.rbegin(), mails.rend());
  for (const auto& [number, path] : mails) {
    std::ifstream in(path);
    auto mail = nlohmann::json::parse(in, nullptr, false);
    if (mail.is_object() && mail.value("to", "") == *address) {
      std::cout << mail.dump(2) << "\n";
      return 0;
    }
  }
  std::cerr << "turfstorm-hosted: no mail to " << *address << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  net::BlockTerminationSignals();
  CLI::App app{"turfstorm-hosted: the hosted services (sign-in, functions, item progress, short links)"};
  app.require_subcommand(1);
  std::string services, settings, admin, state, to;
  auto* init = app.add_subcommand("init", "write missing keys and the settings file under DIR/hosted");
  init->add_option("--services", services, "the services folder")->required();
  auto* serve = app.add_subcommand("serve", "serve until SIGTERM");
  serve->add_option("--settings", settings, "the settings file (JSON)")->required();
  serve->add_option("--admin", admin, "a Unix socket for admin commands");
  auto* outbox = app.add_subcommand("outbox", "print the latest mail to an address");
  outbox->add_option("--state", state, "the server's state folder")->required();
  outbox->add_option("--to", to, "the address")->required();
  CLI11_PARSE(app, argc, argv);

  if (*init) {
    auto written = hosted::InitHostedServices(services);
    if (!written.ok()) {
      std::cerr << "turfstorm-hosted: " << written.error().message << "\n";
      return 1;
    }
    std::cout << written.value() << "\n";
    return 0;
  }
  if (*serve) return Serve(settings, admin);
  return Outbox(state, to);
}
