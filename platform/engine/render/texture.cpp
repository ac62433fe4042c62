/*
 * Gives each texture a process-wide id when it is built and has Graphics forget that id when it is
 * destroyed.
 */
#include "platform/engine/render/texture.h"

#include <atomic>

#include "platform/engine/render/graphics.h"

namespace engine {

std::uint64_t NextResourceId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

Texture::Texture() : id_(NextResourceId()) {}

Texture::~Texture() { Graphics::Forget(id_); }

}  // namespace engine
