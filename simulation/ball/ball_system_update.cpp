// BallSystem: the ball's tick, its look, and its parking after a goal.

#include "platform/sim/tick_context.h"
#include "platform/sim/transform.h"
#include "simulation/ball/ball_behaviour.h"
#include "simulation/ball/ball_system.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/wire/runtime_player.h"

namespace ts {

void BallSystem::Update(sim::Frame& f) {
  for (auto [e, ball, transform, vertical, velocity] :
       f.Filter<Ball, sim::Transform2D, sim::Transform2DVertical, Velocity>()) {
    BallFilter b{e, ball, transform, vertical, velocity};
    RequireAsset<BallBehaviour>(f, ball->Behaviour, "BallSystem", "the ball's BallBehaviour").Update(f, b);
  }
}

void BallSystem::RandomizeBallModel(sim::Frame& f) {
  const BallManager* manager = f.TryGetSingleton<BallManager>();
  Ball* ball = manager != nullptr ? f.TryGet<Ball>(manager->ballEntity) : nullptr;
  if (ball == nullptr) return;
  // The ball indices of the records present, in slot order.
  int32_t indices[sim::kMaxPlayers] = {};
  int32_t count = 0;
  const int32_t slots = sim::PlayerCount(f);
  for (int32_t slot = 0; slot < slots && slot < sim::kMaxPlayers; ++slot) {
    if (f.PlayerRecord(slot).empty()) continue;
    const WireResult<RuntimePlayer> record = RuntimePlayer::FromByteArray(f.PlayerRecord(slot));
    if (record.ok()) indices[count++] = record.value.ballIndex;
  }
  int32_t model = 0;
  if (count > 0) model = indices[f.Random().Next(0, count)];
  // The views check the upper bound against their models; below 0 there is none.
  if (model < 0) model = 0;
  ball->modelIndex = model;
  events::OnBallModelIndexChanged(f, manager->ballEntity, model);
}

void BallSystem::OnGoal(sim::Frame& f, sim::EntityRef, sim::EntityRef scored, sim::EntityRef) {
  if (!f.Has<Ball>(scored)) return;
  signals::BallEnterState(f, scored, EBallState::Inactive);
  RandomizeBallModel(f);
}

void BallSystem::OnGameStateChanged(sim::Frame& f, EGameState, EGameState newState) {
  if (newState == EGameState::MatchStarting) RandomizeBallModel(f);
}

}  // namespace ts
