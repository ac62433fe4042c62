/*
 * Answers advances and line heights from a font atlas at a whole pixel size, scaled back to the
 * size asked. When the atlas cannot be had, FixedFontMetrics answers instead.
 */
#include "platform/engine/render/ttf_font_metrics.h"

#include <cmath>
#include <memory>

#include "platform/engine/render/fonts.h"

namespace engine {

namespace {
// The face at the size's whole pixel size, and the scale back to the size.
GlyphAtlas* AtlasFor(int font, float size, bool bold, bool italic, float* scale) {
  // A size of 13.4 uses the 13-pixel atlas with a scale of about 1.03; a size of 0.3 uses 1 pixel,
  // not 0.
  int pixels = std::max(1, static_cast<int>(std::lround(size)));
  *scale = size / static_cast<float>(pixels);
  auto atlas = Fonts::Atlas(FontFace{font, pixels, bold, italic});
  return atlas.ok() ? atlas.value() : nullptr;
}
}  // namespace

float TtfFontMetrics::Advance(int font, char32_t codepoint, float size, bool bold, bool italic) const {
  float scale = 1;
  GlyphAtlas* atlas = AtlasFor(font, size, bold, italic, &scale);
  if (!atlas) return FixedFontMetrics().Advance(font, codepoint, size, bold, italic);
  const Glyph* g = atlas->Find(codepoint);
  return g ? g->advance * scale : 0;
}

float TtfFontMetrics::LineHeight(int font, float size) const {
  float scale = 1;
  // The height is that of the plain face, as no style is passed in.
  GlyphAtlas* atlas = AtlasFor(font, size, false, false, &scale);
  if (!atlas) return FixedFontMetrics().LineHeight(font, size);
  return atlas->lineHeight() * scale;
}

void TtfFontMetrics::Install() { SetFontMetrics(std::make_shared<TtfFontMetrics>()); }

}  // namespace engine
