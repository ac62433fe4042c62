// The client's float mathematics, on GLM. One handedness rule holds for all of it:
//
// - The world is left-handed with y up: a camera looks along +z with +x to
//   its right and +y above.
// - A positive yaw (a turn about +y) turns +z toward +x; seen from above,
//   positive turns are clockwise. Vector3::SignedAngle(+x, +z, up) is -90.
// - Quaternion::Euler(x, y, z), in degrees, turns about z, then about x, then
//   about y; eulerAngles reads each angle back in [0, 360).
// - Models face their local +x.
// - A simulation position (x, y) at height h shows at (x, h, y), and a 2D
//   facing of r radians (counter-clockwise from +x in the simulation's plane)
//   is the view yaw -r in degrees; so yaw -r turns +x onto (cos r, 0, sin r),
//   and the signed angle about up from +x to that facing equals its yaw.
// - Views and projections come only from GLM's left-handed builders
//   (lookAtLH, perspectiveLH_NO), through Matrix4x4::LookAt and Perspective.
#pragma once

#include "platform/engine/color.h"
#include "platform/engine/mathf.h"
#include "platform/engine/matrix4x4.h"
#include "platform/engine/plane.h"
#include "platform/engine/quaternion.h"
#include "platform/engine/ray.h"
#include "platform/engine/rect.h"
#include "platform/engine/vector.h"
