#include "simulation/prototype_config.h"

#include <initializer_list>

#include "platform/sim/asset_db.h"
#include "platform/sim/entity_prototype.h"
#include "simulation/components.h"
#include "simulation/game_mode.h"
#include "simulation/prototypes.h"

namespace ts {
namespace {

// The components that the systems expect on every entity made from the
// prototype: they read them without testing for them.
constexpr std::initializer_list<const char*> kCharacterComponents = {
    Character::kTypeName, Controller::kTypeName, Kick::kTypeName, Score::kTypeName, OnFire::kTypeName,
    Velocity::kTypeName,  "Transform2D",         "Transform2DVertical", "PhysicsCollider2D",
};
constexpr std::initializer_list<const char*> kBallComponents = {
    Ball::kTypeName, Velocity::kTypeName, "Transform2D", "Transform2DVertical", "PhysicsCollider2D",
};
constexpr std::initializer_list<const char*> kWaypointComponents = {Waypoint::kTypeName, "Transform2D"};

void CheckCarries(sim::AssetValidation& v, std::string_view field, sim::EntityPrototypeRef ref,
                  std::initializer_list<const char*> components) {
  const auto* prototype = v.Assets().FindAsset<sim::EntityPrototype>(ref.Asset());
  if (prototype == nullptr) return;  // the reference rules report it
  for (const char* name : components) {
    if (prototype->components.Find(name) == nullptr) {
      v.Fail(field, "names '" + prototype->Path() + "', which has no " + name + " component");
    }
  }
}

// The on-fire meter of every character reads its tuning without testing for
// it; a named one is an OnFireBehaviour by the component's own field rule.
void CheckOnFireBehaviour(sim::AssetValidation& v, sim::EntityPrototypeRef ref) {
  const auto* prototype = v.Assets().FindAsset<sim::EntityPrototype>(ref.Asset());
  const auto* onFire =
      prototype != nullptr ? dynamic_cast<const OnFire_Prototype*>(prototype->components.Find(OnFire::kTypeName)) : nullptr;
  if (onFire != nullptr && onFire->Behaviour.IsEmpty())
    v.Fail("characterPrototype", "names '" + prototype->Path() + "', whose OnFire names no OnFireBehaviour");
}

}  // namespace

void PrototypeConfig::VisitFields(sim::FieldVisitor& v) {
  v.Field("displayName", displayName);
  v.Field("description", description);
  v.Field("backgroundColor", backgroundColor);
  v.Field("textColor", textColor);
  v.Field("characterPrototype", characterPrototype, {.required = true});
  v.Field("ballPrototype", ballPrototype, {.required = true});
  v.Field("waypointPrototype", waypointPrototype);
  v.Field("gameMode", gameMode, {.kind = sim::KindOf<GameMode>("GameMode")});
}

void PrototypeConfig::Validate(sim::AssetValidation& v) const {
  CheckCarries(v, "characterPrototype", characterPrototype, kCharacterComponents);
  CheckOnFireBehaviour(v, characterPrototype);
  CheckCarries(v, "ballPrototype", ballPrototype, kBallComponents);
  if (!waypointPrototype.IsEmpty()) CheckCarries(v, "waypointPrototype", waypointPrototype, kWaypointComponents);
}

}  // namespace ts
