// The simulation's placement as the views see it, under the handedness rule
// of platform/engine/math.h: a position (x, y) at height h shows at (x, h, y),
// and a facing of r radians is the yaw -r in degrees. Fixed point becomes
// float as raw / 65536.
#pragma once

#include "platform/engine/quaternion.h"
#include "platform/engine/vector.h"
#include "platform/sim/entity.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/frame.h"

namespace view {

struct Pose {
  engine::Vector3 position;
  engine::Quaternion rotation = engine::Quaternion::identity();
};

// What error correction adds to a pose: shown = (offset + position, rotation x pose's rotation).
struct Correction {
  engine::Vector3 offset;
  engine::Quaternion rotation = engine::Quaternion::identity();
};

inline float ToFloat(sim::FP v) { return static_cast<float>(v.raw) / 65536.0f; }

engine::Vector3 ToViewPosition(sim::FPVector2 position, sim::FP height);
engine::Quaternion ToViewRotation(sim::FP radians);

// The entity's pose on the frame: its Transform2D (origin without) at the
// height of its Transform2DVertical (0 without).
Pose PoseOf(const sim::Frame& frame, sim::EntityRef entity);

// From a to b by t: positions linearly, rotations by the shorter arc.
Pose Interpolate(const Pose& a, const Pose& b, float t);

}  // namespace view
