/*
 * Turns a sprite's pixel rectangle into fractions of its texture: x = 32 in a texture 128 wide
 * gives 0.25.
 */
#include "platform/engine/ui/sprite.h"

namespace engine {

Rect Sprite::uvRect() const {
  if (texture.width <= 0 || texture.height <= 0 || rect.width <= 0 || rect.height <= 0) return {0, 0, 1, 1};
  float w = static_cast<float>(texture.width);
  float h = static_cast<float>(texture.height);
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace engine
