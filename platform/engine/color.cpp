/*
 * Converts between float and byte colours, blends them and parses colour text. Parsing works in
 * bytes: both the name table and the hex digits yield a Color32, which then widens to a Color, so
 * a parsed channel is a multiple of 1/255. Bad text gives nullopt and never a partly filled
 * colour.
 */
#include "platform/engine/color.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/mathf.h"

namespace engine {

namespace {

// Clamping comes first, as an out-of-range float would not fit a byte. Halves round up: 0.5 * 255
// = 127.5 gives 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

// Gives 0 to 15, or -1 for a character that is not a hex digit; 'C' is lowered to 'c' and gives
// 12.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Names must be in lower case, since the lookup lowers only its input. "green" here is half-bright
// (0, 128, 0); Color::green() equals "lime".
constexpr std::array<std::pair<std::string_view, Color32>, 22> kNamed{{
    {"red", {255, 0, 0, 255}},      {"cyan", {0, 255, 255, 255}},      {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}}, {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}}, {"lime", {0, 255, 0, 255}},        {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}}, {"grey", {128, 128, 128, 255}},
    {"black", {0, 0, 0, 255}},      {"orange", {255, 165, 0, 255}},    {"brown", {165, 42, 42, 255}},
    {"maroon", {128, 0, 0, 255}},   {"green", {0, 128, 0, 255}},       {"olive", {128, 128, 0, 255}},
    {"navy", {0, 0, 128, 255}},     {"teal", {0, 128, 128, 255}},      {"aqua", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},
}};

}  // namespace

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

// t outside [0, 1] extrapolates: from 0.2 to 0.6 with t = 1.5 gives 0.8. Alpha is blended like the
// other channels.
Color Color::LerpUnclamped(Color x, Color y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Color Color::Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

std::optional<Color> Color::TryParseHtml(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text[0] != '#') {
    std::string lower;
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [name, color] : kNamed)
      if (name == lower) return Color(color);
    return std::nullopt;
  }
  std::string_view hex = text.substr(1);
  std::array<int, 8> digits{};
  // Checked before the loop, which would otherwise write past the eight digits.
  if (hex.size() > digits.size()) return std::nullopt;
  for (std::size_t i = 0; i < hex.size(); ++i) {
    digits[i] = HexDigit(hex[i]);
    if (digits[i] < 0) return std::nullopt;
  }
  // Alpha starts opaque and is kept by the forms that leave it out.
  std::array<int, 4> channels{0, 0, 0, 255};
  switch (hex.size()) {
    case 3:
    case 4:  // one digit per channel, doubled
      // Times 17 repeats a digit, as d * 16 + d: "#f80" gives 255, 136, 0, the same as "#ff8800".
      for (std::size_t i = 0; i < hex.size(); ++i) channels[i] = digits[i] * 17;
      break;
    case 6:
    case 8:
      for (std::size_t i = 0; i < hex.size() / 2; ++i) channels[i] = digits[2 * i] * 16 + digits[2 * i + 1];
      break;
    default:
      return std::nullopt;
  }
  return Color(Color32(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                       static_cast<std::uint8_t>(channels[2]), static_cast<std::uint8_t>(channels[3])));
}

}  // namespace engine
