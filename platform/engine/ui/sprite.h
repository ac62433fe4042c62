// Texture and Sprite: handles the interface names; the renderer owns the
// pixels behind a texture id (0 is plain white).
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/rect.h"
#include "platform/engine/vector.h"

namespace engine {

using TextureId = std::uint32_t;

struct Texture {
  TextureId id = 0;
  int width = 0;
  int height = 0;
  std::string name;
  // A new id for a texture of this size; the renderer fills it by name.
  static Texture Create(int width, int height, std::string name = {});
};

struct Sprite {
  Texture texture;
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
