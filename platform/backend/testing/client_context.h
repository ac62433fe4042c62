// ClientContext: one player of a test: the session of its log-in (tokens
// and the ids they carry) and its realtime socket once connected.
#pragma once

#include <memory>
#include <string>

#include "platform/backend/testing/wire_socket.h"

namespace backend::testing {

struct ClientContext {
  std::string userId;
  std::string sessionId;
  std::string username;
  std::string token;
  std::string refreshToken;
  std::shared_ptr<WireSocket> socket;

  // {"user_id", "session_id", "username"}, as parties and followers see it.
  nlohmann::json Presence() const {
    return {{"user_id", userId}, {"session_id", sessionId}, {"username", username}};
  }
  // The socket's pushes named `event`, in order (none without a socket).
  std::vector<nlohmann::json> Events(const std::string& event) const {
    return socket ? socket->Events(event) : std::vector<nlohmann::json>();
  }
};

}  // namespace backend::testing
