// The wall jump, the adrenaline shot, the deployable and the punch, and the
// registration of every kind.
#include "simulation/extras/ability_kinds.h"

#include "platform/sim/physics_queries.h"
#include "platform/sim/transform.h"
#include "simulation/state/components.h"
#include "simulation/extras/ability_system.h"
#include "simulation/extras/deployable_system.h"
#include "simulation/extras/health_system.h"
#include "simulation/extras/modifier_system.h"
#include "simulation/state/facing.h"
#include "simulation/events/signals.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts {

using sim::FP;
using sim::FPVector2;

void AbilityBehaviourWallJump::VisitFields(sim::FieldVisitor& v) {
  // The base visits `duration` and `cooldown`; a kind that left this call out would not hand those
  // two to the visitor.
  AbilityBehaviour::VisitFields(v);
  v.Field("JumpInitialVelocity", JumpInitialVelocity);
  v.Field("JumpHeight", JumpHeight);
}

// ---- Adrenaline shot

void AbilityAdrenalineShot::VisitFields(sim::FieldVisitor& v) {
  AbilityBehaviour::VisitFields(v);
  v.Field("BuffDuration", BuffDuration);
  v.Field("SpeedIncrease", SpeedIncrease);
}

// The boost carries its own BuffDuration, separate from the slot's `duration`, which the base call
// loads into the timer. The two can therefore end at different times.
void AbilityAdrenalineShot::Activate(sim::Frame& f, AbilityData& data, FPVector2 direction, sim::Button button) const {
  AbilityBehaviour::Activate(f, data, direction, button);
  signals::AddModifier(f, data.instigator, EModifier::MovementSpeed, EModifierSource::Adrenaline,
                       ModifierSystem::CreateSource(SpeedIncrease, BuffDuration, EModifierStackBehaviour::Additive));
}

// ---- Deployable

void AbilityDeployable::VisitFields(sim::FieldVisitor& v) {
  AbilityBehaviour::VisitFields(v);
  v.Field("deployablePrototype", deployablePrototype);
  v.Field("spawnDistance", spawnDistance);
}

void AbilityDeployable::Activate(sim::Frame& f, AbilityData& data, FPVector2 direction, sim::Button button) const {
  AbilityBehaviour::Activate(f, data, direction, button);
  // Runs before the new entity is created, so the one about to be placed cannot be among those it
  // looks at.
  MakeRoomForDeployable(f, AbilitySystem::Assets(f));
  // The slot remembers the entity, because Update moves it while the button is held and Deactivate
  // switches its state.
  data.target = sim::CreateEntity(f, AbilitySystem::Assets(f), deployablePrototype);
  signals::ChangeDeployableState(f, data.target, EDeployableState::Deploying);
}

// Replaces the timer rule of the base: the slot stays active for as long as the button is held,
// and `duration` has no say in when it ends.
bool AbilityDeployable::ShouldDeactivate(sim::Frame&, AbilityData, FPVector2, sim::Button button) const {
  return !button.IsDown();
}

void AbilityDeployable::Update(sim::Frame& f, AbilityData& data, FPVector2 direction, sim::Button button) const {
  if (!button.IsDown()) return;
  const auto* user = f.TryGet<sim::Transform2D>(data.instigator);
  auto* placed = f.TryGet<sim::Transform2D>(data.target);
  if (user == nullptr || placed == nullptr) return;
  // The direction is normalized so that its length does not change how far away the deployable
  // sits. With the user at (2, 0), a direction of (0, 0.5) and a spawnDistance of 3, it is placed
  // at (2, 3). Without a direction it goes in front of the user.
  const FPVector2 aim = direction != FPVector2::Zero() ? sim::Normalized(direction) : FacingOf(*user);
  placed->position = user->position + aim * spawnDistance;
  placed->rotation = sim::SignedAngleFromX(aim);
}

// Letting go of the button is what puts the deployable into its Active state; until then it stays
// in Deploying and follows the aim.
void AbilityDeployable::Deactivate(sim::Frame& f, AbilityData& data, FPVector2 direction, sim::Button button) const {
  AbilityBehaviour::Deactivate(f, data, direction, button);
  signals::ChangeDeployableState(f, data.target, EDeployableState::Active);
}

// ---- Punch

void AbilityPunch::VisitFields(sim::FieldVisitor& v) {
  AbilityBehaviour::VisitFields(v);
  v.Field("maxPunchDistance", maxPunchDistance);
  v.Field("verticalPunchSize", verticalPunchSize);
  v.Field("maxPunchAngle", maxPunchAngle);
  v.Field("knockbackStrength", knockbackStrength);
  v.Field("knockbackDuration", knockbackDuration);
  v.Field("knockbackFriction", knockbackFriction);
  v.Field("damage", damage);
}

bool AbilityPunch::CanActivate(sim::Frame& f, AbilityData data, FPVector2 direction, sim::Button button) const {
  // A character whose Ball refers to an existing entity cannot punch. An instigator without a
  // Character is not held back by this.
  if (const Character* c = f.TryGet<Character>(data.instigator); c != nullptr && f.Exists(c->Ball)) return false;
  return AbilityBehaviour::CanActivate(f, data, direction, button);
}

void AbilityPunch::Activate(sim::Frame& f, AbilityData& data, FPVector2 direction, sim::Button button) const {
  // Comes before the checks and the query, so the slot is used up even when the punch hits nobody.
  AbilityBehaviour::Activate(f, data, direction, button);
  const auto* user = f.TryGet<sim::Transform2D>(data.instigator);
  const auto* vertical = f.TryGet<sim::Transform2DVertical>(data.instigator);
  if (user == nullptr || vertical == nullptr) return;
  sim::QueryOptions query;
  query.layers = AbilitySystem::Layer(f, "Player");
  query.span = sim::VerticalSpan::Of(vertical->height - verticalPunchSize / 2, verticalPunchSize);
  sim::Hits2D hits;
  sim::Physics2D::Of(f).OverlapShape(sim::Shape2D::Circle(maxPunchDistance), user->position, user->rotation, query, hits);
  const FPVector2 facing = FacingOf(*user);
  for (const sim::Hit2D& hit : hits) {
    const sim::EntityRef target = hit.entity;
    // The circle also meets the user, and teammates are spared both the knockback and the damage.
    if (target == data.instigator || TurfstormHelper::AreInSameTeam(f, target, data.instigator)) continue;
    const auto* at = f.TryGet<sim::Transform2D>(target);
    if (at == nullptr) continue;
    const FPVector2 dir = sim::Normalized(at->position - user->position);
    // The circle finds targets on all sides; this narrows them to those in front. maxPunchAngle is
    // in degrees, hence the conversion. With 60, a target 45 degrees off the facing is hit and one
    // straight behind is not.
    if (sim::AngleRadians(facing, dir) * sim::fp::Rad2Deg > maxPunchAngle) continue;
    signals::KnockbackPlayer(f, data.instigator, target, dir * knockbackStrength, knockbackDuration, knockbackFriction,
                             false);
    // Health is optional: a target without it is still knocked back but loses nothing. Damage is
    // health added with a minus sign.
    if (HealthSystem::HasHealthComponent(f, target)) HealthSystem::AddHealth(f, target, -damage);
  }
}

// Covers the derived kinds only. The plain AbilityBehaviour and AbilityDefinition are registered
// by RegisterAbilityAssets, so both functions are needed for the full set. A new kind needs its
// own line here.
void RegisterAbilityKinds(sim::AssetRegistry& registry) {
  registry.RegisterAsset<AbilityBehaviourWallJump>("AbilityBehaviourWallJump");
  registry.RegisterAsset<AbilityAdrenalineShot>("AbilityAdrenalineShot");
  registry.RegisterAsset<AbilityBehaviourBrick>("AbilityBehaviourBrick");
  registry.RegisterAsset<AbilityBehaviourShockwave>("AbilityBehaviourShockwave");
  registry.RegisterAsset<AbilityBehaviourBanana>("AbilityBehaviourBanana");
  registry.RegisterAsset<AbilityFrostBeam>("AbilityFrostBeam");
  registry.RegisterAsset<AbilityDeployable>("AbilityDeployable");
  registry.RegisterAsset<AbilityPunch>("AbilityPunch");
}

}  // namespace ts
