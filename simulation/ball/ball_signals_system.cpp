// BallSignalsSystem: the ball's state changes and possession handovers.
#include "simulation/ball/ball_signals_system.h"

#include "simulation/ball/ball_behaviour.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"

namespace ts {
namespace {

// Drops the character's hold on the ball, if it is a live character holding it.
void LetGo(sim::Frame& f, sim::EntityRef character, sim::EntityRef ball) {
  if (!f.Exists(character)) return;
  if (Character* c = f.TryGet<Character>(character); c != nullptr && c->Ball == ball) c->Ball = sim::EntityRef::None();
}

}  // namespace

void BallSignalsSystem::BallEnterState(sim::Frame& f, sim::EntityRef entity, EBallState state) {
  Ball* ball = f.TryGet<Ball>(entity);
  if (ball == nullptr) return;
  RequireAsset<BallBehaviour>(f, ball->Behaviour, "BallSignalsSystem", "the ball's BallBehaviour")
      .EnterState(f, entity, *ball, state);
}

void BallSignalsSystem::OnBallChangeOwner(sim::Frame& f, sim::EntityRef ballEntity, sim::EntityRef oldOwner,
                                          sim::EntityRef newOwner) {
  if (!f.Exists(ballEntity)) return;
  Ball* ball = f.TryGet<Ball>(ballEntity);
  if (ball == nullptr) return;

  // A raiser may name a holder gone since, or another than the real one:
  // either way nobody is left holding the ball.
  if (oldOwner.IsValid()) {
    LetGo(f, oldOwner, ballEntity);
    LetGo(f, ball->playerHeld, ballEntity);
    ball->playerHeld = sim::EntityRef::None();
  }
  if (f.Exists(newOwner)) {
    if (ball->playerHeld != newOwner) LetGo(f, ball->playerHeld, ballEntity);
    ball->playerHeld = newOwner;
    if (Character* c = f.TryGet<Character>(newOwner)) c->Ball = ballEntity;
    ball->Timer = {};
    if (ball->CurrentState == EBallState::Held) {
      // A steal: the ball is Held already, so entering Held would do nothing;
      // the new holder still gets the ball as a take leaves it.
      ResetBallForNewHolder(*ball, f.TryGet<Velocity>(ballEntity));
    } else {
      signals::BallEnterState(f, ballEntity, EBallState::Held);
    }
  } else if (f.Exists(oldOwner)) {
    const Velocity* from = f.TryGet<Velocity>(oldOwner);
    if (Velocity* to = f.TryGet<Velocity>(ballEntity); to != nullptr && from != nullptr)
      to->setHorizontalVelocity(from->horizontalVelocity() * sim::FP::FromInt(2));
  }
  events::OnBallOwnerChanged(f, ballEntity, oldOwner, newOwner);
}

void BallSignalsSystem::OnPlayerEntityDestroyed(sim::Frame& f, sim::EntityRef entity, PlayerRef) {
  if (!entity.IsValid()) return;
  auto forget = [entity](sim::EntityRef& ref) {
    if (ref == entity) ref = sim::EntityRef::None();
  };
  for (auto [e, ball] : f.Filter<Ball>()) {
    forget(ball->playerHeld);
    forget(ball->lastPlayerHeld);
    forget(ball->prevPlayerHeld);
    forget(ball->playerTarget);
  }
}

}  // namespace ts
