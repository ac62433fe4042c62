// GlDevice: the RenderDevice on OpenGL 3.3 core (through libepoxy). It needs
// a current context (Display makes one) for its whole life. Meshes, textures
// and render textures get their GPU copies on first use and again after a
// change of version; programs are linked once per shader.
//
// Clockwise triangles, as seen from the camera, are front faces; back faces
// are culled only when a material asks.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render/render_device.h"

namespace engine {

class Shader;
class TextureResource;

class GlDevice : public RenderDevice {
 public:
  GlDevice();
  ~GlDevice() override;
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  std::string_view name() const override { return "gl"; }
  void BeginFrame(int width, int height) override;
  void EndFrame() override;
  void SetTarget(RenderTexture* target, PixelRect viewport, std::string_view label) override;
  void Clear(bool color, bool depth, Color value) override;
  void Draw(const DrawCommand& command) override;
  void DrawQuads(const QuadBatch& batch) override;
  void Blit(RenderTexture& source, RenderTexture* destination) override;
  bool ReadPixels(RenderTexture* source, int x, int y, int width, int height, std::vector<std::uint8_t>& out) override;
  // Through a pixel-pack buffer and a fence.
  std::uint64_t ReadPixelsAsync(RenderTexture* source, int x, int y, int width, int height) override;
  bool ReadPixelsDone(std::uint64_t ticket, std::vector<std::uint8_t>& out, bool wait) override;
  void CreateTarget(RenderTexture& target) override;
  void Forget(std::uint64_t resource_id) override;

  // The driver's version and renderer strings, for the log.
  std::string version() const;
  std::string renderer() const;

 private:
  struct Program;
  struct GpuMesh;
  struct GpuTexture;
  struct GpuTarget;

  Program& ProgramFor(const std::shared_ptr<const Shader>& shader);
  GpuTarget& TargetFor(RenderTexture& target);
  unsigned TextureFor(const TextureResource& texture);
  unsigned FramebufferOf(RenderTexture* target);
  void Use(const Program& program, const Material& material, const Matrix4x4& model, const Matrix4x4& view,
           const Matrix4x4& projection);
  void ApplyState(const Material& material);

  std::map<const Shader*, std::unique_ptr<Program>> programs_;
  std::map<std::uint64_t, std::unique_ptr<GpuMesh>> meshes_;
  std::map<std::uint64_t, std::unique_ptr<GpuTexture>> textures_;
  std::map<std::uint64_t, std::unique_ptr<GpuTarget>> targets_;
  struct PendingRead {
    unsigned buffer = 0;
    void* fence = nullptr;
    std::size_t bytes = 0;
  };
  std::map<std::uint64_t, PendingRead> reads_;
  std::uint64_t last_read_ = 0;
  unsigned quad_vao_ = 0, quad_vbo_ = 0, quad_ebo_ = 0;
  std::vector<float> scratch_;
  std::vector<std::uint32_t> scratch_indices_;
  int screen_width_ = 1, screen_height_ = 1;
  PixelRect viewport_;
};

}  // namespace engine
