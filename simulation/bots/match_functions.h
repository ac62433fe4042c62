// Function nodes giving the graphs match quantities: personality ranges, the
// ball, distances and positions. Typed parameters (Position, Entity,
// BallEntity) have no defaults: the graph must set them.
//   {"$type": "RangeFromPersonality", "PersonalityID": "Protective", "MinValue": -0.5, "MaxValue": 0.5}
//   {"$type": "GetDistance", "Position": {"source": "Blackboard", "key": "Target"}}
//   {"$type": "QueryTeamEntityPosition", "Mask": "Enemy", "Query": "Closest"}
#pragma once

#include "simulation/bots/node_params.h"
#include "simulation/bots/selectors.h"

namespace ts::bot_nodes {

// lerp(MinValue, MaxValue, the bot's value of slot PersonalityID), the value
// clamped to [0, 1].
class RangeFromPersonality : public GameFunction<sim::FP> {
 public:
  EPersonalityID PersonalityID = EPersonalityID::Accuracy;
  sim::FP MinValue;
  sim::FP MaxValue;

  void VisitFields(sim::FieldVisitor& v) override;
  sim::FP Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// The match ball.
class GetBallEntity : public GameFunction<sim::EntityRef> {
 public:
  sim::EntityRef Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// The Timer of that ball's Ball component; 0 without one.
class GetBallTimer : public GameFunction<sim::FP> {
 public:
  RequiredParam<sim::EntityRef> BallEntity;

  void VisitFields(sim::FieldVisitor& v) override;
  sim::FP Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// BotFunctions::GetDistanceToBall: the bot's, mate A's or mate B's distance
// to the ball.
class GetDistanceToBall : public GameFunction<sim::FP> {
 public:
  ETeamMate TeamMate = ETeamMate::Self;

  void VisitFields(sim::FieldVisitor& v) override;
  sim::FP Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// From the bot to its character's pass target; the largest usable value
// (raw 2147483647) when the bot has no Character or no target, or either
// has no position.
class GetDistanceToTarget : public GameFunction<sim::FP> {
 public:
  sim::FP Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// From the bot to Position.
class GetDistance : public GameFunction<sim::FP> {
 public:
  RequiredParam<sim::FPVector2> Position;

  void VisitFields(sim::FieldVisitor& v) override;
  sim::FP Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// The position of Entity; (0, 0) when it does not exist or has no position.
class GetEntityPosition : public GameFunction<sim::FPVector2> {
 public:
  RequiredParam<sim::EntityRef> Entity;

  void VisitFields(sim::FieldVisitor& v) override;
  sim::FPVector2 Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// The tactical position of mate B (B), of mate A (A), or of the bot.
class GetForwardPosition : public GameFunction<sim::FP> {
 public:
  ETeamMate TeamMate = ETeamMate::Self;

  void VisitFields(sim::FieldVisitor& v) override;
  sim::FP Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// A position among the other characters (every entity with a Character, a
// TeamLink and a position, but the bot), in entity order: of the bot's side
// (Friendly), of the other side (Enemy) or all (Everyone). Closest and
// Farthest give the nearest or farthest one's position, the first visited
// winning a tie; Average the mean of their positions. (0, 0) without any.
class QueryTeamEntityPosition : public GameFunction<sim::FPVector2> {
 public:
  ETeamEntityMask Mask = ETeamEntityMask::Everyone;
  EDistanceQuery Query = EDistanceQuery::Closest;

  void VisitFields(sim::FieldVisitor& v) override;
  sim::FPVector2 Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

}  // namespace ts::bot_nodes
