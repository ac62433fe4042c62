/*
 * Holds what ball code shares whatever the concrete behaviour is: the component view of a ball,
 * the per-tick dispatch on its state, the reset for a new holder and the errors for missing
 * assets.
 */
#include "simulation/ball/ball_behaviour.h"

#include <string>

#include "platform/sim/sim_error.h"
#include "simulation/match/game_system.h"

namespace ts {

// `out` is overwritten even on failure and may then hold null pointers, so use it only after a
// true result.
bool BallFilter::TryBuild(sim::Frame& f, sim::EntityRef e, BallFilter& out) {
  out = BallFilter{e, f.TryGet<Ball>(e), f.TryGet<sim::Transform2D>(e), f.TryGet<sim::Transform2DVertical>(e),
                   f.TryGet<Velocity>(e)};
  return out.ball != nullptr && out.transform != nullptr && out.vertical != nullptr && out.velocity != nullptr;
}

void BallBehaviour::Update(sim::Frame& f, BallFilter& b) const {
  CheckStateTransitions(f, b);
  switch (b.ball->CurrentState) {
    case EBallState::Idle:
      UpdateIdleState(f, b);
      break;
    case EBallState::Held:
      UpdateHeldState(f, b);
      break;
    case EBallState::Kick:
      UpdateKickState(f, b);
      break;
    case EBallState::Inactive:
      UpdateInactiveState(f, b);
      break;
  }
}

void ResetBallForNewHolder(Ball& ball, Velocity* velocity) {
  if (velocity != nullptr) velocity->velocity = {};
  ball.IsCorrectionActive = true;
  ball.playerTarget = sim::EntityRef::None();
  ball.Timer = {};
  ball.kickForce = {};
  ball.KickCharge = {};
  ball.BouncedAgainstGround = false;
  // If A held the ball last and B takes it, this stores A, because lastPlayerHeld still names A
  // until the held update writes B. The reset must therefore run before that update.
  ball.prevPlayerHeld = ball.lastPlayerHeld;
  ball.ShotOnGoal = false;
}

const sim::AssetDB& MatchAssets(const sim::Frame& f, const char* who) {
  const MatchSetup* match = GameSystem::GetMatchSetup(f);
  if (match == nullptr) throw sim::SimError(std::string(who) + ": the frame belongs to no match with assets");
  return *match->assets;
}

void ThrowMissingAsset(const char* who, const char* what, sim::AssetRef ref) {
  throw sim::SimError(std::string(who) + ": " + what + " (asset " + std::to_string(ref.id) + ") is missing");
}

}  // namespace ts
