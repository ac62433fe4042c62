/*
 * Keeps a render texture's size and created flag in step with the device, and holds the one
 * process-wide active target that drawing goes to.
 */
#include "platform/engine/render/render_texture.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/render/graphics.h"

namespace engine {

namespace {
RenderTexture* g_active = nullptr;

int AtLeastOne(int size, const char* what) {
  if (size >= 1) return size;
  Log::Warning(std::string("RenderTexture: a ") + what + " of " + std::to_string(size) + " becomes 1");
  return 1;
}
}  // namespace

// A depth other than 0 or 16 becomes 24, so 32 gives 24.
RenderTexture::RenderTexture(int width, int height, int depth) : depth_(depth == 0 || depth == 16 ? depth : 24) {
  width_ = AtLeastOne(width, "width");
  height_ = AtLeastOne(height, "height");
}

RenderTexture::~RenderTexture() {
  // Clears the global so that it does not dangle.
  if (g_active == this) g_active = nullptr;
}

void RenderTexture::SetSize(int width, int height) {
  width = AtLeastOne(width, "width");
  height = AtLeastOne(height, "height");
  // An unchanged size returns before Release, so the GPU side is kept.
  if (width == width_ && height == height_) return;
  Release();
  width_ = width;
  height_ = height;
}

void RenderTexture::Create() { Graphics::device().CreateTarget(*this); }

void RenderTexture::Release() {
  Graphics::Forget(id());
  created_ = false;
}

RenderTexture* RenderTexture::active() { return g_active; }
void RenderTexture::SetActive(RenderTexture* target) { g_active = target; }

}  // namespace engine
