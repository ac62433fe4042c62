// InterfaceRenderer: draws the interface's draw list. Overlay canvases draw
// after the cameras at the screen's full size (the pipeline's overlay at
// order 0), in pixels; world-space canvases draw in each camera whose
// culling mask holds the canvas's layer, in world space. Quads name their
// texture by id (TextureResource::id(), 0 plain white); glyph quads are
// filled from the font atlases, each glyph placed in the cell the layout
// gave it. A clipped quad is cut to its clip rectangle (its texture
// coordinates and colours with it).
#pragma once

namespace engine {

class InterfaceRenderer {
 public:
  // Hooks into the render pipeline and installs SDL2_ttf's font metrics.
  static void Attach();
  static void Detach();
  static bool attached();
};

}  // namespace engine
