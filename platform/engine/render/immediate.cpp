/*
 * Collects quads in one static batch between Begin and End, then hands them to the current device
 * in a single draw. Begin resets the projection to clip space, so LoadOrtho has to come after it.
 */
#include "platform/engine/render/immediate.h"

#include "platform/engine/log.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/render_texture.h"

namespace engine {

namespace {
struct Pending {
  bool open = false;
  QuadBatch batch;
};
Pending& pending() {
  static Pending p;
  return p;
}
}  // namespace

void Immediate::Begin(const Material& material, int pass) {
  Pending& p = pending();
  p.open = true;
  p.batch.kind = QuadKind::Immediate;
  // Only the address is kept, so the material must live until End.
  p.batch.material = &material;
  p.batch.pass = pass;
  p.batch.projection = Matrix4x4::identity();
  // A second Begin without an End drops the quads gathered so far.
  p.batch.vertices.clear();
}

void Immediate::LoadOrtho() { pending().batch.projection = Matrix4x4::Ortho(0, 1, 0, 1, -1, 1); }

void Immediate::Quad(const std::array<Vector3, 4>& corners, const std::array<Vector2, 4>& uvs,
                     const std::array<Color, 4>& colors) {
  Pending& p = pending();
  if (!p.open) {
    Log::Warning("Immediate::Quad outside Begin and End is dropped");
    return;
  }
  for (int i = 0; i < 4; ++i) p.batch.vertices.push_back({corners[i], uvs[i], colors[i]});
}

void Immediate::Quad(const std::array<Vector3, 4>& corners, const std::array<Vector2, 4>& uvs, Color color) {
  Quad(corners, uvs, {color, color, color, color});
}

void Immediate::End() {
  Pending& p = pending();
  if (!p.open) return;
  p.open = false;
  RenderTexture* target = RenderTexture::active();
  PixelRect whole = target ? PixelRect{0, 0, target->width(), target->height()}
                           : PixelRect{0, 0, Graphics::screenWidth(), Graphics::screenHeight()};
  RenderDevice& device = Graphics::device();
  // The target is the one active at End, not at Begin, and it is set on the device even when there
  // are no quads.
  device.SetTarget(target, whole, "immediate");
  if (!p.batch.vertices.empty()) device.DrawQuads(p.batch);
  p.batch.vertices.clear();
}

}  // namespace engine
