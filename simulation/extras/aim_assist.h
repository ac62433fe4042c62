// The aim assist of a thrown thing (the brick, the hook) when its thrower
// gives no direction: the rival character within the throw's length that is
// nearest to the thrower's facing, at most `maxAngleDegrees` off it, and the
// angle that leads it by where it is heading.
#pragma once

#include "platform/sim/asset_db.h"
#include "platform/sim/entity.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/frame.h"

namespace ts {

struct AimAssist {
  sim::EntityRef target;
  sim::FP angle;  // the throw's signed angle from +x, led
};

// False when no candidate qualifies. Candidates are every Character with a
// 2D transform, in entity order, other than the thrower and its team-mates;
// one at exactly `length` counts; on equal angles the first stays. The lead
// reads the target's VelocityAverage and its own character tuning.
bool FindAimAssist(sim::Frame& f, const sim::AssetDB& assets, sim::EntityRef thrower, sim::FP length,
                   sim::FP maxAngleDegrees, AimAssist& out);

// Where to throw from `from` at the character `target` (with a 2D transform),
// ahead of its average velocity.
sim::FP LeadAngle(const sim::Frame& f, const sim::AssetDB& assets, sim::FPVector2 from, sim::EntityRef target);

}  // namespace ts
