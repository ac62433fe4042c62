// Bool32: a boolean as the frame stores it, a 32-bit 0 or 1, so that state
// records keep a fixed, padding-free layout and hash the same everywhere.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sim/frame_dump.h"

namespace ts {

struct Bool32 {
  int32_t value = 0;

  constexpr Bool32() = default;
  constexpr Bool32(bool b) : value(b ? 1 : 0) {}  // NOLINT: converts like a bool
  constexpr operator bool() const { return value != 0; }
  friend constexpr bool operator==(Bool32, Bool32) = default;
};

constexpr uint64_t FieldHash(Bool32 b) { return static_cast<uint64_t>(b.value); }
inline void AppendValue(std::string& out, Bool32 b) { out += b ? "true" : "false"; }

// A player slot, 0 to 7, as the state holds it.
using PlayerRef = int32_t;

}  // namespace ts
