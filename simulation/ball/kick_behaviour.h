// One kind of kick (ground, aerial, lob), named by the Kick component and by
// a character's Groundkick, Aerialkick and Lobkick. The charge curve turns
// the charged strength into Kick.Strength; at that strength the velocity
// curve gives the share of MaxVelocity (above 1 is a perfect kick) and the
// height curve the share of MaxHeight, the ball's upward speed. No code
// defaults: every value is authored.
#pragma once

#include "platform/sim/asset.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_curve.h"

namespace ts {

class KickBehaviour final : public sim::Asset {
 public:
  sim::FPCurve KickVelocityCurve;
  sim::FPCurve KickHeightCurve;
  sim::FPCurve KickChargeCurve;
  sim::FP KickChargeMultiplier;
  sim::FP MaxVelocity;  // units per second
  sim::FP MaxHeight;    // upward speed, units per second

  void VisitFields(sim::FieldVisitor& v) override;
};

}  // namespace ts
