#include "platform/engine/render/texture_resource.h"

#include <atomic>
#include <map>

#include "platform/engine/render/graphics.h"

namespace engine {

std::uint64_t NextResourceId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

namespace {
// Main thread only, as every other use of textures. Never destroyed, so
// that textures held by other statics can leave it at exit.
std::map<std::uint64_t, TextureResource*>& live() {
  static auto* textures = new std::map<std::uint64_t, TextureResource*>();
  return *textures;
}
}  // namespace

TextureResource::TextureResource() : id_(NextResourceId()) { live()[id_] = this; }

TextureResource::~TextureResource() {
  live().erase(id_);
  Graphics::Forget(id_);
}

TextureResource* TextureResource::Find(std::uint64_t id) {
  auto it = live().find(id);
  return it == live().end() ? nullptr : it->second;
}

}  // namespace engine
