/*
 * Moves each brick by its Timer between two points fixed at the throw, and tests for a wall at the
 * new position in the same tick. The trigger handler reads that same Timer to size the stun, then
 * destroys the brick.
 */
#include "simulation/extras/brick_system.h"

#include "platform/sim/physics_collider.h"
#include "platform/sim/transform.h"
#include "simulation/character/character_asset.h"
#include "simulation/extras/item_flight.h"

namespace ts {

void BrickSystem::Update(sim::Frame& f) {
  for (auto [e, brick, transform, vertical, collider] :
       f.Filter<Brick, sim::Transform2D, sim::Transform2DVertical, sim::PhysicsCollider2D>()) {
    (void)vertical;
    brick->Timer += f.DeltaTime();
    const sim::FP t = items::FlightFraction(brick->Timer, brick->MovementDuration);
    transform->position = items::Lerp(brick->InitialPosition, brick->LastPosition, t);
    sim::Hits2D hits;
    const bool wall =
        items::CircleMeets(f, assets_, *collider, transform->position, "Arena", e, sim::TriggerFilter::Include, hits);
    if (t >= sim::fp::One || wall) f.Destroy(e);
  }
}

void BrickSystem::OnTriggerEnter2D(sim::Frame& f, sim::TriggerInfo2D info) {
  const Brick* brick = f.TryGet<Brick>(info.entity);
  if (brick == nullptr || info.other == brick->Instigator) return;
  const Character* character = f.TryGet<Character>(info.other);
  if (character == nullptr) return;
  const auto* tuning = assets_.FindAsset<ASCharacter>(character->Behaviour);
  const sim::FP stun =
      tuning != nullptr ? tuning->TackleStunTime * tuning->TackleStunTimeMultiplierNoBall : sim::fp::Zero;
  // The fraction flown is added to the stun time as it stands: with a stun of 1.5, a hit at half
  // the flight gives 2.
  items::Trip(f, info.other, items::FlightFraction(brick->Timer, brick->MovementDuration) + stun, true);
  f.Destroy(info.entity);
}

}  // namespace ts
