// Session: a player's log-in on the game backend, as its tokens say. The
// session token is a JWT the client reads without the server's key: it names
// the user, the session's variables and its expiry. The server checks the
// tokens on every call; nothing here is trusted for more than showing and
// deciding when to log in again.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace backend {

struct Session {
  std::string AuthToken;
  std::string RefreshToken;
  std::string UserId;
  std::string Username;
  std::string SessionId;  // the same for every refresh of one log-in
  std::int64_t ExpireTime = 0;         // Unix seconds (UTC) when AuthToken stops working
  std::int64_t RefreshExpireTime = 0;  // the same for RefreshToken; 0 when there is none
  bool Created = false;                // the log-in made the account
  std::map<std::string, std::string> Vars;

  // The session a stored token describes, or none when the token is not a
  // readable session token (empty, malformed, truncated, another kind).
  // A refresh token that cannot be read is left out. Never throws.
  static std::optional<Session> Restore(const std::string& authToken, const std::string& refreshToken = "");

  bool HasExpired(std::int64_t unixSeconds) const { return ExpireTime <= unixSeconds; }
};

}  // namespace backend
