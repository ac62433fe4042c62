// RenderTexture: a colour target (RGBA8) with an optional depth buffer that
// cameras and immediate quads draw into and materials sample. Its first row
// is v = 0. The GPU side is made on Create (or first use) and freed by Release.
#pragma once

#include <memory>

#include "platform/engine/render/texture_resource.h"

namespace engine {

class RenderTexture : public TextureResource {
 public:
  // Sizes below 1 become 1 with a warning; depth is 0, 16 or 24 bits.
  RenderTexture(int width, int height, int depth = 24);
  ~RenderTexture() override;

  int depth() const { return depth_; }
  // Changes the size; the GPU side is made again at the next use.
  void SetSize(int width, int height);
  bool IsCreated() const { return created_; }
  // Makes the GPU side now (it is made on first use otherwise).
  void Create();
  // Frees the GPU side; the next use makes it again.
  void Release();

  // Where Graphics::ClearRenderTarget, Immediate and ReadPixels go; nullptr is the screen.
  static RenderTexture* active();
  static void SetActive(RenderTexture* target);

  // The device's side.
  void MarkCreated() { created_ = true; }

 private:
  int depth_;
  bool created_ = false;
};

}  // namespace engine
