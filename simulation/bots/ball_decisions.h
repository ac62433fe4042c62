// Decisions on the ball and its holder, and on who is nearest it.
//   {"$type": "DoesTeamHaveBall", "Team": "Enemy"}
//   {"$type": "IsBallState", "State": "Inactive"}
//   {"$type": "PositioningToChaseBall", "BallIdleTime": 8}
// The holder is Ball.playerHeld; "the bot's side" is TurfstormHelper's
// same-team test, so a holder without a team is never on it.
#pragma once

#include "simulation/bots/node_params.h"
#include "simulation/bots/selectors.h"

namespace ts::bot_nodes {

// BotFunctions::DoesTeamHaveBall with Team.
class DoesTeamHaveBall : public GameDecision {
 public:
  ETeamComparison Team = ETeamComparison::Neither;

  void VisitFields(sim::FieldVisitor& v) override;
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// The same test on the ball's last holder (Ball.lastPlayerHeld), for
// Friendly and Enemy only: Neither and Both are always false.
class WasLastTeamHoldingBall : public GameDecision {
 public:
  ETeamComparison Team = ETeamComparison::Neither;

  void VisitFields(sim::FieldVisitor& v) override;
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// The ball is in State; false without a ball.
class IsBallState : public GameDecision {
 public:
  EBallState State = EBallState::Idle;

  void VisitFields(sim::FieldVisitor& v) override;
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// The ball's vertical position is above 0.
class IsBallInTheAir : public GameDecision {
 public:
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// The bot's character holds a ball (Character.Ball).
class DoIHaveTheBall : public GameDecision {
 public:
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// The bot's character has a pass target (Character.Target).
class DoIHaveATarget : public GameDecision {
 public:
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// The pass target is played by a human (it has a PlayerLink).
class DoIHaveAPlayerTarget : public GameDecision {
 public:
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

class AmIClosestToTheBall : public GameDecision {
 public:
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

class IsTheBallBehindOurTeam : public GameDecision {
 public:
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// Time to chase a ball that the bot's side does not hold: when the bot is
// closest and has spent `wait` in its state (0.25 s in its own goal area,
// else its Inertia in seconds), or whenever the ball has lain idle longer
// than BallIdleTime.
class PositioningToChaseBall : public GameDecision {
 public:
  sim::FP BallIdleTime = sim::FP::FromInt(8);

  void VisitFields(sim::FieldVisitor& v) override;
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// Gives up a chase now and then: draws r in [0, 1) on every evaluation, and
// is true when the bot is not closest, r < its Protective value and the
// ball's Timer is below BallIdleTime.
class ShouldIStopChasingTheBall : public GameDecision {
 public:
  sim::FP BallIdleTime = sim::FP::FromInt(8);

  void VisitFields(sim::FieldVisitor& v) override;
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

}  // namespace ts::bot_nodes
