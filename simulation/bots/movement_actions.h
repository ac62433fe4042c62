// The actions that turn where a bot wants to be into its move input.
//   {"$type": "MoveToTarget", "DistanceMin": 0.5, "DistanceMax": 3, "DistanceSprint": 12,
//    "TurnRate": 0.2, "DrainedMovementSpeed": 0.6}
//   {"$type": "KeepDistanceToTeamMates", "distMin": 2, "distMax": 6}
#pragma once

#include "simulation/bots/node_params.h"

namespace ts::bot_nodes {

// Steers towards Bot.TargetLocation, its x clamped to +-ClampXPosition. The
// speed grows from 0 at DistanceMin to 1 at DistanceMax (0 for equal
// bounds), is scaled by DrainedMovementSpeed while drained, and below 0.2
// becomes 0 so that a bot near its target stands still. The move direction
// turns from its current value towards the target by TurnRate (0.75 in the
// goal area). A fresh bot holds Dash exactly while the target is at least
// DistanceSprint away; a drained one leaves Dash alone.
class MoveToTarget : public GameAction {
 public:
  sim::FP DistanceMin;
  sim::FP DistanceMax;
  sim::FP DistanceSprint;
  sim::FP TurnRate;
  sim::FP DrainedMovementSpeed;
  sim::FP ClampXPosition = sim::FP::FromInt(40);

  void VisitFields(sim::FieldVisitor& v) override;
  void Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// Adds to the move direction a push away from each team mate: Teamsense x
// (1 at distMin or closer, 0 at distMax or farther), clamped to length 1.
// Equal bounds push nothing.
class KeepDistanceToTeamMates : public GameAction {
 public:
  sim::FP distMin;
  sim::FP distMax;

  void VisitFields(sim::FieldVisitor& v) override;
  void Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

}  // namespace ts::bot_nodes
