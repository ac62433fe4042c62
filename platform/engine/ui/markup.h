// Markup: the tags a text may carry when its mark-up is on.
//
//   <color=#rrggbb> or <color=name> ... </color>, <b>, <i>, <size=N> (pixels)
//   or <size=N%> (of the base size) ... </size>, <br> (a line break),
//   <noparse> ... </noparse> (everything inside shows as typed).
// Other rich-text tags of the authored texts (underline, alignment, sprites,
// ...) are dropped and their content kept; any other <...> shows as typed.
// Tags left open end with the text; a tag opened past 32 open ones shows as
// typed. Glyph sizes are capped (at most four times the base size and never
// above 256 pixels) whatever a tag asks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/color.h"

namespace engine {

struct StyledChar {
  char32_t codepoint = 0;
  Color color;
  float size = 0;
  bool bold = false;
  bool italic = false;
};

struct TextStyle {
  Color color = Color::white();
  float size = 14;
  bool bold = false;
  bool italic = false;
};

struct Markup {
  static constexpr int kMaxOpenTags = 32;
  static constexpr float kMaxGlyphPixels = 256;

  // The largest glyph a text of this base size may show.
  static float GlyphCap(float base_size);
  // The code points with their styles; `markup` false takes every code point as typed.
  static std::vector<StyledChar> Parse(std::u32string_view text, const TextStyle& base, bool markup);
  // Makes a name or message show as typed inside authored tags: each "<"
  // becomes "<noparse><</noparse>".
  static std::string Escape(std::string_view text);
};

}  // namespace engine
