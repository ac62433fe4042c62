// BallSignalsSystem: the ball's state changes and possession handovers.
#include "simulation/game_systems.h"

namespace ts {

// Stores the state only, until the ball's behaviour takes over its entries.
void BallSignalsSystem::BallEnterState(sim::Frame& f, sim::EntityRef entity, EBallState state) {
  if (Ball* ball = f.TryGet<Ball>(entity)) ball->CurrentState = state;
}

}  // namespace ts
