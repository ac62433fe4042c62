// The actions that place a bot without the ball: between the ball and its
// own goal, around the ball carrier, and back to kick-off after a goal.
//   {"$type": "DefendAction", "PredictiveWeight": 0.5, "DefendRadius": 3}
//   {"$type": "SupportAction", "RadiusInner": 6, "RadiusOuter": 12}
//   {"$type": "PostGoalAction"}
#pragma once

#include "simulation/bots/node_params.h"

namespace ts::bot_nodes {

// Targets the point a fraction p of the way from the ball's predicted point
// (ball + velocity x PredictiveWeight) to the defensive point (-DefendXPosition
// x AttackDirection, 0), p = Protective clamped to [0, MaxDefenseWeight].
// A point is taken only when both mates stand at least DefendRadius from it;
// otherwise the bot marks the enemies that do not hold the ball (the first
// MaxDefenseWeight, the second p of the way to the defensive point), and
// with no enemy holding the ball it falls back to (0, 0).
class DefendAction : public GameAction {
 public:
  sim::FP PredictiveWeight;
  sim::FP DefendXPosition = sim::FP::FromInt(40);
  sim::FP MaxDefenseWeight = sim::FP::FromRaw(49152);  // 0.75
  sim::FP DefendRadius;

  void VisitFields(sim::FieldVisitor& v) override;
  void Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;

  // Both mates stand at least DefendRadius from the position.
  bool IsTargetPositionAvailable(const AIContext& c, sim::FPVector2 position) const;
};

// Offers a pass or cover around the anchor: the ball's last holder, or where
// a free ball will be in one second. Draws a radius in [RadiusInner,
// RadiusOuter) on every update. The rearmost bot of its side stands between
// the anchor and its own goal, RadiusInner + RadiusOuter x Protective from
// the anchor; the others draw an angle (radians) between the anchor's
// directions towards the goals, bent back by Protective and forward by
// Aggression, and stand at the radius on their own side of the anchor,
// within y +-15 when possible. The target stays within x +-37, y +-15.
class SupportAction : public GameAction {
 public:
  sim::FP RadiusInner;
  sim::FP RadiusOuter;

  void VisitFields(sim::FieldVisitor& v) override;
  void Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// After a goal: targets the bot's kick-off spawn point (character point slot
// + 3 x team), moved by c in [-10, 20) along the attack and d in [-10, 10)
// along y, drawn in that order. Without such a point nothing is drawn and
// the target stays.
class PostGoalAction : public GameAction {
 public:
  void Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

}  // namespace ts::bot_nodes
