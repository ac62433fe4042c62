/*
 * Splits a compact token at its two dots and decodes the parts, and in the other direction encodes
 * and joins them. ReadJwt checks the header, then the payload, then the signature, and returns an
 * error for the first that does not decode. JwtSigningInput gives the text to sign, and JoinJwt
 * appends the signature to it.
 */
#include "platform/engine/jwt.h"

#include "platform/engine/base64.h"

namespace engine {

namespace {

// Bad base64url, bad JSON and JSON that is not an object all come back as a discarded value, which
// ReadJwt tests for.
nlohmann::json DecodeObject(std::string_view part) {
  auto text = Base64::DecodeUrl(part);
  if (!text.ok()) return nlohmann::json(nlohmann::json::value_t::discarded);
  // The false turns exceptions off: malformed text gives a discarded value, which then fails
  // is_object.
  nlohmann::json value = nlohmann::json::parse(text.value(), nullptr, false);
  return value.is_object() ? value : nlohmann::json(nlohmann::json::value_t::discarded);
}

}  // namespace

Result<Jwt> ReadJwt(std::string_view token) {
  auto first = token.find('.');
  // A missing first dot carries npos through to the check below. For "a.b.c", first is 1 and
  // second is 3, so the payload is one character from position 2.
  auto second = first == std::string_view::npos ? first : token.find('.', first + 1);
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos)
    return Error{"not a JWT: it does not have three parts"};
  Jwt jwt;
  jwt.header = DecodeObject(token.substr(0, first));
  if (jwt.header.is_discarded()) return Error{"not a JWT: the header does not read"};
  jwt.payload = DecodeObject(token.substr(first + 1, second - first - 1));
  if (jwt.payload.is_discarded()) return Error{"not a JWT: the payload does not read"};
  auto signature = Base64::DecodeUrl(token.substr(second + 1));
  if (!signature.ok()) return Error{"not a JWT: the signature does not read"};
  // Copied from the token as it stands. Dumping the decoded JSON again could change spacing or key
  // order, and the signature would no longer match.
  jwt.signingInput = std::string(token.substr(0, second));
  jwt.signature = std::move(signature.value());
  return jwt;
}

std::string JwtSigningInput(const nlohmann::json& header, const nlohmann::json& payload) {
  return Base64::EncodeUrl(header.dump()) + "." + Base64::EncodeUrl(payload.dump());
}

std::string JoinJwt(std::string_view signingInput, std::string_view signature) {
  return std::string(signingInput) + "." + Base64::EncodeUrl(signature);
}

}  // namespace engine
