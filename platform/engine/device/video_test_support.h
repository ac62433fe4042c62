// Helpers for the video tests: frames with a square drawn where a test can
// find it again. Header only: not part of the library.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace engine::testing {

// A width x height RGBA frame, bottom row first: dark blue with a white
// square of side `side` whose lower-left corner is (x, y).
inline std::vector<std::uint8_t> SquareFrame(int width, int height, int x, int y, int side) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * width + col) * 4];
      const bool in = col >= x && col < x + side && row >= y && row < y + side;
      p[0] = in ? 255 : 20;
      p[1] = in ? 255 : 30;
      p[2] = in ? 255 : 90;
      p[3] = 255;
    }
  return rgba;
}

// The centre of the bright pixels (red above 128), or (-1, -1) when none.
inline void BrightCentre(const std::vector<std::uint8_t>& rgba, int width, int height, double& cx, double& cy) {
  double sx = 0, sy = 0;
  long n = 0;
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col)
      if (rgba[(static_cast<std::size_t>(row) * width + col) * 4] > 128) {
        sx += col;
        sy += row;
        ++n;
      }
  cx = n ? sx / n : -1;
  cy = n ? sy / n : -1;
}

}  // namespace engine::testing
