// The backend's tables and the helpers its routes share on a connection.
// Every statement is one SQL text with its values bound as $1..$n; device
// secrets are kept only as SHA-256 hashes.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace backend::server {

const std::vector<db::Migration>& BackendSchema();

// Friend states, as the rows and the wire carry them.
inline constexpr int kFriend = 0;
inline constexpr int kInviteSent = 1;
inline constexpr int kInviteReceived = 2;
inline constexpr int kBlocked = 3;

struct UserRow {
  std::string id;
  std::string username;
  std::string displayName;
  std::string avatarUrl;
  std::string langTag;
  std::string location;
  std::string timezone;
  std::string metadata;
  std::optional<std::string> customId;
  std::int64_t createTimeMs = 0;
  std::int64_t updateTimeMs = 0;
};

std::optional<UserRow> LoadUser(db::Connection& c, const std::string& id);
// What a call needs of its session's user while the session is live (not
// logged out, its user not deleted).
struct LiveSession {
  std::string username;
  std::optional<std::string> customId;
};
std::optional<LiveSession> LoadLiveSession(db::Connection& c, const std::string& userId, const std::string& sessionId);
// A new user with a random id and a generated unique user name.
UserRow CreateUser(db::Connection& c, std::int64_t nowMs);
// The wire form ("User"): ids, names, metadata text, friend count, times,
// and `online` as the realtime socket knows it.
nlohmann::json UserJson(db::Connection& c, const UserRow& user, bool online);

// "2026-12-29T03:41:25.123Z"
std::string IsoTime(std::int64_t unixMs);
// A random UUID (version 4) in its usual text form.
std::string NewUuid();

}  // namespace backend::server
