/*
 * Turns the settings file into a checked BackendSettings, and makes the first set of folders, keys
 * and settings for a new installation. Loading copies the members over the struct's defaults, so
 * an omitted optional member keeps its default, and the first failed check ends it with an error.
 * Initialising goes in order of need: folders, then keys, then the settings file that names them.
 * What already exists is kept, so it can run again without replacing keys or edits.
 */
#include "platform/backend/server/backend_settings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/hosted/hosted_settings.h"
#include "platform/net/settings.h"

namespace backend::server {

namespace {

// A setting needs an entry here with its type as well as a line in LoadBackendSettings that reads
// it. The loader also reads address, port and threads, which are not among the entries added here.
std::vector<net::SettingMember> Members() {
  auto members = net::CommonServerSettings();
  using net::SettingType;
  members.insert(members.end(), {
                                    {"state", SettingType::String},
                                    {"database", SettingType::String},
                                    {"session_key_file", SettingType::String},
                                    {"identity_public_key_file", SettingType::String},
                                    {"relay_ticket_key_file", SettingType::String},
                                    {"hosted_project_id", SettingType::String},
                                    {"server_key", SettingType::String},
                                    {"session_seconds", SettingType::Integer},
                                    {"refresh_seconds", SettingType::Integer},
                                    {"relay_ticket_seconds", SettingType::Integer},
                                    {"notifications_per_sender_per_minute", SettingType::Integer},
                                    {"device_failures_per_minute", SettingType::Integer},
                                    {"socket_ping_ms", SettingType::Integer},
                                    {"socket_messages_per_second", SettingType::Integer},
                                    {"socket_message_burst", SettingType::Integer},
                                    {"boards", SettingType::Object},
                                });
  return members;
}

// Each board starts from the defaults of BoardSettings, so {} means descending and best, and
// {"sort": "asc"} changes only the order.
engine::Result<void> ReadBoards(const nlohmann::json& boards, BackendSettings& settings) {
  for (const auto& [id, board] : boards.items()) {
    std::string where = "setting \"boards." + id + "\"";
    // The limit counts bytes, not characters: in UTF-8 a letter such as "é" uses two of the 128.
    if (id.empty() || id.size() > 128) return engine::Error{where + ": a board id has 1 to 128 bytes"};
    if (!board.is_object()) return engine::Error{where + " must be an object"};
    BoardSettings parsed;
    for (const auto& [name, value] : board.items()) {
      if (name == "sort" && value == "desc") {
        parsed.sort = SortOrder::Descending;
      } else if (name == "sort" && value == "asc") {
        parsed.sort = SortOrder::Ascending;
      } else if (name == "operator" && value == "best") {
        parsed.op = ScoreOperator::Best;
      } else if (name == "operator" && value == "set") {
        parsed.op = ScoreOperator::Set;
      } else if (name == "operator" && value == "incr") {
        parsed.op = ScoreOperator::Increment;
      } else {
        // Reached both by an unknown name and by a known name with a wrong value, such as "sort":
        // "up" or "sort": 1, so a misspelling is reported rather than passed over.
        return engine::Error{where + ": \"" + name + "\" " + value.dump() +
                             " is not one of sort \"desc\"|\"asc\", operator \"best\"|\"set\"|\"incr\""};
      }
    }
    settings.boards[id] = parsed;
  }
  return {};
}

}  // namespace

engine::Result<BackendSettings> LoadBackendSettings(const std::string& path) {
  auto loaded = net::LoadSettings(path, Members());
  if (!loaded.ok()) return loaded.error();
  const nlohmann::json& json = loaded.value();
  auto common = net::CheckServerSettings(json);
  if (!common.ok()) return common.error();
  // Puts the file's path before the reason. Errors from the net helpers are returned as they come.
  auto fail = [&](const std::string& why) { return engine::Error{"settings " + path + ": " + why}; };
  BackendSettings settings;
  settings.address = json.value("address", settings.address);
  settings.port = json.value("port", settings.port);
  settings.threads = json.value("threads", settings.threads);
  settings.state = json.value("state", "");
  // Absent and empty are the same here, because the fallback is the empty string.
  if (settings.state.empty()) return fail("\"state\" is missing");
  settings.database = json.value("database", "");
  // Only the prefix is checked; whether the database can be opened does not show at this point.
  if (!settings.database.starts_with("sqlite:") && !settings.database.starts_with("postgres://"))
    return fail("\"database\" must be \"sqlite:PATH\" or \"postgres://user@127.0.0.1:PORT/name\"");
  settings.hostedProjectId = json.value("hosted_project_id", settings.hostedProjectId);
  settings.serverKey = json.value("server_key", "");
  if (settings.serverKey.empty()) return fail("\"server_key\" is missing");
  settings.sessionSeconds = json.value("session_seconds", settings.sessionSeconds);
  settings.refreshSeconds = json.value("refresh_seconds", settings.refreshSeconds);
  settings.relayTicketSeconds = json.value("relay_ticket_seconds", settings.relayTicketSeconds);
  // The check sees the defaults too. Raising session_seconds above 2,592,000 without giving
  // refresh_seconds is therefore refused, as the default refresh lifetime is then the shorter one.
  if (settings.sessionSeconds < 1 || settings.refreshSeconds < settings.sessionSeconds || settings.relayTicketSeconds < 1)
    return fail("lifetimes must be at least 1 s, and a refresh token must outlive its session token");
  settings.notificationsPerSenderPerMinute =
      json.value("notifications_per_sender_per_minute", settings.notificationsPerSenderPerMinute);
  settings.deviceFailuresPerMinute = json.value("device_failures_per_minute", settings.deviceFailuresPerMinute);
  if (settings.notificationsPerSenderPerMinute < 1 || settings.deviceFailuresPerMinute < 1)
    return fail("a rate limit must be at least 1");
  settings.socketPingMs = json.value("socket_ping_ms", settings.socketPingMs);
  settings.socketMessagesPerSecond = json.value("socket_messages_per_second", settings.socketMessagesPerSecond);
  settings.socketMessageBurst = json.value("socket_message_burst", settings.socketMessageBurst);
  // Both ends are allowed. As a peer is dropped after three silent intervals, the range means 150
  // ms at the least and 30 minutes at the most.
  if (settings.socketPingMs < 50 || settings.socketPingMs > 600000)
    return fail("\"socket_ping_ms\" must be 50 to 600000");
  if (settings.socketMessagesPerSecond < 1 || settings.socketMessageBurst < 1)
    return fail("a rate limit must be at least 1");
  // Without the member an empty object is read, which gives a server with no boards.
  auto boards = ReadBoards(json.value("boards", nlohmann::json::object()), settings);
  if (!boards.ok()) return fail(boards.error().message);

  auto sessionKey = net::Secret::ReadFile("session_key_file", json.value("session_key_file", ""));
  if (!sessionKey.ok()) return sessionKey.error();
  // InitBackendServices draws 32 random bytes for each of the two keys, just enough for this
  // floor.
  if (sessionKey->reveal().size() < 32) return fail("the session key must hold at least 32 bytes");
  settings.sessionKey = std::move(sessionKey.value());
  auto ticketKey = net::Secret::ReadFile("relay_ticket_key_file", json.value("relay_ticket_key_file", ""));
  if (!ticketKey.ok()) return ticketKey.error();
  if (ticketKey->reveal().size() < 32) return fail("the relay ticket key must hold at least 32 bytes");
  settings.relayTicketKey = std::move(ticketKey.value());
  std::string publicPath = json.value("identity_public_key_file", "");
  std::ifstream in(publicPath);
  std::string pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A path that cannot be opened leaves the stream failed and the text empty. A readable but empty
  // file passes here and is left to the PEM parser.
  if (!in && pem.empty()) return fail("\"identity_public_key_file\" " + publicPath + " cannot be read");
  auto identity = engine::crypto::PublicKeyFromPem(pem);
  if (!identity.ok()) return fail("\"identity_public_key_file\": " + identity.error().message);
  settings.identityKey = identity.value();
  return settings;
}

engine::Result<std::string> InitBackendServices(const std::string& servicesDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The paths written to the settings file are built from this absolute root, so they do not
  // depend on the folder the server is later started from.
  fs::path root = fs::absolute(fs::path(servicesDir), ec);
  for (const char* sub : {"keys", "backend"}) {
    fs::create_directories(root / sub, ec);
    if (ec) return engine::Error{"cannot make " + (root / sub).string() + ": " + ec.message()};
    // The permissions are replaced, not added to, so a folder that was already there loses its
    // access for group and others.
    fs::permissions(root / sub, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  // The identity key pair is the hosted server's; it is made here when the
  // backend is the first server of this folder to start.
  auto hosted = hosted::InitHostedServices(root.string());
  if (!hosted.ok()) return hosted.error();
  std::string ticketPath = (root / "keys" / "relay_ticket.key").string();
  // The status of the link itself is asked, so even a link whose target is missing counts as
  // present and is not written through. An existing key stays because other servers may share it.
  if (!fs::exists(fs::symlink_status(ticketPath, ec))) {
    auto written = net::Secret::WriteFile(ticketPath, engine::crypto::RandomBytes(32));
    if (!written.ok()) return written.error();
  }
  fs::path dir = root / "backend";
  std::string sessionPath = (dir / "session.key").string();
  // A new session key would make the tokens signed with the old one fail, so this one is made once
  // and kept.
  if (!fs::exists(fs::symlink_status(sessionPath, ec))) {
    auto written = net::Secret::WriteFile(sessionPath, engine::crypto::RandomBytes(32));
    if (!written.ok()) return written.error();
  }
  std::string settingsPath = (dir / "settings.json").string();
  if (!fs::exists(settingsPath)) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string serverKey;
    // The alphabet has 26 + 26 + 10 = 62 characters, and the bound must follow it if it changes;
    // index 62 would be the terminating zero.
    for (int i = 0; i < 16; ++i) serverKey.push_back(kAlphabet[engine::crypto::RandomBelow(62)]);
    // The ordered type keeps the members in the order written here. Settings left out, such as
    // relay_ticket_seconds and the rate limits, take the struct's defaults on loading.
    nlohmann::ordered_json settings = {
        {"port", kDefaultPort},
        {"threads", 4},
        {"state", dir.string()},
        {"database", "sqlite:" + (dir / "backend.sqlite3").string()},
        {"session_key_file", sessionPath},
        {"identity_public_key_file", (root / "hosted" / "identity_public_key.pem").string()},
        {"relay_ticket_key_file", ticketPath},
        {"hosted_project_id", "turfstorm-local"},
        {"server_key", serverKey},
        {"session_seconds", 7 * 24 * 3600},
        {"refresh_seconds", 30 * 24 * 3600},
        {"boards", {{"weekly", {{"sort", "desc"}, {"operator", "best"}}},
                    {"goals", {{"sort", "desc"}, {"operator", "incr"}}}}},
    };
    std::ofstream out(settingsPath);
    out << settings.dump(2) << "\n";
    if (!out) return engine::Error{settingsPath + ": cannot be written"};
  }
  return settingsPath;
}

}  // namespace backend::server
