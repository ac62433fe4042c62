#include "platform/engine/ui/sprite.h"

#include <atomic>

namespace engine {

Texture Texture::Create(int width, int height, std::string name) {
  static std::atomic<TextureId> last{0};
  return Texture{++last, width, height, std::move(name)};
}

Rect Sprite::uvRect() const {
  if (texture.width <= 0 || texture.height <= 0 || rect.width <= 0 || rect.height <= 0) return {0, 0, 1, 1};
  float w = static_cast<float>(texture.width);
  float h = static_cast<float>(texture.height);
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace engine
