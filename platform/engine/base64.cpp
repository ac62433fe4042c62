/*
 * Converts between bytes and Base64 text, working through OpenSSL in chunks whose lengths fit its
 * int parameters. Decode checks length and alphabet itself before any text reaches OpenSSL, then
 * drops the bytes that stand for padding. The URL form is a layer on top: encoding strips the
 * padding and swaps two characters, and decoding checks, swaps back, restores the padding and uses
 * the standard path.
 */
#include "platform/engine/base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace engine {

namespace {

// '=' is left out, so padding anywhere but the end is refused.
bool InAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  // EVP_EncodeBlock takes an int length: encode in whole groups of 3 bytes.
  constexpr std::size_t kChunk = 3 * (1 << 20);
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    std::size_t n = std::min(kChunk, bytes.size() - at);
    // Four characters for each started group of 3, plus the terminating zero EVP_EncodeBlock
    // writes: 5 bytes need 8 + 1. The returned count leaves that zero out.
    std::string part((n + 2) / 3 * 4 + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(part.data()), bytes.data() + at, static_cast<int>(n));
    out.append(part.data(), static_cast<std::size_t>(written));
  }
  return out;
}

std::string Base64::Encode(std::string_view bytes) {
  return Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Result<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
  if (text.size() % 4 != 0) return Error{"Base64 text length " + std::to_string(text.size()) + " is not a multiple of 4"};
  std::size_t padding = 0;
  // The length is a multiple of 4 here, so text that is not empty has a second-to-last character.
  // "Zg==" has padding 2: 3 decoded bytes less 2 leave 1.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  // Needed because EVP_DecodeBlock skips white space around the text by itself.
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    if (!InAlphabet(text[i]))
      return Error{"Base64 text has a character outside the alphabet at position " + std::to_string(i)};
  }
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  // A multiple of 4, so no group is split between chunks.
  constexpr std::size_t kChunk = 4 * (1 << 20);
  for (std::size_t at = 0; at < text.size(); at += kChunk) {
    std::size_t n = std::min(kChunk, text.size() - at);
    std::vector<std::uint8_t> part(n / 4 * 3);
    int decoded = EVP_DecodeBlock(part.data(), reinterpret_cast<const unsigned char*>(text.data() + at), static_cast<int>(n));
    if (decoded < 0) return Error{"Base64 text does not decode"};
    out.insert(out.end(), part.begin(), part.begin() + decoded);
  }
  // EVP_DecodeBlock counts a zero byte for every '=' it met.
  out.resize(out.size() - padding);
  return out;
}

Result<std::string> Base64::DecodeToString(std::string_view text) {
  auto bytes = Decode(text);
  if (!bytes.ok()) return bytes.error();
  return std::string(bytes.value().begin(), bytes.value().end());
}

std::string Base64::EncodeUrl(std::span<const std::uint8_t> bytes) {
  std::string text = Encode(bytes);
  while (!text.empty() && text.back() == '=') text.pop_back();
  for (char& c : text) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return text;
}

std::string Base64::EncodeUrl(std::string_view bytes) {
  return EncodeUrl(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Result<std::string> Base64::DecodeUrl(std::string_view text) {
  // One leftover character carries 6 bits, too few for a byte.
  if (text.size() % 4 == 1) return Error{"Base64url text length " + std::to_string(text.size()) + " is impossible"};
  std::string standard(text);
  for (std::size_t i = 0; i < standard.size(); ++i) {
    char& c = standard[i];
    // Refused before the swap below, after which they would look like valid standard characters.
    if (c == '+' || c == '/' || c == '=')
      return Error{"Base64url text has a character outside the alphabet at position " + std::to_string(i)};
    if (c == '-') c = '+';
    if (c == '_') c = '/';
  }
  // Lengths 4n+2 and 4n+3 get two and one '='; the outer remainder turns 4 into 0 for complete
  // groups.
  standard.append((4 - standard.size() % 4) % 4, '=');
  return DecodeToString(standard);
}

}  // namespace engine
