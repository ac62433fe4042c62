// The small authored assets that backboards, goals, kicks and maps name.
// None has code defaults: every value is authored.
#pragma once

#include <string>

#include "platform/sim/asset.h"
#include "platform/sim/asset_registry.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_curve.h"

namespace ts {

// Named by the Backboard component: how a board returns the ball.
class BackboardBehaviour final : public sim::Asset {
 public:
  sim::FP BackboardBouncinessX;  // factor on the ball's speed along the board's normal
  sim::FP BackboardBouncinessY;  // added to the ball's vertical velocity

  void VisitFields(sim::FieldVisitor& v) override;
};

// Named by the Goal component. Authored and kept; the match reads none of it.
class GoalBehaviour final : public sim::Asset {
 public:
  sim::FP Height;
  sim::FP BackboardBouncinessX;
  sim::FP BackboardBouncinessY;

  void VisitFields(sim::FieldVisitor& v) override;
};

// One kind of kick (ground, aerial, lob), named by the Kick component and by
// a character's Groundkick, Aerialkick and Lobkick. The charge curve turns
// the charged strength into Kick.Strength; at that strength the velocity
// curve gives the share of MaxVelocity (above 1 is a perfect kick) and the
// height curve the share of MaxHeight, the ball's upward speed.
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

// Descriptive: the match reads none of it.
class MapConfig final : public sim::Asset {
 public:
  std::string displayName;

  void VisitFields(sim::FieldVisitor& v) override;
};

// Registers ASBall and the assets above.
void RegisterBallAssets(sim::AssetRegistry& registry);

}  // namespace ts
