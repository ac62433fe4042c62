/*
 * Turns session claims into a signed JWT and back. Minting signs the encoded header and payload;
 * verifying recomputes that signature over the text as received, and reads the claims only once it
 * matches. The key and the current time are passed in, so no state is kept here.
 */
#include "platform/backend/server/session_token.h"

#include "platform/engine/crypto.h"
#include "platform/engine/jwt.h"

namespace backend::server {

std::string MintSessionToken(const SessionClaims& claims, std::string_view key) {
  nlohmann::json header = {{"alg", "HS256"}, {"typ", "JWT"}};
  nlohmann::json payload = {{"user_id", claims.userId},     {"username", claims.username}, {"session_id", claims.sessionId},
                            {"vars", claims.vars},          {"kind", claims.kind},         {"iat", claims.issuedAt},
                            {"exp", claims.expiresAt}};
  std::string signingInput = engine::JwtSigningInput(header, payload);
  return engine::JoinJwt(signingInput, engine::crypto::HmacSha256(key, signingInput));
}

engine::Result<SessionClaims> VerifySessionToken(std::string_view token, std::string_view key,
                                                 std::string_view kind, std::int64_t now) {
  auto jwt = engine::ReadJwt(token);
  if (!jwt.ok()) return jwt.error();
  // Settled before the signature, so a token cannot choose its own algorithm, "none" included.
  if (!jwt->header.contains("alg") || jwt->header["alg"] != "HS256") return engine::Error{"only HS256 tokens are taken"};
  if (!engine::crypto::ConstantTimeEqual(jwt->signature, engine::crypto::HmacSha256(key, jwt->signingInput)))
    return engine::Error{"the signature does not match"};
  const nlohmann::json& payload = jwt->payload;
  SessionClaims claims;
  // at() throws on a missing claim and get() on one of the wrong type; both end as the same
  // refusal. `vars` must be present, but its type is not checked.
  try {
    claims.userId = payload.at("user_id").get<std::string>();
    claims.username = payload.at("username").get<std::string>();
    claims.sessionId = payload.at("session_id").get<std::string>();
    claims.vars = payload.at("vars");
    claims.kind = payload.at("kind").get<std::string>();
    claims.issuedAt = payload.at("iat").get<std::int64_t>();
    claims.expiresAt = payload.at("exp").get<std::int64_t>();
  } catch (const nlohmann::json::exception&) {
    return engine::Error{"the claims are incomplete"};
  }
  // Both kinds are signed with the same key, so this comparison alone tells a refresh token from a
  // session token.
  if (claims.kind != kind) return engine::Error{"not a " + std::string(kind) + " token"};
  // The expiry second itself is too late: with exp 2000, 1999 passes and 2000 is refused.
  if (now >= claims.expiresAt) return engine::Error{"the token expired"};
  return claims;
}

}  // namespace backend::server
