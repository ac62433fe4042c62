// RecordingDevice: a device without a GPU that keeps each frame's passes,
// clears, draws and quads as data (with the material's parameters and render
// state as they were at the draw), for tests and for tools that check what a
// frame would show.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/render/material_value.h"
#include "platform/engine/render/render_device.h"
#include "platform/engine/render/render_state.h"

namespace engine {

struct RecordedClear {
  bool color = false;
  bool depth = false;
  Color value;
};

struct RecordedDraw {
  std::string object;
  int layer = 0;
  std::uint64_t mesh = 0;
  int submesh = 0;
  int vertexCount = 0;
  int indexCount = 0;
  Matrix4x4 model, view, projection;
  const Material* material = nullptr;
  std::string shader;
  std::map<std::string, MaterialValue, std::less<>> parameters;  // the material's own
  RenderState state;
};

struct RecordedQuads {
  QuadKind kind = QuadKind::Immediate;
  const Material* material = nullptr;
  std::string shader;
  int pass = 0;
  Matrix4x4 projection;
  std::map<std::string, MaterialValue, std::less<>> parameters;
  std::vector<QuadVertex> vertices;  // four per quad
  int quadCount() const { return static_cast<int>(vertices.size() / 4); }
};

struct RecordedBlit {
  std::uint64_t source = 0;
  int sourceWidth = 0, sourceHeight = 0;
};

struct RecordedPass {
  std::string label;
  std::uint64_t target = 0;  // 0: the screen
  int targetWidth = 0, targetHeight = 0;
  PixelRect viewport;
  std::vector<RecordedClear> clears;
  std::vector<RecordedDraw> draws;
  std::vector<RecordedQuads> quads;
  std::optional<RecordedBlit> blit;  // a blit into this target
};

struct RecordedFrame {
  int width = 0, height = 0;
  std::vector<RecordedPass> passes;
  int meshUploads = 0;
  int textureUploads = 0;

  // The first pass of that label; nullptr when none.
  const RecordedPass* Find(std::string_view label) const;
  // Every draw of an object of that name, over all passes.
  std::vector<const RecordedDraw*> DrawsOf(std::string_view object) const;
};

class RecordingDevice : public RenderDevice {
 public:
  std::string_view name() const override { return "record"; }
  void BeginFrame(int width, int height) override;
  void EndFrame() override;
  void SetTarget(RenderTexture* target, PixelRect viewport, std::string_view label) override;
  void Clear(bool color, bool depth, Color value) override;
  void Draw(const DrawCommand& command) override;
  void DrawQuads(const QuadBatch& batch) override;
  void Blit(RenderTexture& source, RenderTexture* destination) override;
  bool ReadPixels(RenderTexture*, int, int, int, int, std::vector<std::uint8_t>&) override { return false; }
  void CreateTarget(RenderTexture& target) override;
  void Forget(std::uint64_t resource_id) override;

  // What has been recorded since the last EndFrame (commands outside a frame
  // join the next one).
  const RecordedFrame& current() const { return current_; }
  // The last frame ended.
  const RecordedFrame& lastFrame() const { return last_; }
  int framesEnded() const { return frames_ended_; }

 private:
  RecordedPass& Pass();
  void Touch(const Material* material);

  RecordedFrame current_;
  RecordedFrame last_;
  int frames_ended_ = 0;
  std::map<std::uint64_t, std::uint64_t> uploaded_;  // resource id -> version on the "GPU"
};

}  // namespace engine
