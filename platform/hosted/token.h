// Identity tokens: JWTs signed with Ed25519 ("alg" "EdDSA"). Only the hosted
// server holds the private key and mints them; whoever holds the public key
// (the backend) can check them and never mint one.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/crypto.h"
#include "platform/engine/result.h"

namespace hosted {

inline constexpr const char* kIssuer = "turfstorm-hosted";
inline constexpr std::int64_t kIdTokenSeconds = 3600;

struct IdClaims {
  std::string issuer = kIssuer;
  std::string audience;  // the project id
  std::string subject;   // the user id
  std::string email;
  bool emailVerified = false;
  std::int64_t issuedAt = 0;
  std::int64_t expiresAt = 0;
  std::int64_t authTime = 0;
  // Custom claims ("allow_spam"), at the top level of the payload.
  nlohmann::json custom = nlohmann::json::object();
};

std::string MintIdToken(const IdClaims& claims, const engine::crypto::Ed25519PrivateKey& key);

// The claims, or why the token is refused: not a JWT, another "alg", a bad
// signature, another issuer or audience, expired (now in Unix seconds).
engine::Result<IdClaims> VerifyIdToken(std::string_view token, const engine::crypto::Ed25519PublicKey& key,
                                       const std::string& project, std::int64_t now);

}  // namespace hosted
