/*
 * Turns presences into wire JSON and reads them back from request bodies, refusing a malformed one
 * with BadRequest.
 */
#include "platform/backend/server/socket_presence.h"

#include "platform/backend/server/api_error.h"
#include "platform/backend/server/members.h"

namespace backend::server {

nlohmann::json ToJson(const Presence& presence) {
  return {{"user_id", presence.userId}, {"session_id", presence.sessionId}, {"username", presence.username}};
}

Presence PresenceMember(const nlohmann::json& body, const std::string& key) {
  auto found = body.find(key);
  if (found == body.end() || !found->is_object())
    throw BadRequest("\"" + key + "\" must be a presence {user_id, session_id}");
  // The username stays empty; Presence::Same compares only the two ids, so the result still finds
  // its session.
  Presence presence;
  presence.userId = PlainText(*found, "user_id", 128, true);
  presence.sessionId = PlainText(*found, "session_id", 128, true);
  return presence;
}

}  // namespace backend::server
