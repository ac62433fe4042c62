/*
 * Carries each peel through flight, rest and slide, and settles what it touches. Update runs every
 * listed peel through UpdateBanana, which places it by Timer while the flight lasts and hands it
 * to Move afterwards, then looks for other peels at the new position. The trigger handler reads
 * the same Timer to tell a flying peel from a landed one.
 */
#include "simulation/extras/banana_system.h"

#include "platform/sim/physics_collider.h"
#include "platform/sim/transform.h"
#include "simulation/character/character_asset.h"
#include "simulation/extras/item_flight.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;

constexpr FP kStopSpeed = FP::FromRaw(16384);  // 0.25
constexpr FP kSlideKeep = FP::FromRaw(58950);  // per tick

}  // namespace

void BananaSystem::Move(sim::Frame& f, Banana& banana, sim::Transform2D& transform) {
  if (sim::Length(banana.Velocity) <= kStopSpeed) {
    banana.Velocity = {};
    return;
  }
  transform.position += banana.Velocity * f.DeltaTime();
  // Slowed after the step, so the full speed still counts for this tick. A push of 1.0 falls to
  // about 0.9, then 0.81, and passes below 0.25 after 14 moves.
  banana.Velocity = {banana.Velocity.x * kSlideKeep, banana.Velocity.y * kSlideKeep};
}

void BananaSystem::Update(sim::Frame& f) {
  // Listed first: a peel destroyed by another's update (or its own Lifetime)
  // still runs, on its own data, and so takes the other with it.
  peels_.clear();
  for (auto [e, banana, transform, vertical, collider] :
       f.Filter<Banana, sim::Transform2D, sim::Transform2DVertical, sim::PhysicsCollider2D>()) {
    (void)banana, (void)transform, (void)vertical, (void)collider;
    peels_.push_back(e);
  }
  for (sim::EntityRef e : peels_) UpdateBanana(f, e);
}

void BananaSystem::UpdateBanana(sim::Frame& f, sim::EntityRef e) {
  Banana& banana = f.Get<Banana>(e);
  sim::Transform2D& transform = f.Get<sim::Transform2D>(e);
  const sim::PhysicsCollider2D& collider = f.Get<sim::PhysicsCollider2D>(e);

  banana.Timer += f.DeltaTime();
  if (banana.Lifetime < banana.Timer) f.Destroy(e);
  const FPVector2 dir = TurfstormHelper::ToDirection(banana.Direction);
  sim::Hits2D hits;
  // Probes ahead of the peel before it moves, so a flight halts short of the wall.
  if (!items::CircleMeets(f, assets_, collider, transform.position + dir, "Arena", e, sim::TriggerFilter::Include,
                          hits)) {
    // The position is worked out anew from the start point, not added up: r = 0.5 with length 4
    // puts the peel 2 along dir.
    const FP r = items::FlightFraction(banana.Timer, banana.MovementDuration);
    if (r < sim::fp::One)
      transform.position = items::Lerp(banana.InitialPosition, banana.InitialPosition + dir * banana.length, r);
    else Move(f, banana, transform);
  } else {
    // A peel with no Velocity survives the wall and stays put, since Move does not shift it at
    // zero speed.
    if (sim::Length(banana.Velocity) > sim::fp::Zero) f.Destroy(e);
    Move(f, banana, transform);
  }
  items::CircleMeets(f, assets_, collider, transform.position, "Ability", e, sim::TriggerFilter::Only, hits);
  for (const sim::Hit2D& hit : hits)
    if (hit.entity != e && f.Has<Banana>(hit.entity)) f.Destroy(hit.entity);
}

void BananaSystem::OnTriggerEnter2D(sim::Frame& f, sim::TriggerInfo2D info) {
  const Banana* banana = f.TryGet<Banana>(info.entity);
  if (banana == nullptr) return;
  if (const Character* character = f.TryGet<Character>(info.other)) {
    const bool thrower = info.other == banana->Instigator;
    // The peel starts at the thrower's own position, so without this return it could trip them as
    // it leaves their hands.
    if (thrower && items::FlightFraction(banana->Timer, banana->MovementDuration) < sim::fp::One) return;
    const auto* tuning = assets_.FindAsset<ASCharacter>(character->Behaviour);
    items::Trip(f, info.other, tuning != nullptr ? tuning->TackleStunTime : FP{}, !thrower);
    f.Destroy(info.entity);
    return;
  }
  // A held ball is passed over, so that the ball in a carrier's hands does not use up the peel.
  if (const Ball* ball = f.TryGet<Ball>(info.other); ball != nullptr && ball->CurrentState != EBallState::Held)
    f.Destroy(info.entity);
}

}  // namespace ts
