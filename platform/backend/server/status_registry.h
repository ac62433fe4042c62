// StatusRegistry: the status each session of the realtime socket publishes
// and who follows whom. A session has a status text (at most 1 KiB) or
// none; follows belong to the following session and end with it.
//
// Followers of a user hear of each of its sessions: a first status is a
// join, a change one event with the join (new) and the leave (old), none or
// a disconnect a leave. A session that connected appearing online, or that
// published a status since, counts as online (the users' "online"). Not
// thread-safe except Online(): the realtime strand owns it.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/server/socket_outbox.h"
#include "platform/backend/server/socket_presence.h"

namespace backend::server {

inline constexpr std::size_t kStatusBytes = 1024;
inline constexpr std::size_t kFollowsPerCall = 100;
inline constexpr std::size_t kFollowsPerSession = 1000;

class StatusRegistry {
 public:
  void Connect(const Presence& session, bool appearOnline);
  // Replies to the caller, after the events to its followers.
  void Update(const Presence& caller, std::optional<std::string> status, Outbox& out);
  // `userIds` are existing users. Replies with the presences of those users'
  // sessions that have a status.
  void Follow(const Presence& caller, const std::vector<std::string>& userIds, Outbox& out);
  void Unfollow(const Presence& caller, const std::vector<std::string>& userIds, Outbox& out);
  void Disconnect(const Presence& session, Outbox& out);

  // Any thread.
  bool Online(const std::string& userId) const;
  // {"statuses": {session_id: text}, "follows": {session_id: [user_id]},
  //  "followers": {user_id: [session_id]}}
  nlohmann::json Snapshot() const;

 private:
  struct Entry {
    Presence presence;
    std::optional<std::string> status;
    bool visible = false;
  };

  void SetVisible(Entry& entry, bool visible);
  nlohmann::json PresenceJson(const Entry& entry, const std::string& status) const;
  void Tell(const Entry& entry, const nlohmann::json& joins, const nlohmann::json& leaves, Outbox& out) const;

  std::map<std::string, Entry> sessions_;                      // session id -> entry
  std::map<std::string, std::set<std::string>> withStatus_;    // user id -> its sessions with a status
  std::map<std::string, std::set<std::string>> follows_;       // session id -> user ids it follows
  std::map<std::string, std::set<std::string>> followers_;     // user id -> following session ids
  mutable std::mutex onlineMutex_;
  std::map<std::string, int> online_;  // user id -> visible sessions
};

}  // namespace backend::server
