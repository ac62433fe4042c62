/*
 * Defines the tables and turns their rows into structs and wire JSON for the routes. The functions
 * run on the connection they are given and neither begin nor commit a transaction, so the caller
 * decides what belongs together. A user usually passes from CreateUser or LoadUser as a UserRow
 * into UserJson, which adds the friend count and formats the times. Times are Unix milliseconds
 * throughout and become text only in IsoTime.
 */
#include "platform/backend/server/store.h"

#include <ctime>
#include <stdexcept>

#include "platform/engine/crypto.h"
#include "platform/hosted/store.h"

namespace backend::server {

using hosted::Done;
using hosted::Row;
using hosted::Sql;

// A friendship is two rows in friends, one for each side, so a user's list is read by user_id
// alone. Deleting a user also deletes its devices, friend rows in both directions, notifications
// and records, through the cascades; revoked_sessions has no link to users and is untouched.
const std::vector<db::Migration>& BackendSchema() {
  static const std::vector<db::Migration> schema = {
      {1, R"(
CREATE TABLE users (
  id TEXT PRIMARY KEY,
  username TEXT NOT NULL UNIQUE,
  display_name TEXT NOT NULL DEFAULT '',
  avatar_url TEXT NOT NULL DEFAULT '',
  lang_tag TEXT NOT NULL DEFAULT 'en',
  location TEXT NOT NULL DEFAULT '',
  timezone TEXT NOT NULL DEFAULT '',
  metadata TEXT NOT NULL DEFAULT '{}',
  custom_id TEXT UNIQUE,
  create_time BIGINT NOT NULL,
  update_time BIGINT NOT NULL);
CREATE TABLE devices (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  secret_hash TEXT NOT NULL,
  create_time BIGINT NOT NULL);
CREATE INDEX devices_by_user ON devices (user_id);
CREATE TABLE revoked_sessions (
  session_id TEXT PRIMARY KEY,
  expires BIGINT NOT NULL);
CREATE TABLE friends (
  user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  friend_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  state INTEGER NOT NULL,
  update_time BIGINT NOT NULL,
  PRIMARY KEY (user_id, friend_id));
CREATE INDEX friends_by_time ON friends (user_id, update_time, friend_id);
CREATE TABLE notifications (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  subject TEXT NOT NULL,
  content TEXT NOT NULL,
  code INTEGER NOT NULL,
  sender_id TEXT NOT NULL,
  create_time BIGINT NOT NULL);
CREATE INDEX notifications_by_user ON notifications (user_id, create_time);
CREATE TABLE records (
  board TEXT NOT NULL,
  owner_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  score BIGINT NOT NULL,
  subscore BIGINT NOT NULL,
  num_score INTEGER NOT NULL,
  metadata TEXT NOT NULL,
  create_time BIGINT NOT NULL,
  update_time BIGINT NOT NULL,
  PRIMARY KEY (board, owner_id));
CREATE INDEX records_by_score ON records (board, score, subscore, update_time, owner_id)
)"},
  };
  return schema;
}

std::optional<UserRow> LoadUser(db::Connection& c, const std::string& id) {
  auto& st = Sql(c,
                 "SELECT id, username, display_name, avatar_url, lang_tag, location, timezone, metadata, custom_id, "
                 "create_time, update_time FROM users WHERE id = $1",
                 id);
  if (!Row(st)) return std::nullopt;
  UserRow user{st.Text(0), st.Text(1), st.Text(2), st.Text(3), st.Text(4), st.Text(5), st.Text(6), st.Text(7),
               std::nullopt, st.Int(9), st.Int(10)};
  // A null custom id stays absent instead of becoming an empty string, so callers can tell an
  // account without one.
  if (!st.IsNull(8)) user.customId = st.Text(8);
  st.Reset();
  return user;
}

UserRow CreateUser(db::Connection& c, std::int64_t nowMs) {
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string username = "player_";
    // 36 is the number of letters and digits in kAlphabet, without the terminating zero, and must
    // change with it. Ten draws give 36^10, about 3.7 * 10^15 names, so a second attempt is rare.
    for (int i = 0; i < 10; ++i) username.push_back(kAlphabet[engine::crypto::RandomBelow(36)]);
    // The insert names only four columns and leaves the rest to the table's defaults. The values
    // given here repeat those defaults, "en" and "{}" among them, so a change to the schema's
    // defaults must be made here too.
    UserRow user{NewUuid(), username, "", "", "en", "", "", "{}", std::nullopt, nowMs, nowMs};
    // A name already taken inserts nothing, and another is drawn.
    Done(Sql(c,
             "INSERT INTO users (id, username, create_time, update_time) VALUES ($1, $2, $3, $3) "
             "ON CONFLICT (username) DO NOTHING",
             user.id, user.username, nowMs));
    // A conflict on the name changes no row, so a count of 1 proves that this user was stored.
    if (c.Changes() == 1) return user;
  }
  throw std::runtime_error("no free user name after 8 tries");
}

// One query answers both questions: a deleted user and a revoked session each give no row, and so
// an empty result.
std::optional<LiveSession> LoadLiveSession(db::Connection& c, const std::string& userId, const std::string& sessionId) {
  auto& st = Sql(c,
                 "SELECT username, custom_id FROM users WHERE id = $1 AND NOT EXISTS "
                 "(SELECT 1 FROM revoked_sessions WHERE session_id = $2)",
                 userId, sessionId);
  std::optional<LiveSession> live;
  if (Row(st)) {
    live.emplace();
    live->username = st.Text(0);
    if (!st.IsNull(1)) live->customId = st.Text(1);
  }
  st.Reset();
  return live;
}

nlohmann::json UserJson(db::Connection& c, const UserRow& user, bool online) {
  // Counts only accepted friends, not invites or blocks. This is one more query for each user, so
  // a list of 100 users runs it 100 times.
  auto& count = Sql(c, "SELECT COUNT(*) FROM friends WHERE user_id = $1 AND state = $2", user.id, kFriend);
  std::int64_t edges = Row(count) ? count.Int(0) : 0;
  count.Reset();
  return {{"id", user.id},
          {"username", user.username},
          {"display_name", user.displayName},
          {"avatar_url", user.avatarUrl},
          {"lang_tag", user.langTag},
          {"location", user.location},
          {"timezone", user.timezone},
          {"metadata", user.metadata},
          {"facebook_id", ""},
          {"google_id", ""},
          {"gamecenter_id", ""},
          {"steam_id", ""},
          {"online", online},
          {"edge_count", edges},
          {"create_time", IsoTime(user.createTimeMs)},
          {"update_time", IsoTime(user.updateTimeMs)},
          {"facebook_instant_game_id", ""},
          {"apple_id", ""}};
}

std::string IsoTime(std::int64_t unixMs) {
  // Whole seconds go through the calendar and the rest is printed as three digits: 1500 gives
  // "1970-01-01T00:00:01.500Z".
  std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(unixMs % 1000));
  return text;
}

std::string NewUuid() {
  std::string bytes = engine::crypto::RandomBytes(16);
  // The high half of byte 6 holds the version and must be 4: 0xab becomes 0x4b. The top two bits
  // of byte 8 are the variant and must be 10: 0xff becomes 0xbf. The other 122 bits stay random.
  bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<char>((bytes[8] & 0x3f) | 0x80);
  std::string hex = hosted::Hex(bytes);
  // The 32 hex digits are cut into groups of 8, 4, 4, 4 and 12.
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20);
}

}  // namespace backend::server
