// Session tokens: JWTs signed with HMAC-SHA256 ("alg" "HS256") under the
// backend's session key. Anyone can decode the claims (the client reads its
// user id and expiry from them); only the backend can make or check one.
//
// A log-in gives two tokens of one session id: a session token ("kind"
// "session") for calls and a refresh token ("kind" "refresh") that buys new
// ones. Log-out revokes the session id, and with it both.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/result.h"

namespace backend::server {

struct SessionClaims {
  std::string userId;
  std::string username;
  std::string sessionId;
  nlohmann::json vars = nlohmann::json::object();  // text to text
  std::string kind;                                // "session" or "refresh"
  std::int64_t issuedAt = 0;
  std::int64_t expiresAt = 0;
};

std::string MintSessionToken(const SessionClaims& claims, std::string_view key);

// The claims, or why the token is refused: not a JWT, an "alg" other than
// HS256, a bad signature (compared in constant time), another kind, or
// expired (now in Unix seconds).
engine::Result<SessionClaims> VerifySessionToken(std::string_view token, std::string_view key,
                                                 std::string_view kind, std::int64_t now);

}  // namespace backend::server
