// RenderDevice: the seam between the renderer and what draws. Two devices
// sit behind it: GlDevice (OpenGL 3.3 core) and RecordingDevice (no GPU,
// every command kept as data for tests and tools). The renderer above it
// decides everything (cameras, culling, order, sizes); a device only carries
// the commands out.
//
// A target is a RenderTexture, or nullptr for the screen (the window's back
// buffer). Rows and viewports count from the bottom-left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/matrix4x4.h"
#include "platform/engine/vector.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct DrawCommand {
  const Mesh* mesh = nullptr;
  int submesh = 0;
  const Material* material = nullptr;
  Matrix4x4 model;
  Matrix4x4 view;
  Matrix4x4 projection;
  int layer = 0;
  std::string_view object;  // the drawn object's name
};

// Quads drawn without a mesh (immediate mode, the interface, text): four
// vertices each, in the order the caller gave, already in the space the
// projection maps.
struct QuadVertex {
  Vector3 position;
  Vector2 uv;
  Color color = Color::white();
};

enum class QuadKind { Immediate, Interface, Text };

struct QuadBatch {
  QuadKind kind = QuadKind::Immediate;
  const Material* material = nullptr;
  int pass = 0;
  Matrix4x4 projection;
  std::vector<QuadVertex> vertices;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual std::string_view name() const = 0;

  // A frame of the pipeline; the screen is width × height pixels.
  virtual void BeginFrame(int width, int height) = 0;
  virtual void EndFrame() = 0;
  // Later commands draw into the target within the viewport; `label` names
  // the pass (a camera's name, "overlay", "immediate", ...).
  virtual void SetTarget(RenderTexture* target, PixelRect viewport, std::string_view label) = 0;
  virtual void Clear(bool color, bool depth, Color value) = 0;
  virtual void Draw(const DrawCommand& command) = 0;
  virtual void DrawQuads(const QuadBatch& batch) = 0;
  // Stretches the source over the whole destination, filtered bilinearly.
  virtual void Blit(RenderTexture& source, RenderTexture* destination) = 0;
  // RGBA8 of the rect, bottom row first; false when the device cannot read.
  virtual bool ReadPixels(RenderTexture* source, int x, int y, int width, int height,
                          std::vector<std::uint8_t>& out) = 0;
  // Read-back without waiting for the GPU: starts copying the rect into a
  // buffer the device keeps and answers a ticket, 0 when the device cannot.
  // ReadPixelsDone hands the pixels over (RGBA8, bottom row first) once the
  // copy has finished, at once when `wait`; false while it has not, or for
  // an unknown ticket. A ticket is answered once.
  virtual std::uint64_t ReadPixelsAsync(RenderTexture*, int, int, int, int) { return 0; }
  virtual bool ReadPixelsDone(std::uint64_t, std::vector<std::uint8_t>&, bool) { return false; }
  // Makes a render texture's GPU side now.
  virtual void CreateTarget(RenderTexture& target) = 0;
  // Drops the GPU copy of a texture or mesh (by its id) when it has one.
  virtual void Forget(std::uint64_t resource_id) = 0;
};

}  // namespace engine
