/*
 * Turns the relay's JSON settings file into checked RelaySettings, and creates that file and the
 * ticket key on first use. Loading runs from the general to the particular: allowed members and
 * the checks shared with other servers, then ranges, regions and session, and the ticket key last.
 * The first problem ends the load with an error that says what is wrong, so a caller gets complete
 * settings or none. The path InitRelayServices returns can be passed straight to
 * LoadRelaySettings.
 */
#include "platform/relay/server/relay_settings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/crypto.h"
#include "platform/net/settings.h"

namespace relay::server {

std::vector<std::string> DefaultRegionCodes() { return {"eu", "us", "usw", "sa", "za", "au", "hk"}; }

namespace {

// The three Object entries fix only the outer type; LoadRelaySettings checks what is inside them
// by hand, so a new nested member has to be added there as well.
std::vector<net::SettingMember> Members() {
  auto members = net::CommonServerSettings();
  using net::SettingType;
  members.insert(members.end(), {
                                    {"regions", SettingType::Object},
                                    {"auth", SettingType::Object},
                                    {"disconnect_timeout_ms", SettingType::Integer},
                                    {"room_ttl_max_ms", SettingType::Integer},
                                    {"expected_seat_ms", SettingType::Integer},
                                    {"counter_interval_ms", SettingType::Integer},
                                    {"session", SettingType::Object},
                                });
  return members;
}

// Accepts 1 to 16 lower-case ASCII letters and digits: "usw" passes, "EU!" stops at its first
// character.
bool IsRegionCode(const std::string& code) {
  if (code.empty() || code.size() > 16) return false;
  for (char c : code)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

}  // namespace

engine::Result<RelaySettings> LoadRelaySettings(const std::string& path) {
  auto loaded = net::LoadSettings(path, Members());
  if (!loaded.ok()) return loaded.error();
  const nlohmann::json& json = loaded.value();
  auto common = net::CheckServerSettings(json);
  if (!common.ok()) return common.error();
  auto fail = [&](const std::string& why) { return engine::Error{"settings " + path + ": " + why}; };

  RelaySettings settings;
  settings.nameServerPort = json.value("port", kDefaultNameServerPort);
  settings.disconnectTimeoutMs = json.value("disconnect_timeout_ms", settings.disconnectTimeoutMs);
  if (settings.disconnectTimeoutMs < 100 || settings.disconnectTimeoutMs > 600'000)
    return fail("\"disconnect_timeout_ms\" must be 100 to 600000");
  // Each row refers to the field it fills, so the loop below writes straight into settings, and
  // the field's own default stands when the file leaves the member out. A counter_interval_ms of
  // 50 is stored, then refused as not being 100 to 3600000.
  struct Limit {
    const char* name;
    int64_t& value;
    int64_t low, high;
  } limits[] = {{"room_ttl_max_ms", settings.rooms.maxTtlMs, 0, 3'600'000},
                {"expected_seat_ms", settings.rooms.expectedSeatMs, 0, 3'600'000},
                {"counter_interval_ms", settings.rooms.counterIntervalMs, 100, 3'600'000}};
  for (Limit& limit : limits) {
    limit.value = json.value(limit.name, limit.value);
    if (limit.value < limit.low || limit.value > limit.high)
      return fail("\"" + std::string(limit.name) + "\" must be " + std::to_string(limit.low) + " to " +
                  std::to_string(limit.high));
  }
  // This has to be a named local: value() returns a temporary, and items() only refers to the
  // object it walks.
  nlohmann::json session = json.value("session", nlohmann::json::object());
  for (const auto& [name, value] : session.items()) {
    if (name != "ticks_per_second") return fail("unknown member \"session." + name + "\"");
    // The integer test comes first so that 60.5 is refused instead of being cut to 60 by the
    // conversion.
    if (!value.is_number_integer() || value.get<int64_t>() < 1 || value.get<int64_t>() > 1000)
      return fail("\"session.ticks_per_second\" must be 1 to 1000");
    settings.session.ticksPerSecond = value.get<int32_t>();
  }
  // Leaving "regions" out gives the default codes on free ports, while an empty object is an
  // error. Listed regions come out sorted by code, since nlohmann::json keeps its keys sorted; the
  // defaults keep their own order.
  if (json.contains("regions")) {
    for (const auto& [code, port] : json["regions"].items()) {
      if (!IsRegionCode(code)) return fail("\"regions\": \"" + code + "\" is not a region code");
      if (!port.is_number_integer() || port.get<int64_t>() < 0 || port.get<int64_t>() > 65535)
        return fail("\"regions\": \"" + code + "\" must be a port number");
      settings.regions.emplace_back(code, port.get<int>());
    }
    if (settings.regions.empty()) return fail("\"regions\" is empty");
  } else {
    for (const std::string& code : DefaultRegionCodes()) settings.regions.emplace_back(code, 0);
  }

  nlohmann::json auth = json.value("auth", nlohmann::json::object());
  for (const auto& [name, value] : auth.items()) {
    if (name != "mode" && name != "ticket_key_file") return fail("unknown member \"auth." + name + "\"");
    if (!value.is_string()) return fail("\"auth." + name + "\" must be a string");
  }
  // Without a mode the ticket rules apply, so development mode has to be asked for by name.
  std::string mode = auth.value("mode", "ticket");
  // Returns before any key file is read, so ticketKey stays as constructed; the range, region and
  // session checks above have still run.
  if (mode == "development") {
    settings.developmentMode = true;
    return settings;
  }
  if (mode != "ticket") return fail("\"auth.mode\" must be \"ticket\" or \"development\"");
  auto key = net::Secret::ReadFile("auth.ticket_key_file", auth.value("ticket_key_file", ""));
  if (!key.ok()) return key.error();
  // The same length that InitRelayServices writes, so a generated key just meets the bound.
  if (key->reveal().size() < 32) return fail("the ticket key must hold at least 32 bytes");
  settings.ticketKey = std::move(key.value());
  return settings;
}

engine::Result<std::string> InitRelayServices(const std::string& servicesDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The key's path is stored in the settings file, so it is made absolute here; a relative one
  // would depend on the directory the server is started from.
  fs::path root = fs::absolute(fs::path(servicesDir), ec);
  for (const char* sub : {"keys", "relay"}) {
    // Directories that already exist are no error, which lets init run again over a finished tree.
    fs::create_directories(root / sub, ec);
    if (ec) return engine::Error{"cannot make " + (root / sub).string() + ": " + ec.message()};
    fs::permissions(root / sub, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  std::string keyPath = (root / "keys" / "relay_ticket.key").string();
  // symlink_status looks at the link itself, so a link whose target is gone still counts as
  // present and is not written over.
  if (!fs::exists(fs::symlink_status(keyPath, ec))) {
    auto written = net::Secret::WriteFile(keyPath, engine::crypto::RandomBytes(32));
    if (!written.ok()) return written.error();
  }
  std::string settingsPath = (root / "relay" / "settings.json").string();
  if (!fs::exists(settingsPath)) {
    nlohmann::json regions = nlohmann::json::object();
    for (const std::string& code : DefaultRegionCodes()) regions[code] = 0;
    // ordered_json keeps the members in the order given here, which makes the file easier to read
    // and edit.
    nlohmann::ordered_json settings = {
        {"port", kDefaultNameServerPort},
        {"regions", regions},
        {"auth", {{"mode", "ticket"}, {"ticket_key_file", keyPath}}},
        {"disconnect_timeout_ms", 10000},
    };
    std::ofstream out(settingsPath);
    out << settings.dump(2) << "\n";
    if (!out) return engine::Error{settingsPath + ": cannot be written"};
  }
  return settingsPath;
}

}  // namespace relay::server
