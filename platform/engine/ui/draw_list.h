// UIDrawList: what the interface draws this frame, for the renderer and for
// tests. Canvases come in draw order; within one, quads in the tree's order
// (parents before children, siblings in order), already in world space
// (pixels on an overlay canvas) and coloured with the groups' alpha.
//
// A glyph quad carries its code point, font and pixel size; the renderer
// rasterises the glyph and supplies its texture coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/rect.h"
#include "platform/engine/vector.h"

namespace engine {

class Canvas;
class Component;
class Graphic;

using TextureId = std::uint64_t;

struct UIQuad {
  // Bottom-left, top-left, top-right, bottom-right. A triangle repeats its
  // last corner (radial fills).
  std::array<Vector3, 4> corners;
  std::array<Vector2, 4> uvs;
  std::array<Color, 4> colors;
  TextureId texture = 0;
  // In world space; only when `clipped`.
  bool clipped = false;
  Rect clip;
  // Glyphs only (code point 0 otherwise).
  char32_t codepoint = 0;
  int font = 0;
  float fontSize = 0;
  bool bold = false;
  bool italic = false;
  const Graphic* source = nullptr;
};

struct UICanvasBatch {
  const Canvas* canvas = nullptr;
  int sortingOrder = 0;
  bool worldSpace = false;
  std::size_t first = 0;  // into quads
  std::size_t count = 0;
};

// A graphic as the hit test sees it, in draw order.
struct UIHitEntry {
  const Graphic* graphic = nullptr;
  const Canvas* canvas = nullptr;
  bool blocksRaycasts = true;
  bool clipped = false;
  Rect clip;
  bool overlay = false;
  // The ray filters on the graphic's object and above: filters[first_filter,
  // first_filter + filter_count) of the list.
  std::uint32_t first_filter = 0;
  std::uint32_t filter_count = 0;
};

struct UIDrawList {
  std::vector<UICanvasBatch> canvases;
  std::vector<UIQuad> quads;
  std::vector<UIHitEntry> hits;  // canvases in draw order, graphics in draw order
  std::vector<const Component*> filters;
  // Beside hits: each graphic's screen bounds within its clip (overlays;
  // unbounded otherwise), scanned first so that a miss costs one comparison.
  std::vector<Rect> hitBounds;
  std::uint64_t version = 0;     // grows with every rebuild

  // The current list: lays out and rebuilds first when stale.
  static const UIDrawList& Current();
};

}  // namespace engine
