#include "platform/sim/utf8.h"

#include <cstdint>
#include <cstring>

namespace sim {
namespace {

// Length of the valid character starting at s[0], or 0 when s[0] does not
// start one (RFC 3629: no overlong forms, no surrogates, nothing past U+10FFFF).
size_t ValidCharLength(const uint8_t* s, size_t n) {
  const uint8_t b0 = s[0];
  if (b0 < 0x80) return 1;
  size_t len;
  uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (n < len) return 0;
  if (s[1] < lo || s[1] > hi) return 0;
  for (size_t i = 2; i < len; ++i)
    if ((s[i] & 0xC0) != 0x80) return 0;
  return len;
}

}  // namespace

size_t CopyUtf8Prefix(std::string_view in, char* out, size_t capacity) {
  const auto* s = reinterpret_cast<const uint8_t*>(in.data());
  size_t read = 0, written = 0;
  while (read < in.size()) {
    size_t len = ValidCharLength(s + read, in.size() - read);
    if (len == 0) {  // drop the byte and look again at the next one
      ++read;
      continue;
    }
    if (written + len > capacity) break;
    std::memcpy(out + written, s + read, len);
    written += len;
    read += len;
  }
  return written;
}

}  // namespace sim
