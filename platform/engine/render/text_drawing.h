// TextDrawing: lines of UTF-8 text drawn as glyph quads from the font
// atlases, with SDL2_ttf's advances and kerning: labels of the debug
// overlay and of tools, and the glyphs of the interface.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/render/fonts.h"
#include "platform/engine/render/render_device.h"
#include "platform/engine/result.h"

namespace engine {

class Material;

class TextDrawing {
 public:
  // The line's width as SDL2_ttf sizes it: advances plus kerning, and the
  // last glyph's overhang, in pixels.
  static Result<float> MeasureWidth(std::string_view utf8, const FontFace& face);
  // Draws one line into the current target of width × height pixels with its
  // top-left at `top_left` (pixels from the bottom-left).
  static Result<void> DrawLine(std::string_view utf8, const FontFace& face, Vector2 top_left, Color color,
                               int width, int height);
  // The quad of one glyph's bitmap: `cell` is the glyph's box as the
  // interface lays it out (bottom-left, top-left, top-right, bottom-right:
  // the advance wide and the font size tall, standing on the line's bottom),
  // and the glyph is placed in it as the face places it on the line.
  static std::array<Vector3, 4> PlaceInCell(const Glyph& glyph, const GlyphAtlas& atlas,
                                           const std::array<Vector3, 4>& cell, float font_size);
  // The text material of an atlas page (one per page, kept).
  static const Material& PageMaterial(const GlyphAtlas& atlas, int page);
};

}  // namespace engine
