// turfstorm-hosted init --services DIR [--remote-config FILE]
// turfstorm-hosted serve --settings FILE [--admin SOCKET] [--port N]
// turfstorm-hosted outbox --state DIR --to ADDRESS
// turfstorm-hosted inspect analytics|crashes --state DIR [--device ID] [--last N]
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "platform/db/connection.h"
#include "platform/hosted/hosted_settings.h"
#include "platform/hosted/server.h"
#include "platform/hosted/store.h"
#include "platform/net/serve_until_terminated.h"
#include "platform/net/termination.h"

namespace {

// A negative port means that none was given. Unloadable settings give status 2, a failed start
// gives 1.
int Serve(const std::string& settingsPath, const std::string& adminPath, int port) {
  auto settings = hosted::LoadHostedSettings(settingsPath);
  if (!settings.ok()) {
    std::cerr << "turfstorm-hosted: " << settings.error().message << "\n";
    return 2;
  }
  // Zero counts as a given port, so the test is >= 0: with 8080 in the file, -1 keeps 8080 and 0
  // replaces it.
  if (port >= 0) settings->port = port;
  // The server's own log file lives with its state, not in a player's folder.
  setenv("TURFSTORM_DATA_DIR", settings->state.c_str(), 0);
  // Start follows setenv so that whatever reads TURFSTORM_DATA_DIR from here on finds it. The last
  // argument of setenv, 0, keeps a value that the caller's environment already had.
  auto server = hosted::HostedServer::Start(settings.value());
  if (!server.ok()) {
    std::cerr << "turfstorm-hosted: " << server.error().message << "\n";
    return 1;
  }
  return net::ServeUntilTerminated("turfstorm-hosted", *server.value(), adminPath);
}

// The newest mail to the address, as it was written.
int Outbox(const std::string& state, const std::string& to) {
  // The search below compares addresses as exact strings, so the one typed is normalized first.
  // Input that can't be normalized is a usage error, status 2, unlike the 1 for an address without
  // mail.
  auto address = hosted::NormalizeEmail(to);
  if (!address) {
    std::cerr << "turfstorm-hosted: not an e-mail address: " << to << "\n";
    return 2;
  }
  std::vector<std::pair<long long, std::filesystem::path>> mails;
  std::error_code ec;
  // With the error_code overload a missing outbox folder gives an empty loop instead of an
  // exception, and the command ends with "no mail".
  for (const auto& entry : std::filesystem::directory_iterator(state + "/outbox", ec)) {
    std::string name = entry.path().filename().string();
    // atoll reads the leading digits of the name and stops at the first other character, so
    // "12-a.json" gives 12 and a name without leading digits gives 0. Comparing numbers puts 10
    // after 9, which comparing names as text would not.
    if (name.ends_with(".json")) mails.emplace_back(std::atoll(name.c_str()), entry.path());
  }
  // Sorting through reverse iterators leaves the vector in descending order: 3, 10, 7 becomes 10,
  // 7, 3. Equal numbers are ordered by path.
  std::sort(mails.rbegin(), mails.rend());
  for (const auto& [number, path] : mails) {
    std::ifstream in(path);
    // With exceptions off, text that is not JSON gives a discarded value. That is no object, so
    // the test below passes over the file and the search goes on with the next older mail.
    auto mail = nlohmann::json::parse(in, nullptr, false);
    if (mail.is_object() && mail.value("to", "") == *address) {
      std::cout << mail.dump(2) << "\n";
      return 0;
    }
  }
  std::cerr << "turfstorm-hosted: no mail to " << *address << "\n";
  return 1;
}

// What the sinks stored, oldest first, one JSON object a line.
int Inspect(const std::string& what, const std::string& state, const std::string& device, int last) {
  if (!std::filesystem::exists(state + "/hosted.sqlite3")) {
    std::cerr << "turfstorm-hosted: no hosted.sqlite3 in " << state << "\n";
    return 1;
  }
  auto connection = db::Connection::Open(state + "/hosted.sqlite3");
  if (!connection.ok()) {
    std::cerr << "turfstorm-hosted: " << connection.error().message << "\n";
    return 1;
  }
  // The table, order and column names are pasted into the SQL, which can't take them as
  // parameters. They come from fixed literals, and main's IsMember check admits only the two
  // words; the device and the limit are bound instead.
  std::string table = what == "analytics" ? "analytics" : "crashes";
  std::string order = what == "analytics" ? "rowid" : "id";
  // Descending order makes LIMIT keep the newest rows, and the loop at the end turns them round
  // again: of rows 1 to 5 with a limit of 2, it reads 5 and 4 and prints 4, then 5. ?1 stands
  // twice in the text but takes one bound value.
  std::string sql = "SELECT vendor_id, " + std::string(what == "analytics" ? "record" : "report") + ", received FROM " +
                    table + " WHERE ?1 = '' OR vendor_id = ?1 ORDER BY " + order + " DESC LIMIT ?2";
  auto statement = connection.value()->Prepare(sql);
  if (!statement.ok()) {
    std::cerr << "turfstorm-hosted: " << statement.error().message << "\n";
    return 1;
  }
  // SQLite reads a negative LIMIT as no limit, so the default of -1 lists everything, while --last
  // 0 lists nothing.
  statement.value()->BindAll(device, static_cast<std::int64_t>(last < 0 ? -1 : last));
  std::vector<std::string> lines;
  for (;;) {
    auto row = statement.value()->Step();
    // Lines are held back until all rows are read, so an error halfway prints no partial listing.
    if (!row.ok()) {
      std::cerr << "turfstorm-hosted: " << row.error().message << "\n";
      return 1;
    }
    if (!row.value()) break;
    auto line = nlohmann::json::parse(statement.value()->Text(1), nullptr, false);
    // Column numbers follow the SELECT list: 0 is vendor_id, 1 the stored JSON, 2 received. A
    // "device" or "received" key already in the stored object is overwritten.
    line["device"] = statement.value()->Text(0);
    line["received"] = statement.value()->Int(2);
    lines.push_back(line.dump());
  }
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) std::cout << *it << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  net::BlockTerminationSignals();
  CLI::App app{"turfstorm-hosted: the hosted services (sign-in, functions, item progress, short links)"};
  app.require_subcommand(1);
  // outbox and inspect both write to state; they can share it because just one subcommand is
  // accepted per run.
  std::string services, settings, admin, state, to, remoteConfig, what, device;
  int port = -1, last = -1;
  auto* init = app.add_subcommand("init", "write missing keys and the settings file under DIR/hosted");
  init->add_option("--services", services, "the services folder")->required();
  init->add_option("--remote-config", remoteConfig, "the remote configuration file a new settings file names");
  auto* serve = app.add_subcommand("serve", "serve until SIGTERM");
  serve->add_option("--settings", settings, "the settings file (JSON)")->required();
  serve->add_option("--admin", admin, "a Unix socket for admin commands");
  // The range check refuses negative ports, so -1 can only be the default and reliably means that
  // the option is absent.
  serve->add_option("--port", port, "the port, instead of the settings' one")->check(CLI::Range(0, 65535));
  auto* outbox = app.add_subcommand("outbox", "print the latest mail to an address");
  outbox->add_option("--state", state, "the server's state folder")->required();
  outbox->add_option("--to", to, "the address")->required();
  auto* inspect = app.add_subcommand("inspect", "print stored analytics records or crash reports as JSON lines");
  inspect->add_option("what", what, "analytics or crashes")->required()->check(CLI::IsMember({"analytics", "crashes"}));
  inspect->add_option("--state", state, "the server's state folder")->required();
  inspect->add_option("--device", device, "only this vendor id");
  inspect->add_option("--last", last, "only the last N")->check(CLI::NonNegativeNumber);
  CLI11_PARSE(app, argc, argv);

  if (*init) {
    auto written = hosted::InitHostedServices(services, remoteConfig);
    if (!written.ok()) {
      std::cerr << "turfstorm-hosted: " << written.error().message << "\n";
      return 1;
    }
    std::cout << written.value() << "\n";
    return 0;
  }
  if (*serve) return Serve(settings, admin, port);
  if (*inspect) return Inspect(what, state, device, last);
  // One of the four subcommands must have been parsed, so outbox is what remains.
  return Outbox(state, to);
}
