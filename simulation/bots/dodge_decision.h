// ShouldIDodge: whether to dodge an incoming tackle.
//   {"$type": "ShouldIDodge", "TackleDistance": 9, "RandomChanceMin": 25, "RandomChanceMax": 100,
//    "MinimumTime": 0.5, "DoItAnywayChance": 3}
// TackleDistance is a SQUARED distance (9 reaches 3 units), unlike the
// linear TackleDistance of AttackBallAction.
//
// On every evaluation, first a roll in [0, 100) is drawn. Then, with dmin
// the smallest squared distance from the bot to an enemy of the context that
// exists and has a position, and only when dmin < TackleDistance, a second
// number r in [0, 1) is drawn, and flag = r x 100 < lerp(RandomChanceMin,
// RandomChanceMax, 1 - dmin / TackleDistance) (a percentage that grows as the
// enemy comes closer). True once the state time reaches MinimumTime, when
// roll <= DoItAnywayChance or flag. With the defaults a bot dodges in 4
// evaluations out of 100 even with no enemy near.
#pragma once

#include "simulation/bots/node_params.h"

namespace ts::bot_nodes {

class ShouldIDodge : public GameDecision {
 public:
  // A squared distance (9 reaches 3 units), unlike AttackBallAction.TackleDistance.
  sim::FP TackleDistance = sim::fp::Zero;
  sim::FP RandomChanceMin = sim::FP::FromInt(25);
  sim::FP RandomChanceMax = sim::FP::FromInt(100);
  sim::FP MinimumTime = sim::fp::Half;
  int32_t DoItAnywayChance = 3;

  void VisitFields(sim::FieldVisitor& v) override;
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

}  // namespace ts::bot_nodes
