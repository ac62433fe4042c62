#pragma once

#include "platform/sim/frame.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/system.h"
#include "platform/sim/transform.h"
#include "simulation/events/system_handlers.h"
#include "simulation/events/system_kind.h"

namespace ts {

// Once per tick for the ball.
class BallSystem : public sim::System, public BallSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  BallSystem() : System("BallSystem") {}

  // Once, at the match set-up: the ball from the PrototypeConfig's ball
  // prototype, Inactive. A match whose settings name no PrototypeConfig has
  // no ball.
  static void CreateBall(sim::Frame& f);
  // Back to ball spawn point 0, Inactive.
  static void ResetBall(sim::Frame& f);
  static void SetBallState(sim::Frame& f, EBallState state);
  static BallManager& GetBallManager(sim::Frame& f);
  static const BallManager& GetBallManager(const sim::Frame& f);
  // The ball's look, drawn from the equipped balls of the players present:
  // one draw among the records of slots 0 to the match's player count - 1,
  // none (model 0) without any; a negative index is stored as 0. Then
  // EventOnBallModelIndexChanged.
  static void RandomizeBallModel(sim::Frame& f);

  // Every whole ball through the BallBehaviour it names; a ball naming none
  // stops the session (SimError).
  void Update(sim::Frame& f) override;
  // A ball that went in is parked, and its look redrawn. Goal detection only
  // reports goals that count, so the match state is not consulted here.
  void OnGoal(sim::Frame& f, sim::EntityRef goal, sim::EntityRef scored, sim::EntityRef scorer) override;
  // The look is drawn when the match starts.
  void OnGameStateChanged(sim::Frame& f, EGameState oldState, EGameState newState) override;
};

}  // namespace ts
