// Color: an authored colour as four bytes, 0 to 255 per channel.
#pragma once

#include <cstdint>

namespace sim {

struct Color {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  friend constexpr bool operator==(Color, Color) = default;
};

}  // namespace sim
