// JSON Web Tokens in their compact form: base64url header, payload and
// signature joined by dots. Reading one checks no signature and no claim:
// the hosted server's identity tokens and the backend's session tokens each
// verify their own algorithm and key over signingInput, and a client reads
// its session's claims without any key at all.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "platform/engine/result.h"

namespace engine {

struct Jwt {
  nlohmann::json header;   // an object
  nlohmann::json payload;  // an object
  std::string signingInput;  // "<header>.<payload>" as they stand in the token
  std::string signature;     // the decoded signature bytes
};

// The token's parts, or why it is not a JWT: not three parts, a header or
// payload that is not a base64url JSON object, a signature that is not
// base64url.
Result<Jwt> ReadJwt(std::string_view token);

// "<header>.<payload>" encoded, to be signed; the token is this + "." +
// the base64url signature (JoinJwt).
std::string JwtSigningInput(const nlohmann::json& header, const nlohmann::json& payload);
std::string JoinJwt(std::string_view signingInput, std::string_view signature);

}  // namespace engine
