/*
 * Mints and checks signed identity tokens. Minting puts the claims into one JSON payload and signs
 * the joined text of header and payload. Checking goes the other way and reads the claims only
 * after the algorithm and the signature have passed. Both directions use one list of standard
 * names to tell standard claims from custom ones, since the two share the payload's top level.
 */
#include "platform/hosted/token.h"

#include "platform/engine/jwt.h"

namespace hosted {

namespace {

// Must name each claim that minting writes itself. With a name missing here, a custom claim could
// overwrite the standard value, and checking would list the standard claim among the custom ones.
const char* const kStandard[] = {"iss", "aud", "sub", "email", "email_verified", "iat", "exp", "auth_time"};

bool IsStandard(const std::string& name) {
  for (const char* standard : kStandard) {
    if (name == standard) return true;
  }
  return false;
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
    // A custom claim called "sub" is dropped here, so it cannot replace the user id.
    if (!IsStandard(name)) payload[name] = value;
  }
  std::string signingInput = engine::JwtSigningInput(header, payload);
  return engine::JoinJwt(signingInput, engine::crypto::Sign(key, signingInput));
}

engine::Result<IdClaims> VerifyIdToken(std::string_view token, const engine::crypto::Ed25519PublicKey& key,
                                       const std::string& project, std::int64_t now) {
  auto jwt = engine::ReadJwt(token);
  if (!jwt.ok()) return jwt.error();
  const nlohmann::json& header = jwt->header;
  // The contains() test has to come first: operator[] on a const json object is undefined for a
  // missing key.
  if (!header.contains("alg") || header["alg"] != "EdDSA")
    return engine::Error{"the algorithm " + (header.contains("alg") ? header["alg"].dump() : std::string("(none)")) +
                         " is refused"};
  if (!engine::crypto::Verify(key, jwt->signingInput, jwt->signature))
    return engine::Error{"the signature does not match"};
  const nlohmann::json& payload = jwt->payload;

  IdClaims claims;
  // at() throws for a missing claim, and get() and value() throw for a wrong type, so both end in
  // the same error. The defaults of value() apply only when the claim is absent.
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
  // The expiry second itself is refused: with expiresAt 4600, 4599 passes and 4600 does not.
  if (now >= claims.expiresAt) return engine::Error{"the token expired"};
  // Allows the issuer's clock to run 300 seconds ahead: at now 1000, an issue time of 1300 passes
  // and 1301 is refused.
  if (claims.issuedAt > now + 300) return engine::Error{"the token was issued in the future"};
  return claims;
}

}  // namespace hosted
