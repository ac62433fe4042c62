// GlyphAtlas: the glyphs of one SDL2_ttf face at one pixel size and style,
// rasterised on first use into R8 pages (coverage in the red channel),
// packed in shelves with a pixel between glyphs; a full page starts another.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/engine/rect.h"
#include "platform/engine/render/texture_2d.h"

struct _TTF_Font;

namespace engine {

struct Glyph {
  int page = 0;
  Rect uv;                // in the page, 0..1, bottom-left origin
  int width = 0;          // pixels of the bitmap
  int height = 0;
  int left = 0;           // from the pen to the bitmap's left edge
  int top = 0;            // from the baseline up to the bitmap's top edge
  float advance = 0;
};

class GlyphAtlas {
 public:
  static constexpr int kPageSize = 512;

  // Takes the font (closes it when destroyed).
  explicit GlyphAtlas(_TTF_Font* font);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // nullptr for a code point the face lacks or cannot draw.
  const Glyph* Find(char32_t codepoint);
  // The pen's extra move between two glyphs (negative draws them closer),
  // as SDL2_ttf's own layout of the pair has it (whatever shaping its build
  // does), kept per pair.
  float Kerning(char32_t previous, char32_t codepoint);
  // How far SDL2_ttf's width of a line ending in this glyph reaches past
  // the pen's last advance (an italic's slant, a glyph's overhang).
  float Overhang(char32_t codepoint);
  float ascent() const;
  float descent() const;  // negative, below the baseline
  float lineHeight() const;
  const std::shared_ptr<Texture2D>& page(int index) const { return pages_[index]; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  int rasterized() const { return rasterized_; }
  _TTF_Font* font() const { return font_; }

 private:
  bool Place(int w, int h, int* x, int* y);
  int Extent(char32_t codepoint);

  _TTF_Font* font_;
  std::map<char32_t, Glyph> glyphs_;
  std::map<char32_t, bool> missing_;
  std::map<std::pair<char32_t, char32_t>, float> kerning_;
  std::map<char32_t, int> extents_;  // SDL2_ttf's width of the glyph alone
  std::vector<std::shared_ptr<Texture2D>> pages_;
  int shelf_x_ = 0, shelf_y_ = 0, shelf_height_ = 0;
  int rasterized_ = 0;
};

}  // namespace engine
