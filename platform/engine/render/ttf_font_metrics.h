// TtfFontMetrics: the interface's font metrics from SDL2_ttf: a glyph's
// advance and a line's height in the face at the size's nearest whole pixel
// size, scaled to the size asked. A face that cannot be opened answers as
// the interface's fixed font does.
#pragma once

#include "platform/engine/ui/font_metrics.h"

namespace engine {

class TtfFontMetrics : public FontMetrics {
 public:
  float Advance(int font, char32_t codepoint, float size, bool bold, bool italic) const override;
  float LineHeight(int font, float size) const override;

  // Installs these metrics for the interface (every text lays out again).
  static void Install();
};

}  // namespace engine
