// Presence: one session on the realtime socket, as parties and followers
// see it: the user, the session (a user may hold several) and the user name.
// A party member, leader or join request is one of these.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace backend::server {

struct Presence {
  std::string userId;
  std::string sessionId;
  std::string username;

  // Two presences are the same session of the same user.
  bool Same(const Presence& other) const { return sessionId == other.sessionId && userId == other.userId; }
};

// {"user_id", "session_id", "username"}
nlohmann::json ToJson(const Presence& presence);
// A request's {"user_id", "session_id"} (the name is not needed to find one);
// anything else is a BAD_REQUEST.
Presence PresenceMember(const nlohmann::json& body, const std::string& key);

}  // namespace backend::server
