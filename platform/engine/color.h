// Color: linear RGBA floats in [0, 1]; Color32: the same as bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct Color32;

// Nothing here enforces the [0, 1] range: sums, products and LerpUnclamped() may leave it, and the
// conversion to Color32 clamps.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }

  static Color Lerp(Color a, Color b, float t);
  static Color LerpUnclamped(Color a, Color b, float t);
  // "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a colour name ("red",
  // "orange", ...); nullopt for anything else.
  static std::optional<Color> TryParseHtml(std::string_view text);

  // Alpha is scaled too: white() * 0.5f is half transparent as well as grey.
  friend Color operator*(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
  friend Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  friend Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  // Compares floats exactly, so colours that differ only by rounding are unequal.
  friend bool operator==(Color, Color) = default;

  // Self may be const or not, so one list serves visitors that read and visitors that write.
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("r", self.r);
    v("g", self.g);
    v("b", self.b);
    v("a", self.a);
  }
};

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;

  Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Each channel clamped to [0, 1] and rounded.
  explicit Color32(Color c);
  // Implicit, unlike the way back, because no byte is lost: 128 becomes about 0.502 and rounds to
  // 128 again.
  operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  friend bool operator==(Color32, Color32) = default;
};

}  // namespace engine
