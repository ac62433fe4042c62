// Ray: an origin and a unit direction.
#pragma once

#include "platform/engine/vector.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward();

  Ray() = default;
  // The direction is normalised (a zero one stays zero).
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
