// Base64 with the standard alphabet and '=' padding, over OpenSSL's EVP block
// encoder. Decoding is strict: the length must be a multiple of 4, every
// character must come from the alphabet, and '=' may only pad the end.
// The URL form (EncodeUrl, DecodeUrl) is as strict in its own alphabet.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/result.h"

namespace engine {

class Base64 {
 public:
  static std::string Encode(std::span<const std::uint8_t> bytes);
  static std::string Encode(std::string_view bytes);

  static Result<std::vector<std::uint8_t>> Decode(std::string_view text);
  // The decoded bytes as a string (for texts that were encoded).
  static Result<std::string> DecodeToString(std::string_view text);

  // The URL and file name alphabet ('-' and '_'), without padding, as tokens
  // and links carry it. Decoding refuses '=', '+', '/' and a length of 4n+1.
  static std::string EncodeUrl(std::span<const std::uint8_t> bytes);
  static std::string EncodeUrl(std::string_view bytes);
  static Result<std::string> DecodeUrl(std::string_view text);
};

}  // namespace engine
