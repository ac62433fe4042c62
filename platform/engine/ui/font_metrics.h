// FontMetrics: how wide a glyph is and how tall a line, by font id and
// pixel size. The renderer installs the metrics of its real fonts; until it
// does, a fixed font answers (every glyph half its size wide, bold a tenth
// wider, lines as tall as the size), which is what tests lay out with.
#pragma once

#include <memory>

namespace engine {

class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual float Advance(int font, char32_t codepoint, float size, bool bold, bool italic) const = 0;
  virtual float LineHeight(int font, float size) const = 0;
};

class FixedFontMetrics : public FontMetrics {
 public:
  float Advance(int, char32_t, float size, bool bold, bool) const override { return size * (bold ? 0.6f : 0.5f); }
  float LineHeight(int, float size) const override { return size; }
};

// Installing metrics lays every text out again; nullptr restores the fixed font.
void SetFontMetrics(std::shared_ptr<const FontMetrics> metrics);
const FontMetrics& CurrentFontMetrics();
// Grows with every SetFontMetrics, so texts know their layout is stale.
int FontMetricsVersion();

}  // namespace engine
