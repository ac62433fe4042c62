// TextureRef and Sprite: what the interface knows of a texture, a handle:
// the renderer's texture id (its Texture::id(); 0 is plain white) and size.
// The renderer owns the pixels.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/rect.h"
#include "platform/engine/vector.h"

namespace engine {

using TextureId = std::uint64_t;

struct TextureRef {
  TextureId id = 0;
  int width = 0;
  int height = 0;
};

struct Sprite {
  TextureRef texture;
  // The sprite's pixels within its texture (bottom-left origin).
  Rect rect;
  // Nine-slice borders in pixels: left, bottom, right, top.
  Vector4 border;
  std::string name;

  bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
  // The rect as texture coordinates; the whole texture when sizes are unknown.
  Rect uvRect() const;
};

}  // namespace engine
