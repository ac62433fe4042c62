// SpawnSystem: puts characters on the spawn point of their team slot and the
// ball on a kick-off point.
#include "simulation/match/spawn_system.h"

#include "platform/sim/transform.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"

namespace ts {
namespace {

SpawnLocation LocationOf(const sim::Frame& f, sim::EntityRef point) {
  SpawnLocation at;
  if (const auto* t = f.TryGet<sim::Transform2D>(point)) {
    at.position = t->position;
    at.rotation = t->rotation;
  }
  if (const auto* v = f.TryGet<sim::Transform2DVertical>(point)) at.height = v->position;
  return at;
}

// Writes the location onto whichever placement components the entity has.
void Place(sim::Frame& f, sim::EntityRef entity, const SpawnLocation& at) {
  if (auto* t = f.TryGet<sim::Transform2D>(entity)) {
    t->position = at.position;
    t->rotation = at.rotation;
  }
  if (auto* v = f.TryGet<sim::Transform2DVertical>(entity)) v->position = at.height;
}

void RaiseRespawned(sim::Frame& f, sim::EntityRef entity, const SpawnLocation& at) {
  events::OnEntityRespawned(f, entity, at.position, at.height, at.rotation);
}

}  // namespace

bool SpawnSystem::TryGetSpawnPoint(const sim::Frame& f, ESpawnPointType type, int32_t index, sim::EntityRef& point) {
  for (auto [e, spawn] : Reading(f).Filter<SpawnPoint>()) {
    if (spawn->type != type || spawn->index != index) continue;
    point = e;
    return true;
  }
  return false;
}

SpawnLocation SpawnSystem::GetSpawnLocationOrDefault(const sim::Frame& f, ESpawnPointType type, int32_t index) {
  sim::EntityRef last = sim::EntityRef::None();
  for (auto [e, spawn] : Reading(f).Filter<SpawnPoint>())
    if (spawn->type == type && spawn->index == index) last = e;
  return last.IsValid() ? LocationOf(f, last) : SpawnLocation{};
}

void SpawnSystem::RespawnEntity(sim::Frame& f, sim::EntityRef entity, int32_t spawnPointIndex) {
  if (!f.Exists(entity)) return;  // a match without a ball resets none
  ESpawnPointType type = ESpawnPointType::Character;
  if (const Character* character = f.TryGet<Character>(entity)) {
    const sim::EntityRef ball = character->Ball;
    if (f.Exists(ball)) signals::OnBallChangeOwner(f, ball, entity, sim::EntityRef::None());
    signals::SwitchCharacterState(f, entity, ECharacterState::SeekBall);
  } else if (const Ball* ball = f.TryGet<Ball>(entity)) {
    const sim::EntityRef holder = ball->playerHeld;
    if (f.Exists(holder)) signals::OnBallChangeOwner(f, entity, holder, sim::EntityRef::None());
    type = ESpawnPointType::Ball;
  }
  if (Velocity* velocity = f.TryGet<Velocity>(entity)) velocity->velocity = {};

  sim::EntityRef point;
  const SpawnLocation at = TryGetSpawnPoint(f, type, spawnPointIndex, point) ? LocationOf(f, point) : SpawnLocation{};
  Place(f, entity, at);
  signals::OnEntityRespawned(f, entity);
  RaiseRespawned(f, entity, at);
}

void SpawnSystem::RespawnAllPlayers(sim::Frame& f) {
  for (auto [e, character, transform, vertical, velocity] :
       f.Filter<Character, sim::Transform2D, sim::Transform2DVertical, Velocity>()) {
    const TeamLink* link = f.TryGet<TeamLink>(e);
    const int32_t index = link != nullptr ? link->index + link->team * 3 : -1;
    const SpawnLocation at = GetSpawnLocationOrDefault(f, ESpawnPointType::Character, index);
    transform->position = at.position;
    transform->rotation = at.rotation;
    vertical->position = at.height;
    velocity->velocity = {};

    signals::OnEntityRespawned(f, e);
    signals::SwitchCharacterState(f, e, ECharacterState::SeekBall);
    // Read after the handlers above, which may already have released it.
    if (const Character* c = f.TryGet<Character>(e); c != nullptr && f.Exists(c->Ball))
      signals::OnBallChangeOwner(f, c->Ball, e, sim::EntityRef::None());
    RaiseRespawned(f, e, at);
  }
}

void SpawnSystem::RespawnBall(sim::Frame&) {}

}  // namespace ts
