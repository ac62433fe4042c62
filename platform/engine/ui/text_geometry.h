// TextGeometry: a laid-out text, one glyph per visible character with its
// quad (bottom-left, top-left, top-right, bottom-right, in the text's own
// space) and its four vertex colours. Effects (a typewriter, a wave) rewrite
// these and push them with Text::UpdateVertexData, without a new layout.
#pragma once

#include <array>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/vector.h"

namespace engine {

struct TextGlyph {
  char32_t codepoint = 0;
  std::array<Vector2, 4> positions;
  std::array<Color32, 4> colors;
  float size = 0;
  bool bold = false;
  bool italic = false;
  int line = 0;
};

struct TextGeometry {
  std::vector<TextGlyph> glyphs;
  int lineCount = 0;
};

}  // namespace engine
