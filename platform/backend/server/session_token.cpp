#include "platform/backend/server/session_token.h"

#include "platform/engine/base64.h"
#include "platform/engine/crypto.h"

namespace backend::server {

namespace {

nlohmann::json DecodePart(std::string_view part) {
  auto text = engine::Base64::DecodeUrl(part);
  if (!text.ok()) return nlohmann::json(nlohmann::json::value_t::discarded);
  return nlohmann::json::parse(text.value(), nullptr, false);
}

}  // namespace

std::string MintSessionToken(const SessionClaims& claims, std::string_view key) {
  nlohmann::json header = {{"alg", "HS256"}, {"typ", "JWT"}};
  nlohmann::json payload = {{"user_id", claims.userId},     {"username", claims.username}, {"session_id", claims.sessionId},
                            {"vars", claims.vars},          {"kind", claims.kind},         {"iat", claims.issuedAt},
                            {"exp", claims.expiresAt}};
  std::string signingInput = engine::Base64::EncodeUrl(header.dump()) + "." + engine::Base64::EncodeUrl(payload.dump());
  return signingInput + "." + engine::Base64::EncodeUrl(engine::crypto::HmacSha256(key, signingInput));
}

engine::Result<SessionClaims> VerifySessionToken(std::string_view token, std::string_view key,
                                                 std::string_view kind, std::int64_t now) {
  auto first = token.find('.');
  auto second = first == std::string_view::npos ? first : token.find('.', first + 1);
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos)
    return engine::Error{"not a JWT"};
  nlohmann::json header = DecodePart(token.substr(0, first));
  if (!header.is_object() || !header.contains("alg") || header["alg"] != "HS256")
    return engine::Error{"only HS256 tokens are taken"};
  auto signature = engine::Base64::DecodeUrl(token.substr(second + 1));
  std::string expected = engine::crypto::HmacSha256(key, token.substr(0, second));
  if (!signature.ok() || !engine::crypto::ConstantTimeEqual(signature.value(), expected))
    return engine::Error{"the signature does not match"};
  nlohmann::json payload = DecodePart(token.substr(first + 1, second - first - 1));
  if (!payload.is_object()) return engine::Error{"the payload does not read"};
  SessionClaims claims;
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
  if (claims.kind != kind) return engine::Error{"not a " + std::string(kind) + " token"};
  if (now >= claims.expiresAt) return engine::Error{"the token expired"};
  return claims;
}

}  // namespace backend::server
