// The brick and the banana: both thrown when the button comes up.

#include "platform/sim/transform.h"
#include "simulation/state/components.h"
#include "simulation/extras/ability_kinds.h"
#include "simulation/extras/ability_system.h"
#include "simulation/extras/aim_assist.h"

namespace ts {

using sim::FP;
using sim::FPVector2;

namespace {

// A thrown item starts in the thrower's hands, not where its prototype
// stands, so that nothing meets it anywhere else before its first move.
void PlaceAtThrower(sim::Frame& f, sim::EntityRef item, const sim::Transform2D& thrower, FP direction) {
  if (auto* at = f.TryGet<sim::Transform2D>(item)) *at = {thrower.position, direction};
}

}  // namespace

void AbilityBehaviourBrick::VisitFields(sim::FieldVisitor& v) {
  AbilityBehaviour::VisitFields(v);
  v.Field("brickPrototype", brickPrototype);
  v.Field("Baselength", Baselength);
  // The lower bound is one raw unit, the smallest positive FP, which rules out a flight time of
  // zero or less.
  v.Field("MovementDuration", MovementDuration, {.min = FP::FromRaw(1)});
  v.Field("StunTime", StunTime);
  v.Field("AimAssistMaxAngle", AimAssistMaxAngle);
}

// Update keeps no record of having thrown and would create another brick on each further call with
// the button up, so this condition must stay matched to the one Update throws on.
bool AbilityBehaviourBrick::ShouldDeactivate(sim::Frame&, AbilityData, FPVector2, sim::Button button) const {
  return !button.IsDown();
}

void AbilityBehaviourBrick::Update(sim::Frame& f, AbilityData& data, FPVector2 direction, sim::Button button) const {
  if (button.IsDown()) return;
  const sim::AssetDB& assets = AbilitySystem::Assets(f);
  // The brick is created before its fields are filled, and both component pointers are looked up
  // after that, so none is held across the creation of an entity.
  const sim::EntityRef brickEntity = sim::CreateEntity(f, assets, brickPrototype);
  Brick* brick = f.TryGet<Brick>(brickEntity);
  const auto* thrower = f.TryGet<sim::Transform2D>(data.instigator);
  if (brick == nullptr || thrower == nullptr) return;
  brick->Instigator = data.instigator;
  brick->length = Baselength;
  brick->MovementDuration = MovementDuration;
  // The player's own direction wins, then the assist, then the plain facing. The assist searches
  // no further than Baselength, so it does not pick a target beyond the end of the flight.
  if (direction != FPVector2::Zero()) {
    brick->Direction = sim::SignedAngleFromX(direction);
  } else if (AimAssist aim; FindAimAssist(f, assets, data.instigator, Baselength, AimAssistMaxAngle, aim)) {
    brick->Direction = aim.angle;
  } else {
    brick->Direction = thrower->rotation;
  }
  brick->InitialPosition = thrower->position;
  // The end point is fixed at the throw: from (2, 0) with angle 0 and length 5 the brick ends at
  // (7, 0), wherever the thrower goes meanwhile.
  brick->LastPosition = brick->InitialPosition + sim::FromAngle(brick->Direction) * brick->length;
  brick->Timer = sim::fp::Zero;
  PlaceAtThrower(f, brickEntity, *thrower, brick->Direction);
}

void AbilityBehaviourBanana::VisitFields(sim::FieldVisitor& v) {
  AbilityBehaviour::VisitFields(v);
  v.Field("bananaPrototype", bananaPrototype);
  v.Field("Baselength", Baselength);
  v.Field("MovementDuration", MovementDuration, {.min = FP::FromRaw(1)});
  v.Field("Lifetime", Lifetime);
}

bool AbilityBehaviourBanana::ShouldDeactivate(sim::Frame&, AbilityData, FPVector2, sim::Button button) const {
  return !button.IsDown();
}

// Works like the brick's throw but without aim assist, and stores no end point: BananaSystem
// derives it each tick from InitialPosition, Direction and length. With no direction given, a
// thrower at rotation 0 sends the peel off at Pi, towards -x.
void AbilityBehaviourBanana::Update(sim::Frame& f, AbilityData& data, FPVector2 direction, sim::Button button) const {
  if (button.IsDown()) return;
  const sim::EntityRef bananaEntity = sim::CreateEntity(f, AbilitySystem::Assets(f), bananaPrototype);
  Banana* banana = f.TryGet<Banana>(bananaEntity);
  const auto* thrower = f.TryGet<sim::Transform2D>(data.instigator);
  if (banana == nullptr || thrower == nullptr) return;
  banana->Instigator = data.instigator;
  banana->length = Baselength;
  banana->MovementDuration = MovementDuration;
  // Without aiming, the peel is dropped behind the thrower.
  banana->Direction =
      direction != FPVector2::Zero() ? sim::SignedAngleFromX(direction) : thrower->rotation + sim::fp::Pi;
  banana->Timer = sim::fp::Zero;
  banana->InitialPosition = thrower->position;
  // Counted on the same Timer as the flight, so the time in the air is included: a Lifetime of 5
  // with a MovementDuration of 1 leaves 4 on the ground.
  banana->Lifetime = Lifetime;
  PlaceAtThrower(f, bananaEntity, *thrower, banana->Direction);
}

}  // namespace ts
