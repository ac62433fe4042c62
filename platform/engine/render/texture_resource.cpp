#include "platform/engine/render/texture_resource.h"

#include <atomic>

#include "platform/engine/render/graphics.h"

namespace engine {

std::uint64_t NextResourceId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

TextureResource::TextureResource() : id_(NextResourceId()) {}

TextureResource::~TextureResource() { Graphics::Forget(id_); }

}  // namespace engine
