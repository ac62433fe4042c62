// BallSystem: the match ball's creation, reset and state changes from the
// match flow.
#include "simulation/ball/ball_system.h"

#include <string>

#include "platform/sim/entity_prototype.h"
#include "platform/sim/sim_error.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/map/prototype_config.h"
#include "simulation/match/game_system.h"

namespace ts {

// The BallManager singleton must exist before this call, since the new ball's reference is stored
// there. A missing config or a prototype without a Ball throws before the manager is touched.
void BallSystem::CreateBall(sim::Frame& f) {
  const MatchSetup* match = GameSystem::GetMatchSetup(f);
  if (match == nullptr || match->config.prototypeConfig.IsEmpty()) return;  // a match without entities of its own
  const auto* prototypes = match->assets->FindAsset<PrototypeConfig>(match->config.prototypeConfig);
  if (prototypes == nullptr) throw sim::SimError("BallSystem: RuntimeConfig.prototypeConfig names no PrototypeConfig");
  const sim::EntityRef ball = sim::CreateEntity(f, *match->assets, prototypes->ballPrototype);
  if (!f.Has<Ball>(ball))
    throw sim::SimError("BallSystem: the ball prototype of '" + prototypes->Path() + "' makes no Ball");
  // Stored before the signals go out, so a handler that asks the manager for the ball already
  // finds this one.
  GetBallManager(f).ballEntity = ball;
  signals::BallEnterState(f, ball, EBallState::Inactive);
  signals::OnBallEntitySetup(f, ball);
  events::OnBallEntitySetup(f, ball);
}

// Both steps are left to signal handlers: the respawn at index 0 comes first, then the entry into
// Inactive.
void BallSystem::ResetBall(sim::Frame& f) {
  const sim::EntityRef ball = GetBallManager(f).ballEntity;
  signals::RespawnEntity(f, ball, 0);
  signals::BallEnterState(f, ball, EBallState::Inactive);
}

// Goes through the signal instead of writing CurrentState here, so the handlers of a state entry
// run for this change too.
void BallSystem::SetBallState(sim::Frame& f, EBallState state) {
  signals::BallEnterState(f, GetBallManager(f).ballEntity, state);
}

BallManager& BallSystem::GetBallManager(sim::Frame& f) { return f.GetSingleton<BallManager>(); }
const BallManager& BallSystem::GetBallManager(const sim::Frame& f) { return Reading(f).GetSingleton<BallManager>(); }

}  // namespace ts
