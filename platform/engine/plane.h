// Plane: the points p with Dot(normal, p) + distance == 0; normal has length 1.
#pragma once

#include <cmath>

#include "platform/engine/ray.h"
#include "platform/engine/vector.h"

namespace engine {

struct Plane {
  Vector3 normal = Vector3::up();
  float distance = 0;

  Plane() = default;
  Plane(Vector3 normal_, float distance_) : normal(normal_.normalized()), distance(distance_) {}
  // Through `point`, facing `normal`.
  Plane(Vector3 normal_, Vector3 point) : normal(normal_.normalized()), distance(-Vector3::Dot(normal, point)) {}

  float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
  // True on the side the normal points to.
  bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0; }
  Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }

  // The distance along the ray to the plane in `enter`. False when the ray is
  // parallel (enter 0) or the plane lies behind its origin (enter negative).
  bool Raycast(const Ray& ray, float& enter) const {
    float along = Vector3::Dot(ray.direction, normal);
    float from = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(along) < 1e-6f) {
      enter = 0;
      return false;
    }
    enter = from / along;
    return enter > 0;
  }
};

}  // namespace engine
