// The actions of a bot going for the ball or carrying it.
//   {"$type": "AttackBallAction", "TackleTime": {"source": "Config", "key": "TackleTime"},
//    "PredictiveWeight": 0.3, "PredictiveWeightBallInNeutral": 0.5, "TackleDistance": 2}
//   {"$type": "DribbleAction", "goalStrength": 5, "dribbleStrength": 4, "enemyAvoidance": -2,
//    "wallStrength": 3, "pushFromCenterStrength": 0.5}
#pragma once

#include "simulation/bots/node_params.h"

namespace ts::bot_nodes {

// Goes for the ball and tackles it away. TackleDistance is a plain distance
// (ShouldIDodge's is squared). Bot.TackleReactionTimer counts the time the
// ball has been within TackleDistance (a drained bot starts it from 0).
//  - In the bot's goal area: the target is the ball itself; with more than 50
//    action points the bot sprints when an enemy is within reach; it tackles
//    a ball on the ground once the timer passes 0.25 s, never one in the air.
//  - Otherwise a fresh bot aims at the ball's predicted point (ball + velocity
//    x PredictiveWeight when the ball is held, x PredictiveWeightBallInNeutral
//    when free) and tackles once 2 x timer passes the configuration value
//    that TackleTime names, unless a team mate of the bot last held the ball.
//  - A drained bot facing a holder places itself TackleDistance in front of
//    the ball on its own goal's side, sprinting with more than 50 points;
//    facing a free ball it goes for the predicted point.
// TackleTime must name a configuration key ({"source": "Config", "key": ...});
// the loader refuses any other source and a default: a missing key reads 0.
class AttackBallAction : public GameAction {
 public:
  RequiredParam<sim::FP> TackleTime;
  sim::FP PredictiveWeight;
  sim::FP PredictiveWeightBallInNeutral;
  sim::FP TackleDistance;

  void VisitFields(sim::FieldVisitor& v) override;
  void Validate(sim::AssetValidation& check) const override;
  void Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// Carries the ball towards the enemy goal as a sum of steering pushes into
// Bot.TargetLocation: towards a goal point whose y is redrawn in [-3, 3)
// every update (goalStrength); round every enemy character, sideways along
// the goal direction turned by 135 degrees, harder the closer and the more
// in front the enemy is (dribbleStrength), and along the line to it
// (enemyAvoidance, which points towards the enemy: author it negative to
// steer away); away from both side lines y = +-20 (wallStrength); and along
// y by -(mate A's y + pushFromCenterStrength x mate B's y). Also counts
// Bot.ShouldPassTimer while the character has a pass target.
class DribbleAction : public GameAction {
 public:
  sim::FP goalStrength;
  sim::FP dribbleStrength;
  sim::FP enemyAvoidance;
  sim::FP wallStrength;
  sim::FP pushFromCenterStrength;

  void VisitFields(sim::FieldVisitor& v) override;
  void Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

}  // namespace ts::bot_nodes
