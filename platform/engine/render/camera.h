// Camera: draws the renderers of the layers in its culling mask into its
// target (a render texture, or the screen's scene target) within its
// viewport rect. Cameras draw lowest depth first.
//
// Camera space is left-handed: +x right, +y up, +z ahead. Screen points are
// pixels from the bottom-left of the camera's target, with z the distance
// along the camera's forward (negative behind it); viewport points are the
// same in 0..1.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/matrix4x4.h"
#include "platform/engine/ray.h"
#include "platform/engine/rect.h"
#include "platform/engine/vector.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60;  // vertical, degrees
  float orthographicSize = 5;  // half the view's height
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Rect rect{0, 0, 1, 1};  // viewport, in parts of the target
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  std::uint32_t cullingMask = 0xffffffffu;
  float depth = 0;
  std::shared_ptr<RenderTexture> targetTexture;
  bool isMain = false;  // a main camera: Camera::main is the first enabled one

  // The first enabled main camera, in creation order; nullptr when none.
  static Camera* main();
  // Enabled cameras by depth (ties in creation order).
  static std::vector<Camera*> allCameras();

  // A layer number outside 0-31 is refused with a warning.
  bool DrawsLayer(int layer) const;
  void ShowLayer(int layer, bool shown);

  // The target's pixels the camera covers (the screen's drawable size for no target).
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  // z: distance along the forward.
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  // From the near plane through the point.
  Ray ViewportPointToRay(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;
  // The corners of the part `viewport` of the view at distance z, in camera
  // space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> CalculateFrustumCorners(Rect viewport, float z) const;
  // The same corners of the whole view in world space.
  std::array<Vector3, 4> FrustumCornersWorld(float z) const;

 private:
  // Camera space from a viewport point (z the distance).
  Vector3 ViewportToCamera(Vector3 viewport) const;
  Rect PixelRectOnTarget() const;
};

}  // namespace engine
