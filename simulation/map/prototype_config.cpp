/*
 * Names the fields of PrototypeConfig and checks, when content loads, that the entity prototypes
 * it refers to carry what the match reads from them. Validate passes each reference to small
 * helpers, which look the prototype up in the database and stay silent when it is not found.
 * Errors are placed on the config's own field, with the prototype's path in the message. The
 * helpers do not depend on each other's results, so one load can report several problems.
 */
#include "simulation/map/prototype_config.h"

#include <initializer_list>
#include <utility>

#include "platform/sim/asset_db.h"
#include "platform/sim/entity_prototype.h"
#include "platform/sim/platform_prototypes.h"
#include "simulation/ball/ball_asset.h"
#include "simulation/ball/kick_behaviour.h"
#include "simulation/map/prototypes.h"
#include "simulation/match/game_mode.h"
#include "simulation/state/components.h"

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
// Checked only when the config names a waypoint prototype.
constexpr std::initializer_list<const char*> kWaypointComponents = {Waypoint::kTypeName, "Transform2D"};

// Gives one error for each missing component: a ball prototype with only Ball and Transform2D gets
// three. The names are compared as text, so the lists above must spell them as they are
// registered.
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

// The behaviour references the ball's and the kicks' rules read in every
// tick: the ball's ASBall, the default kick and the character's three kicks.
void CheckBehaviours(sim::AssetValidation& v, sim::EntityPrototypeRef characterRef, sim::EntityPrototypeRef ballRef) {
  const sim::AssetDB& assets = v.Assets();
  if (const auto* prototype = assets.FindAsset<sim::EntityPrototype>(ballRef.Asset())) {
    const auto* ball = dynamic_cast<const Ball_Prototype*>(prototype->components.Find(Ball::kTypeName));
    // A prototype without a Ball component is passed over, since CheckCarries has reported it
    // already. The lookup by type also fails for a reference to an asset of another kind.
    if (ball != nullptr && assets.FindAsset<ASBall>(ball->Behaviour) == nullptr)
      v.Fail("ballPrototype", "names '" + prototype->Path() + "', whose Ball.Behaviour is no ASBall");
    const auto* collider =
        dynamic_cast<const sim::PhysicsCollider2D_Prototype*>(prototype->components.Find("PhysicsCollider2D"));
    if (collider != nullptr && collider->shape != sim::ColliderShape::Circle)
      v.Fail("ballPrototype", "names '" + prototype->Path() + "', whose collider is no circle: the ball sweeps as one");
  }
  if (const auto* prototype = assets.FindAsset<sim::EntityPrototype>(characterRef.Asset())) {
    const auto* kick = dynamic_cast<const Kick_Prototype*>(prototype->components.Find(Kick::kTypeName));
    const auto* character = dynamic_cast<const Character_Prototype*>(prototype->components.Find(Character::kTypeName));
    // Pairs each field's name with its reference, so that one loop can check all four and name the
    // culprit. A missing component stands in as an empty reference, which keeps the null pointer
    // from being read.
    const std::pair<const char*, sim::AssetRef> kicks[] = {
        {"Kick.Behaviour", kick != nullptr ? kick->Behaviour : sim::AssetRef{}},
        {"Character.Groundkick", character != nullptr ? character->Groundkick : sim::AssetRef{}},
        {"Character.Aerialkick", character != nullptr ? character->Aerialkick : sim::AssetRef{}},
        {"Character.Lobkick", character != nullptr ? character->Lobkick : sim::AssetRef{}},
    };
    for (const auto& [field, ref] : kicks) {
      if (assets.FindAsset<KickBehaviour>(ref) == nullptr)
        v.Fail("characterPrototype", "names '" + prototype->Path() + "', whose " + field + " is no KickBehaviour");
    }
  }
}

// The on-fire meter of every character reads its tuning without testing for
// it; a named one is an OnFireBehaviour by the component's own field rule.
void CheckOnFireBehaviour(sim::AssetValidation& v, sim::EntityPrototypeRef ref) {
  const auto* prototype = v.Assets().FindAsset<sim::EntityPrototype>(ref.Asset());
  const auto* onFire =
      prototype != nullptr ? dynamic_cast<const OnFire_Prototype*>(prototype->components.Find(OnFire::kTypeName)) : nullptr;
  // Tests only for an empty reference. A prototype without an OnFire component is left to
  // CheckCarries.
  if (onFire != nullptr && onFire->Behaviour.IsEmpty())
    v.Fail("characterPrototype", "names '" + prototype->Path() + "', whose OnFire names no OnFireBehaviour");
}

// The separation measures one character's span against another's in
// fractions of its height, so a character needs one.
void CheckCharacterHeight(sim::AssetValidation& v, sim::EntityPrototypeRef ref) {
  const auto* prototype = v.Assets().FindAsset<sim::EntityPrototype>(ref.Asset());
  const auto* vertical = prototype != nullptr ? dynamic_cast<const sim::Transform2DVertical_Prototype*>(
                                                    prototype->components.Find("Transform2DVertical"))
                                              : nullptr;
  // Only a height of exactly 0 is refused, the value that cannot be divided by.
  if (vertical != nullptr && vertical->height == sim::FP{})
    v.Fail("characterPrototype",
           "names '" + prototype->Path() + "', whose Transform2DVertical.height is 0 (code divides by it)");
}

}  // namespace

void PrototypeConfig::VisitFields(sim::FieldVisitor& v) {
  v.Field("displayName", displayName);
  v.Field("description", description);
  v.Field("backgroundColor", backgroundColor);
  v.Field("textColor", textColor);
  // The character and the ball are required, while the waypoint prototype and the game mode may be
  // left out. Validate relies on the same split.
  v.Field("characterPrototype", characterPrototype, {.required = true});
  v.Field("ballPrototype", ballPrototype, {.required = true});
  v.Field("waypointPrototype", waypointPrototype);
  // Passes the expected kind along, so that the reference can be held to a GameMode.
  v.Field("gameMode", gameMode, {.kind = sim::KindOf<GameMode>("GameMode")});
}

// CheckCarries comes first for the character and for the ball, so a missing component is reported
// before the finer checks, which skip most of what is absent.
void PrototypeConfig::Validate(sim::AssetValidation& v) const {
  CheckCarries(v, "characterPrototype", characterPrototype, kCharacterComponents);
  CheckOnFireBehaviour(v, characterPrototype);
  CheckCharacterHeight(v, characterPrototype);
  CheckCarries(v, "ballPrototype", ballPrototype, kBallComponents);
  CheckBehaviours(v, characterPrototype, ballPrototype);
  // An empty reference is valid here, so the components are looked at only when one is named.
  if (!waypointPrototype.IsEmpty()) CheckCarries(v, "waypointPrototype", waypointPrototype, kWaypointComponents);
}

}  // namespace ts
