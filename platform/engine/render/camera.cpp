/*
 * Selects cameras and converts points between world, camera, viewport (0 to 1) and target pixel
 * space. World points go through worldToCameraMatrix, then the projection arithmetic, then
 * PixelRectOnTarget; the reverse path runs through ViewportToCamera and the inverse matrix. The
 * conversions work from the current placement, lens fields and target size on each call, and z
 * carries the depth in front of the camera throughout.
 */
#include "platform/engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/mathf.h"
#include "platform/engine/object.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/render_texture.h"

namespace engine {

Camera* Camera::main() {
  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->isMain && c->enabled()) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->enabled()) out.push_back(c);
  // Lower depth comes first; the stable sort keeps cameras of equal depth in the order they were
  // found.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

bool Camera::DrawsLayer(int layer) const {
  // The mask has 32 bits, and shifting by a negative count or by 32 and more is undefined.
  if (layer < 0 || layer > 31) return false;
  return (cullingMask >> layer) & 1u;
}

void Camera::ShowLayer(int layer, bool shown) {
  if (layer < 0 || layer > 31) {
    Log::Warning("Camera: layer " + std::to_string(layer) + " is outside 0-31", this);
    return;
  }
  if (shown) cullingMask |= std::uint32_t{1} << layer;
  else cullingMask &= ~(std::uint32_t{1} << layer);
}

Rect Camera::PixelRectOnTarget() const {
  float w = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Graphics::screenWidth());
  float h = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Graphics::screenHeight());
  // Clamping the edges rather than the size crops a rect that hangs over the target: x 0.5 with
  // width 1 on an 800 pixel target becomes 400 to 800.
  Rect r = Rect::MinMaxRect(std::clamp(rect.xMin(), 0.0f, 1.0f), std::clamp(rect.yMin(), 0.0f, 1.0f),
                            std::clamp(rect.xMax(), 0.0f, 1.0f), std::clamp(rect.yMax(), 0.0f, 1.0f));
  return {r.x * w, r.y * h, r.width * w, r.height * h};
}

// At least 1, even when the clamped rect is empty.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(PixelRectOnTarget().width))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(PixelRectOnTarget().height))); }
float Camera::aspect() const {
  Rect r = PixelRectOnTarget();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

// With scale left out, camera-space depth stays in world units and can be compared with the clip
// planes even on a scaled object.
Matrix4x4 Camera::worldToCameraMatrix() const {
  // The camera's placement without scale, inverted.
  return Matrix4x4::TRS(object().position(), object().rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    // orthographicSize is half the visible height: size 5 at aspect 2 shows 20 by 10 units.
    float h = orthographicSize, w = orthographicSize * aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 c = worldToCameraMatrix().MultiplyPoint3x4(world);
  if (orthographic) {
    float h = orthographicSize, w = orthographicSize * aspect();
    return {(c.x / w + 1) / 2, (c.y / h + 1) / 2, c.z};
  }
  // t is half the view height at depth 1. With a 90 degree field of view t is 1, so a camera-space
  // point at y 5, z 10 lands at viewport y 0.75.
  float t = std::tan(fieldOfView * Mathf::Deg2Rad / 2);
  // Keeps the division finite for a point in the camera's plane. The returned z is the unmodified
  // depth; when it is negative the point is behind the camera and x and y come out mirrored, so
  // check its sign before using them.
  float z = std::abs(c.z) < 1e-12f ? 1e-12f : c.z;
  return {(c.x / (z * t * aspect()) + 1) / 2, (c.y / (z * t) + 1) / 2, c.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = WorldToViewportPoint(world);
  Rect r = PixelRectOnTarget();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

// Inverts the projection step of WorldToViewportPoint. v.z must be the depth: in perspective x and
// y scale with it, so depth 0 collapses every viewport point onto the camera.
Vector3 Camera::ViewportToCamera(Vector3 v) const {
  float x = 2 * v.x - 1, y = 2 * v.y - 1;
  if (orthographic) return {x * orthographicSize * aspect(), y * orthographicSize, v.z};
  float t = std::tan(fieldOfView * Mathf::Deg2Rad / 2);
  return {x * t * aspect() * v.z, y * t * v.z, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  return worldToCameraMatrix().inverse().MultiplyPoint3x4(ViewportToCamera(viewport));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  Rect r = PixelRectOnTarget();
  // An empty rect gives 0 instead of dividing by zero; z passes through as the depth.
  return {r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  Matrix4x4 to_world = worldToCameraMatrix().inverse();
  // viewport.z is ignored, as the ray starts on the near plane.
  Vector3 near_point = ViewportToCamera({viewport.x, viewport.y, nearClipPlane});
  Vector3 origin = to_world.MultiplyPoint3x4(near_point);
  // In perspective the camera sits at the camera-space origin, so the near point is also the
  // direction through it, and Ray normalises it. This needs a nonzero nearClipPlane. Orthographic
  // rays all run parallel to the camera's forward.
  Vector3 direction = orthographic ? object().forward() : to_world.MultiplyVector(near_point);
  return Ray(origin, direction);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

std::array<Vector3, 4> Camera::CalculateFrustumCorners(Rect viewport, float z) const {
  // Corners stay in camera space, in the order lower left, upper left, upper right, lower right.
  return {ViewportToCamera({viewport.xMin(), viewport.yMin(), z}), ViewportToCamera({viewport.xMin(), viewport.yMax(), z}),
          ViewportToCamera({viewport.xMax(), viewport.yMax(), z}), ViewportToCamera({viewport.xMax(), viewport.yMin(), z})};
}

std::array<Vector3, 4> Camera::FrustumCornersWorld(float z) const {
  Matrix4x4 to_world = worldToCameraMatrix().inverse();
  auto corners = CalculateFrustumCorners({0, 0, 1, 1}, z);
  for (auto& c : corners) c = to_world.MultiplyPoint3x4(c);
  return corners;
}

}  // namespace engine
