// Facings: an entity faces where its 2D transform's rotation points, the
// signed angle from +x in radians. Rotations are never wrapped: a turn may
// carry them past +-pi, and every reader goes through sine and cosine.
#pragma once

#include "platform/sim/fp_vector.h"
#include "platform/sim/transform.h"

namespace ts {

// Turns the transform to face `direction`. The zero vector has no direction,
// so it leaves the rotation as it was.
inline void FaceDirection(sim::Transform2D& transform, sim::FPVector2 direction) {
  if (direction == sim::FPVector2::Zero()) return;
  transform.rotation = sim::SignedAngleFromX(direction);
}

// The unit vector the transform faces.
inline sim::FPVector2 FacingOf(const sim::Transform2D& transform) { return sim::FromAngle(transform.rotation); }

}  // namespace ts
