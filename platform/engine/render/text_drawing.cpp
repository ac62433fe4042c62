/*
 * Measures and draws single lines of text from a font's glyph atlas. MeasureWidth and DrawLine
 * walk the decoded characters with the same pen steps, kerning then advance, so a change to one
 * has to be made in the other or measured and drawn text drift apart. PlaceInCell fits a glyph
 * into a cell laid out by the caller, and PageMaterial gives each atlas page one lasting material.
 */
#include "platform/engine/render/text_drawing.h"

#include <map>
#include <memory>

#include "platform/engine/matrix4x4.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/material.h"
#include "platform/engine/ui/utf8.h"

namespace engine {

Result<float> TextDrawing::MeasureWidth(std::string_view utf8, const FontFace& face) {
  auto atlas = Fonts::Atlas(face);
  if (!atlas.ok()) return atlas.error();
  float pen = 0;
  char32_t previous = 0;
  for (char32_t cp : utf8::Decode(utf8)) {
    const Glyph* g = atlas.value()->Find(cp);
    // A character without a glyph is skipped whole and does not become previous, so its neighbours
    // kern against each other.
    if (!g) continue;
    pen += atlas.value()->Kerning(previous, cp) + g->advance;
    previous = cp;
  }
  // previous is still 0 when no glyph was found, and the width is then 0.
  return previous ? pen + atlas.value()->Overhang(previous) : pen;
}

std::array<Vector3, 4> TextDrawing::PlaceInCell(const Glyph& g, const GlyphAtlas& atlas,
                                               const std::array<Vector3, 4>& cell, float font_size) {
  // The cell's axes per font pixel, so that moved or sheared cells (effects)
  // carry the glyph along.
  const float advance = g.advance > 0 ? g.advance : 1;
  const float size = font_size > 0 ? font_size : 1;
  const Vector3 x_axis = (cell[3] - cell[0]) * (1.0f / advance);
  // A cell 40 high at font size 20 gives 2 units per font pixel, so a descent of -4 lifts the
  // baseline by 8.
  const Vector3 y_axis = (cell[1] - cell[0]) * (1.0f / size);
  // The cell stands on the line's bottom; the baseline is the descent above it.
  const Vector3 pen = cell[0] + y_axis * (-atlas.descent());
  auto at = [&](float dx, float dy) { return pen + x_axis * dx + y_axis * dy; };
  const float left = static_cast<float>(g.left), top = static_cast<float>(g.top);
  const float right = left + static_cast<float>(g.width), bottom = top - static_cast<float>(g.height);
  return {at(left, bottom), at(left, top), at(right, top), at(right, bottom)};
}

const Material& TextDrawing::PageMaterial(const GlyphAtlas& atlas, int page) {
  static std::map<const Texture2D*, std::unique_ptr<Material>> materials;
  const auto& texture = atlas.page(page);
  // Entries are never removed, so the returned reference stays valid for batches that keep its
  // address.
  auto& slot = materials[texture.get()];
  if (!slot) {
    slot = std::make_unique<Material>("Text");
    slot->SetMainTexture(texture);
  }
  return *slot;
}

Result<void> TextDrawing::DrawLine(std::string_view utf8, const FontFace& face, Vector2 top_left, Color color,
                                   int width, int height) {
  auto found = Fonts::Atlas(face);
  if (!found.ok()) return found.error();
  GlyphAtlas& atlas = *found.value();
  // y grows upward: with a top of 100 and an ascent of 16 the baseline is 84, and a glyph whose
  // top is 12 and height 10 spans 86 to 96.
  const float baseline = top_left.y - atlas.ascent();
  // One batch for each page, since a batch carries a single material.
  std::map<int, QuadBatch> pages;
  float pen = top_left.x;
  char32_t previous = 0;
  for (char32_t cp : utf8::Decode(utf8)) {
    const Glyph* g = atlas.Find(cp);
    if (!g) continue;
    pen += atlas.Kerning(previous, cp);
    previous = cp;
    // A glyph without width adds no quad but still moves the pen.
    if (g->width > 0) {
      QuadBatch& batch = pages[g->page];
      float x0 = pen + static_cast<float>(g->left), y1 = baseline + static_cast<float>(g->top);
      float x1 = x0 + static_cast<float>(g->width), y0 = y1 - static_cast<float>(g->height);
      const Rect& uv = g->uv;
      batch.vertices.push_back({{x0, y0, 0}, {uv.xMin(), uv.yMin()}, color});
      batch.vertices.push_back({{x0, y1, 0}, {uv.xMin(), uv.yMax()}, color});
      batch.vertices.push_back({{x1, y1, 0}, {uv.xMax(), uv.yMax()}, color});
      batch.vertices.push_back({{x1, y0, 0}, {uv.xMax(), uv.yMin()}, color});
    }
    pen += g->advance;
  }
  const Matrix4x4 projection = Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
  for (auto& [page, batch] : pages) {
    batch.kind = QuadKind::Text;
    batch.material = &PageMaterial(atlas, page);
    batch.projection = projection;
    Graphics::device().DrawQuads(batch);
  }
  return {};
}

}  // namespace engine
