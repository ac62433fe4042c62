// ShortText<N>: a fixed-size UTF-8 text for the frame: a 16-bit byte count
// and room for N bytes (2 + N bytes of storage). Set cuts a longer text to
// the longest prefix of whole characters that fits and drops invalid bytes;
// the bytes past the count stay zero, so equal texts have equal bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/sim/utf8.h"

namespace sim {

template <int N>
struct ShortText {
  static_assert(N > 0 && N <= 65535 && N % 2 == 0, "an even capacity keeps the text free of padding");
  uint16_t length = 0;
  char bytes[N] = {};

  static constexpr int Capacity() { return N; }
  static ShortText From(std::string_view text) {
    ShortText t;
    t.Set(text);
    return t;
  }
  void Set(std::string_view text) {
    std::memset(bytes, 0, N);
    length = static_cast<uint16_t>(CopyUtf8Prefix(text, bytes, N));
  }
  std::string_view View() const { return {bytes, length <= N ? length : static_cast<size_t>(N)}; }
  friend bool operator==(const ShortText& a, const ShortText& b) { return a.View() == b.View(); }
};

}  // namespace sim
