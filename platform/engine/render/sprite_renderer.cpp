/*
 * Draws a textured quad for an object, rebuilding its mesh only when something that shapes it has
 * changed. Collect compares the public fields with the copy kept from the last build, so callers
 * may set them directly between frames. The object's transform goes out with the draw item, so
 * moving the object leaves the mesh alone.
 */
#include "platform/engine/render/sprite_renderer.h"

#include <array>

#include "platform/engine/object.h"

namespace engine {

namespace {
std::shared_ptr<Material> SpriteMaterial() {
  static auto shared = std::make_shared<Material>("Sprite");
  return shared;
}
}  // namespace

SpriteRenderer::SpriteRenderer() { SetSharedMaterial(SpriteMaterial()); }

// A pixelsPerUnit of 0 or less counts as 100; a 200 x 100 texture is then 2 x 1 units.
Vector2 SpriteRenderer::size() const {
  float w = rect.width > 0 ? rect.width : static_cast<float>(texture ? texture->width() : 0);
  float h = rect.height > 0 ? rect.height : static_cast<float>(texture ? texture->height() : 0);
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return {w / ppu, h / ppu};
}

void SpriteRenderer::Collect(const Camera&, std::vector<DrawItem>& out) {
  if (!texture || !sharedMaterial()) return;
  if (bound_ != texture) {  // the texture lives on this renderer's own copy
    material()->SetMainTexture(texture);
    bound_ = texture;
  }
  Shape now{rect, pivot, pixelsPerUnit, color, flipX, flipY, texture->width(), texture->height()};
  if (!(now == shape_) || mesh_.vertexCount() == 0) {
    shape_ = now;
    Rect r = rect.width > 0 && rect.height > 0 ? rect : Rect{0, 0, static_cast<float>(texture->width()),
                                                             static_cast<float>(texture->height())};
    Vector2 s = size();
    // A pivot of 0.5, 0.5 on a 2 x 1 sprite starts the quad at -1, -0.5, which centres it on the
    // object.
    float x0 = -pivot.x * s.x, y0 = -pivot.y * s.y;
    const std::array<Vector3, 4> v = {Vector3{x0, y0, 0}, Vector3{x0, y0 + s.y, 0}, Vector3{x0 + s.x, y0 + s.y, 0},
                                      Vector3{x0 + s.x, y0, 0}};
    float u0 = r.x / texture->width(), u1 = (r.x + r.width) / texture->width();
    float v0 = r.y / texture->height(), v1 = (r.y + r.height) / texture->height();
    // Swapping texture coordinates mirrors the picture but leaves the corners, and so the winding,
    // as they are.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const std::array<Vector2, 4> uv = {Vector2{u0, v0}, Vector2{u0, v1}, Vector2{u1, v1}, Vector2{u1, v0}};
    const std::array<Color, 4> c = {color, color, color, color};
    const std::array<Vector3, 4> n = {Vector3::back(), Vector3::back(), Vector3::back(), Vector3::back()};
    const std::array<std::uint32_t, 6> t = {0, 1, 2, 0, 2, 3};
    mesh_.SetVertices(v);
    mesh_.SetNormals(n);
    mesh_.SetUVs(uv);
    mesh_.SetColors(c);
    mesh_.SetTriangles(t);
  }
  // The item points into this renderer, which must outlive the drawing.
  out.push_back({&mesh_, 0, MaterialAt(0), object().localToWorldMatrix()});
}

}  // namespace engine
