/*
 * Find rasterises a glyph once, copies its coverage into the last texture page and remembers the
 * result; code points the font cannot give are remembered too, so neither kind is tried twice.
 * Place hands out the room on the pages. Kerning and Overhang compare the widths SDL2_ttf measures
 * with the advances Find stored, and the measurements are cached as well. No cache entry is
 * removed while the atlas lives, so the Glyph pointers it returns stay valid until then.
 */
#include "platform/engine/render/glyph_atlas.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace engine {

GlyphAtlas::GlyphAtlas(_TTF_Font* font) : font_(font) {}

GlyphAtlas::~GlyphAtlas() {
  if (font_) TTF_CloseFont(font_);
}

float GlyphAtlas::ascent() const { return static_cast<float>(TTF_FontAscent(font_)); }
float GlyphAtlas::descent() const { return static_cast<float>(TTF_FontDescent(font_)); }
float GlyphAtlas::lineHeight() const { return static_cast<float>(TTF_FontLineSkip(font_)); }

namespace {
// U+00E9 becomes 0xC3 0xA9: 0xE9 >> 6 is 3, joined to 0xC0, and the low six bits, 0x29, are joined
// to 0x80.
std::string Utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xc0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xe0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
      out += static_cast<char>(0xf0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return out;
}
}  // namespace

int GlyphAtlas::Extent(char32_t codepoint) {
  if (auto it = extents_.find(codepoint); it != extents_.end()) return it->second;
  int w = 0, h = 0;
  const char32_t one[1] = {codepoint};
  // A failed measurement counts as width 0 and is cached like any other, so it is not repeated.
  if (TTF_SizeUTF8(font_, Utf8({one, 1}).c_str(), &w, &h) != 0) w = 0;
  extents_[codepoint] = w;
  return w;
}

float GlyphAtlas::Kerning(char32_t previous, char32_t codepoint) {
  if (!previous) return 0;
  auto key = std::make_pair(previous, codepoint);
  if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
  // SDL2_ttf lays the pair out as the first glyph's advance, the kerning,
  // then the second glyph's own extent.
  const Glyph* first = Find(previous);
  int w = 0, h = 0;
  const char32_t pair[2] = {previous, codepoint};
  float k = 0;
  // With a pair 21 wide, a second glyph 12 wide alone and a first advance of 10, the kerning is 21
  // - 12 - 10 = -1. A missing first glyph or a failed measurement leaves 0.
  if (first && TTF_SizeUTF8(font_, Utf8({pair, 2}).c_str(), &w, &h) == 0)
    k = static_cast<float>(w - Extent(codepoint)) - first->advance;
  kerning_[key] = k;
  return k;
}

float GlyphAtlas::Overhang(char32_t codepoint) {
  const Glyph* g = Find(codepoint);
  return g ? std::max(0.0f, static_cast<float>(Extent(codepoint)) - g->advance) : 0;
}

// One pixel stays free at the page's border and after each glyph: at shelf_x_ 500 a width of 20
// needs 521 of 512, so a new shelf starts. Room left on earlier shelves and pages is not used
// again.
bool GlyphAtlas::Place(int w, int h, int* x, int* y) {
  if (w + 2 > kPageSize || h + 2 > kPageSize) return false;
  if (pages_.empty() || shelf_x_ + w + 1 > kPageSize) {  // next shelf
    shelf_y_ += shelf_height_;
    shelf_x_ = 1;
    shelf_height_ = 0;
  }
  if (pages_.empty() || shelf_y_ + h + 1 > kPageSize) {  // next page
    pages_.push_back(std::make_shared<Texture2D>(kPageSize, kPageSize, TextureFormat::R8));
    shelf_x_ = 1;
    shelf_y_ = 1;
    shelf_height_ = 0;
  }
  *x = shelf_x_;
  *y = shelf_y_;
  shelf_x_ += w + 1;
  shelf_height_ = std::max(shelf_height_, h + 1);
  return true;
}

const Glyph* GlyphAtlas::Find(char32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return &it->second;
  if (missing_.count(codepoint)) return nullptr;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (!TTF_GlyphIsProvided32(font_, codepoint) ||
      TTF_GlyphMetrics32(font_, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) {
    missing_[codepoint] = true;
    return nullptr;
  }
  Glyph g;
  g.advance = static_cast<float>(advance);
  g.left = minx;
  g.top = maxy;
  ++rasterized_;
  SDL_Color white{255, 255, 255, 255};
  // A space gets no bitmap; it is cached with width 0 and its advance, as is a glyph that fails to
  // render or to fit a page.
  SDL_Surface* drawn = codepoint == U' ' ? nullptr : TTF_RenderGlyph32_Blended(font_, codepoint, white);
  SDL_Surface* bitmap = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (drawn) SDL_FreeSurface(drawn);
  int x = 0, y = 0;
  if (bitmap && bitmap->w > 0 && bitmap->h > 0 && Place(bitmap->w, bitmap->h, &x, &y)) {
    // The rendered surface spans the font's whole line (ascent at its top
    // row); its glyph box is at (minx, ascent - maxy) of it. The box is kept.
    const int ascent = TTF_FontAscent(font_);
    int box_x = std::max(0, minx), box_y = std::max(0, ascent - maxy);
    int w = std::min(bitmap->w - box_x, maxx - minx), h = std::min(bitmap->h - box_y, maxy - miny);
    if (w > 0 && h > 0) {
      // Place has just put the glyph on the last page, so back() is the right one.
      auto& page = pages_.back();
      SDL_LockSurface(bitmap);
      for (int row = 0; row < h; ++row) {
        const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(bitmap->pixels) +
                                                           static_cast<std::size_t>(box_y + row) * bitmap->pitch);
        for (int col = 0; col < w; ++col) {
          // ARGB8888 holds alpha in the top byte of the 32-bit value, which is why the surface was
          // converted first.
          auto alpha = static_cast<std::uint8_t>(src[box_x + col] >> 24);
          // The page's rows run bottom first: the bitmap's top row goes highest.
          page->SetPixel(x + col, y + (h - 1 - row), Color32(alpha, alpha, alpha, alpha));
        }
      }
      SDL_UnlockSurface(bitmap);
      page->Apply();
      g.page = static_cast<int>(pages_.size()) - 1;
      g.width = w;
      g.height = h;
      const float s = 1.0f / kPageSize;
      g.uv = {x * s, y * s, w * s, h * s};
    }
  }
  if (bitmap) SDL_FreeSurface(bitmap);
  return &glyphs_.emplace(codepoint, g).first->second;
}

}  // namespace engine
