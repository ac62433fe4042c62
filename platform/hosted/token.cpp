#include "platform/hosted/token.h"

#include "platform/engine/base64.h"

namespace hosted {

namespace {

const char* const kStandard[] = {"iss", "aud", "sub", "email", "email_verified", "iat", "exp", "auth_time"};

bool IsStandard(const std::string& name) {
  for (const char* standard : kStandard) {
    if (name == standard) return true;
  }
  return false;
}

nlohmann::json DecodePart(std::string_view part) {
  auto text = engine::Base64::DecodeUrl(part);
  if (!text.ok()) return nlohmann::json(nlohmann::json::value_t::discarded);
  return nlohmann::json::parse(text.value(), nullptr, false);
}

}  // namespace

std::string MintIdToken(const IdClaims& claims, const engine::crypto::Ed25519PrivateKey& key) {
  nlohmann::json header = {{"alg", "EdDSA"}, {"typ", "JWT"}};
  nlohmann::json payload = {
      {"iss", claims.issuer},       {"aud", claims.audience}, {"sub", claims.subject},
      {"email", claims.email},      {"email_verified", claims.emailVerified},
      {"iat", claims.issuedAt},     {"exp", claims.expiresAt}, {"auth_time", claims.authTime},
  };
  for (const auto& [name, value] : claims.custom.items()) {
    if (!IsStandard(name)) payload[name] = value;
  }
  std::string signingInput = engine::Base64::EncodeUrl(header.dump()) + "." + engine::Base64::EncodeUrl(payload.dump());
  return signingInput + "." + engine::Base64::EncodeUrl(engine::crypto::Sign(key, signingInput));
}

engine::Result<IdClaims> VerifyIdToken(std::string_view token, const engine::crypto::Ed25519PublicKey& key,
                                       const std::string& project, std::int64_t now) {
  auto first = token.find('.');
  auto second = first == std::string_view::npos ? first : token.find('.', first + 1);
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos)
    return engine::Error{"not a JWT"};
  nlohmann::json header = DecodePart(token.substr(0, first));
  if (!header.is_object()) return engine::Error{"not a JWT: the header does not read"};
  if (!header.contains("alg") || header["alg"] != "EdDSA")
    return engine::Error{"the algorithm " + (header.contains("alg") ? header["alg"].dump() : std::string("(none)")) +
                         " is refused"};
  auto signature = engine::Base64::DecodeUrl(token.substr(second + 1));
  if (!signature.ok() || !engine::crypto::Verify(key, token.substr(0, second), signature.value()))
    return engine::Error{"the signature does not match"};
  nlohmann::json payload = DecodePart(token.substr(first + 1, second - first - 1));
  if (!payload.is_object()) return engine::Error{"not a JWT: the payload does not read"};

  IdClaims claims;
  try {
    claims.issuer = payload.at("iss").get<std::string>();
    claims.audience = payload.at("aud").get<std::string>();
    claims.subject = payload.at("sub").get<std::string>();
    claims.email = payload.value("email", "");
    claims.emailVerified = payload.value("email_verified", false);
    claims.issuedAt = payload.at("iat").get<std::int64_t>();
    claims.expiresAt = payload.at("exp").get<std::int64_t>();
    claims.authTime = payload.value("auth_time", claims.issuedAt);
  } catch (const nlohmann::json::exception&) {
    return engine::Error{"the claims are incomplete"};
  }
  for (const auto& [name, value] : payload.items()) {
    if (!IsStandard(name)) claims.custom[name] = value;
  }
  if (claims.issuer != kIssuer) return engine::Error{"the issuer " + claims.issuer + " is not " + kIssuer};
  if (claims.audience != project) return engine::Error{"the audience " + claims.audience + " is not this project"};
  if (claims.subject.empty()) return engine::Error{"the token names no user"};
  if (now >= claims.expiresAt) return engine::Error{"the token expired"};
  if (claims.issuedAt > now + 300) return engine::Error{"the token was issued in the future"};
  return claims;
}

}  // namespace hosted
