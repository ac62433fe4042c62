/*
 * Hands out glyph atlases by face, size and style from one process-wide library, opening a font
 * file when no atlas matches. A file that fails is remembered, so it is neither retried nor logged
 * again until Reset. The library owns the atlases: pointers from Atlas go dead at Reset or
 * SetFolder.
 */
#include "platform/engine/render/fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <tuple>

#include "platform/engine/log.h"

namespace engine {

namespace {

struct FaceFiles {
  const char* regular;
  const char* bold;
};
constexpr FaceFiles kFaces[] = {
    {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
    {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"},
};

struct Library {
  std::string folder;  // set explicitly; "" for the default
  std::map<std::tuple<int, int, bool, bool>, std::unique_ptr<GlyphAtlas>> atlases;
  std::map<std::string, bool> failed;  // logged once per file
  int rasterized_before = 0;            // by atlases dropped since
};

Library& library() {
  static Library lib;
  return lib;
}

}  // namespace

std::string Fonts::folder() {
  Library& lib = library();
  if (!lib.folder.empty()) return lib.folder;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("TURFSTORM_FONT_DIR"); env && *env) return env;
  return kDefaultFolder;
}

void Fonts::SetFolder(std::string folder) {
  // The atlas key does not hold the folder, so atlases from the old one would still be found if
  // they were kept.
  Reset();
  library().folder = std::move(folder);
}

void Fonts::Reset() {
  Library& lib = library();
  lib.atlases.clear();
  lib.failed.clear();
  lib.rasterized_before = 0;
}

int Fonts::rasterizedGlyphs() {
  Library& lib = library();
  int total = lib.rasterized_before;
  for (const auto& [_, atlas] : lib.atlases) total += atlas->rasterized();
  return total;
}

Result<GlyphAtlas*> Fonts::Atlas(const FontFace& style) {
  Library& lib = library();
  // An unknown font number falls back to face 0 and sizes are clamped, so a request for 600 pixels
  // shares the atlas of 512.
  const int face = style.font >= 0 && style.font < static_cast<int>(std::size(kFaces)) ? style.font : 0;
  const int size = std::clamp(style.pixelSize, 1, 512);
  auto key = std::make_tuple(face, size, style.bold, style.italic);
  if (auto it = lib.atlases.find(key); it != lib.atlases.end()) return it->second.get();
  if (!TTF_WasInit() && TTF_Init() != 0) return Error{std::string("SDL2_ttf does not start: ") + TTF_GetError()};
  std::string file = folder() + "/" + (style.bold ? kFaces[face].bold : kFaces[face].regular);
  // Failures are kept by file, so one failed size bars the other sizes of that file too.
  if (lib.failed.count(file)) return Error{"font " + file + " cannot be opened"};
  TTF_Font* font = TTF_OpenFont(file.c_str(), size);
  if (!font) {
    Log::Error("Fonts: " + file + " cannot be opened: " + TTF_GetError());
    lib.failed[file] = true;
    return Error{"font " + file + " cannot be opened"};
  }
  TTF_SetFontKerning(font, 1);
  // Bold comes from the bold file; italic is SDL2_ttf's slant.
  TTF_SetFontStyle(font, style.italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL);
  auto atlas = std::make_unique<GlyphAtlas>(font);
  // Taken before the move empties the pointer; the atlas itself stays in place as the map grows.
  GlyphAtlas* raw = atlas.get();
  lib.atlases.emplace(key, std::move(atlas));
  return raw;
}

}  // namespace engine
