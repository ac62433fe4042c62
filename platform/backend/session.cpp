/*
 * Turns stored token strings into a Session by decoding their JWT claims. Restore runs ReadClaims
 * on the session token and gives up when that fails or the kind is wrong, then runs it on the
 * refresh token, where a failure costs nothing but the refresh fields. No state is kept between
 * calls.
 */
#include "platform/backend/session.h"

#include <string_view>

#include "platform/engine/jwt.h"

namespace backend {

namespace {

// kind and sessionId stay empty when the token has no such text; Restore takes an empty kind for a
// session token.
struct Claims {
  std::string userId;
  std::string username;
  std::string sessionId;
  std::string kind;
  std::int64_t expires = 0;
  std::map<std::string, std::string> vars;
};

// The claims of a session token "header.claims.signature", unchecked: an
// HS256 header and a whole signature (32 bytes), so that a token cut short
// anywhere is no token, though the signature itself is not verified.
std::optional<Claims> ReadClaims(std::string_view token) {
  // The size is checked before any decoding: 65536 bytes still pass, 65537 do not.
  if (token.size() > 64 * 1024) return std::nullopt;
  auto jwt = engine::ReadJwt(token);
  if (!jwt.ok() || jwt->signature.size() != 32) return std::nullopt;
  auto alg = jwt->header.find("alg");
  if (alg == jwt->header.end() || *alg != "HS256") return std::nullopt;
  const nlohmann::json& j = jwt->payload;
  // The pointer reaches into jwt's payload, so the text is copied into claims before jwt goes out
  // of scope.
  auto text_of = [&](const char* key) -> const nlohmann::json* {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? &*it : nullptr;
  };
  Claims claims;
  const nlohmann::json* userId = text_of("user_id");
  const nlohmann::json* username = text_of("username");
  auto exp = j.find("exp");
  if (!userId || !username || exp == j.end() || !exp->is_number_integer()) return std::nullopt;
  claims.userId = userId->get<std::string>();
  claims.username = username->get<std::string>();
  claims.expires = exp->get<std::int64_t>();
  if (const nlohmann::json* kind = text_of("kind")) claims.kind = kind->get<std::string>();
  if (const nlohmann::json* session = text_of("session_id")) claims.sessionId = session->get<std::string>();
  // A missing or null vars means no variables, but one entry that is not text refuses the whole
  // token.
  if (auto vars = j.find("vars"); vars != j.end() && !vars->is_null()) {
    if (!vars->is_object()) return std::nullopt;
    for (auto it = vars->begin(); it != vars->end(); ++it) {
      if (!it->is_string()) return std::nullopt;
      claims.vars[it.key()] = it->get<std::string>();
    }
  }
  if (claims.userId.empty()) return std::nullopt;
  return claims;
}

}  // namespace

std::optional<Session> Session::Restore(const std::string& authToken, const std::string& refreshToken) {
  auto claims = ReadClaims(authToken);
  if (!claims || (!claims->kind.empty() && claims->kind != "session")) return std::nullopt;
  Session session;
  session.AuthToken = authToken;
  session.UserId = claims->userId;
  session.Username = claims->username;
  session.SessionId = claims->sessionId;
  session.ExpireTime = claims->expires;
  session.Vars = std::move(claims->vars);
  // Unlike the session token, this one must name its kind, and its user must match. The default ""
  // is no token, so both refresh fields keep their defaults.
  if (auto refresh = ReadClaims(refreshToken); refresh && refresh->kind == "refresh" && refresh->userId == session.UserId) {
    session.RefreshToken = refreshToken;
    session.RefreshExpireTime = refresh->expires;
  }
  return session;
}

}  // namespace backend
