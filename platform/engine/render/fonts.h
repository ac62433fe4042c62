// Fonts: the interface's faces through SDL2_ttf, DejaVu Sans (font 0) and
// DejaVu Sans Mono (font 1), each regular or bold; italic is SDL2_ttf's
// synthetic slant. The files are found at run time in the fonts-dejavu-core
// folder, unless SetFolder or $TURFSTORM_FONT_DIR names another.
//
// Glyphs are rasterised once per font, pixel size and style into R8 atlas
// pages (GlyphAtlas) and drawn as text quads.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/render/glyph_atlas.h"
#include "platform/engine/result.h"

namespace engine {

struct FontFace {
  int font = 0;
  int pixelSize = 16;
  bool bold = false;
  bool italic = false;
  friend bool operator==(const FontFace&, const FontFace&) = default;
};

class Fonts {
 public:
  static constexpr const char* kDefaultFolder = "/usr/share/fonts/truetype/dejavu";
  // The folder the font files are read from.
  static std::string folder();
  // "" goes back to $TURFSTORM_FONT_DIR or the package's folder; open fonts are closed.
  static void SetFolder(std::string folder);

  // The atlas of a face at a size; an error when its file cannot be opened
  // (logged once per face).
  static Result<GlyphAtlas*> Atlas(const FontFace& style);
  // Closes every font and drops the atlases.
  static void Reset();
  // Glyphs rasterised since the start (or Reset), over every atlas.
  static int rasterizedGlyphs();
};

}  // namespace engine
