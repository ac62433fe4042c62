/*
 * Ties each component prototype class to the type name its component declares, then registers the
 * two asset classes under names of their own. It runs as one straight list with no conditions, so
 * the order of registration is the order of the lines. Content refers to a component by that name,
 * as the map file does with SpawnPoint and Goal.
 */
#include "simulation/map/prototype_assets.h"

#include "simulation/map/extra_prototypes.h"
#include "simulation/map/map.h"
#include "simulation/map/prototype_config.h"
#include "simulation/map/prototypes.h"

namespace ts {

void RegisterPrototypeAssets(sim::AssetRegistry& r) {
  // The name comes from the component type itself, so the name used here and the one used by
  // lookups such as Find(Ball::kTypeName) cannot drift apart. A new component needs its line at
  // its place in the order, not simply at the end.
  r.RegisterComponentPrototype<Abilities_Prototype>(Abilities::kTypeName);
  r.RegisterComponentPrototype<Backboard_Prototype>(Backboard::kTypeName);
  r.RegisterComponentPrototype<Ball_Prototype>(Ball::kTypeName);
  r.RegisterComponentPrototype<BallManager_Prototype>(BallManager::kTypeName);
  r.RegisterComponentPrototype<Banana_Prototype>(Banana::kTypeName);
  r.RegisterComponentPrototype<Bot_Prototype>(Bot::kTypeName);
  r.RegisterComponentPrototype<Brick_Prototype>(Brick::kTypeName);
  r.RegisterComponentPrototype<Character_Prototype>(Character::kTypeName);
  r.RegisterComponentPrototype<Combo_Prototype>(Combo::kTypeName);
  r.RegisterComponentPrototype<Controller_Prototype>(Controller::kTypeName);
  r.RegisterComponentPrototype<Deployable_Prototype>(Deployable::kTypeName);
  r.RegisterComponentPrototype<FieldColor_Prototype>(FieldColor::kTypeName);
  r.RegisterComponentPrototype<Game_Prototype>(Game::kTypeName);
  r.RegisterComponentPrototype<Goal_Prototype>(Goal::kTypeName);
  r.RegisterComponentPrototype<Goals_Prototype>(Goals::kTypeName);
  r.RegisterComponentPrototype<Health_Prototype>(Health::kTypeName);
  r.RegisterComponentPrototype<Hook_Prototype>(Hook::kTypeName);
  r.RegisterComponentPrototype<Kick_Prototype>(Kick::kTypeName);
  r.RegisterComponentPrototype<MatchEvents_Prototype>(MatchEvents::kTypeName);
  r.RegisterComponentPrototype<Modifiers_Prototype>(Modifiers::kTypeName);
  r.RegisterComponentPrototype<OnFire_Prototype>(OnFire::kTypeName);
  r.RegisterComponentPrototype<OnFires_Prototype>(OnFires::kTypeName);
  r.RegisterComponentPrototype<PlayerLink_Prototype>(PlayerLink::kTypeName);
  r.RegisterComponentPrototype<Score_Prototype>(Score::kTypeName);
  r.RegisterComponentPrototype<SpawnPoint_Prototype>(SpawnPoint::kTypeName);
  r.RegisterComponentPrototype<TeamLink_Prototype>(TeamLink::kTypeName);
  r.RegisterComponentPrototype<TeamManager_Prototype>(TeamManager::kTypeName);
  r.RegisterComponentPrototype<Training_Prototype>(Training::kTypeName);
  r.RegisterComponentPrototype<Velocity_Prototype>(Velocity::kTypeName);
  r.RegisterComponentPrototype<Waypoint_Prototype>(Waypoint::kTypeName);
  r.RegisterComponentPrototype<WaypointManager_Prototype>(WaypointManager::kTypeName);

  // These strings are what a content file gives as its $type, as the map file does with "Map".
  // Changing one means changing the files that use it.
  r.RegisterAsset<PrototypeConfig>("PrototypeConfig");
  r.RegisterAsset<Map>("Map");
}

}  // namespace ts
