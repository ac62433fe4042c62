/*
 * Ties the options asset's field names to its members and refuses sets that contradict themselves.
 * Validate follows the references to the character prototype, the map and the placed entities and
 * compares the components they carry with the features switched on. It goes on after a failure, so
 * one pass can report several, each under a field's name.
 */
#include "simulation/extras/extras_options.h"

#include <string>

#include "platform/sim/asset_db.h"
#include "platform/sim/asset_fields.h"
#include "platform/sim/entity_prototype.h"
#include "simulation/map/map.h"
#include "simulation/map/prototype_config.h"

namespace ts {

void ExtrasOptions::VisitFields(sim::FieldVisitor& v) {
  v.Field("abilities", features.abilities);
  v.Field("hook", features.hook);
  v.Field("items", features.items);
  v.Field("modifiers", features.modifiers);
  v.Field("health", features.health);
  v.Field("fieldColor", features.fieldColor);
  v.Field("matchEvents", features.matchEvents);
  v.Field("combos", features.combos);
  v.Field("extraEntities", features.extraEntities, {.min = 0, .max = 4096});
  // The upper bound is 1 << 20, which is 1048576 bytes.
  v.Field("extraHeapBytes", features.extraHeapBytes, {.max = 1 << 20});
  v.Field("prototypeConfig", prototypeConfig, {.kind = sim::KindOf<PrototypeConfig>("PrototypeConfig")});
  v.Field("map", map, {.kind = sim::KindOf<Map>("Map")});
  v.Field("placedEntities", placedEntities, {}, sim::RefRule{.required = true});
}

void ExtrasOptions::Validate(sim::AssetValidation& v) const {
  // Both are needed: abilities with the hook on but items off still fail.
  if (features.abilities && !(features.hook && features.items))
    v.Fail("abilities", "abilities need the hook and items on: their kinds make hooks and items");
  const struct {
    const char* component;
    const char* feature;
    bool on;
  } needs[] = {{"Abilities", "abilities", features.abilities}, {"Modifiers", "modifiers", features.modifiers},
               {"Health", "health", features.health},          {"Combo", "combos", features.combos},
               {"FieldColor", "fieldColor", features.fieldColor}, {"MatchEvents", "matchEvents", features.matchEvents}};
  // The field and the match-event holder: one each, on the map or placed.
  struct Single {
    const char* component;
    const char* feature;
    bool on;
    // Counts entities, not distinct prototypes: a prototype listed twice in placedEntities counts
    // twice.
    int32_t carriers = 0;
  } singles[] = {{"FieldColor", "fieldColor", features.fieldColor}, {"MatchEvents", "matchEvents", features.matchEvents}};
  // Reports each component whose feature is off. Placed entity 2 with Health while health is off
  // fails placedEntities with "its placed entity 2 carries Health but health is off".
  auto check = [&](const char* field, const std::string& what, const sim::ComponentPrototypeSet& components) {
    for (const auto& n : needs)
      if (!n.on && components.Find(n.component) != nullptr)
        v.Fail(field, what + " carries " + n.component + " but " + n.feature + " is off");
  };
  // A map entity or a placed one: also counted as the field or the holder.
  auto checkPlaced = [&](const char* field, const std::string& what, const sim::ComponentPrototypeSet& components) {
    check(field, what, components);
    for (Single& s : singles) s.carriers += components.Find(s.component) != nullptr ? 1 : 0;
  };
  const sim::AssetDB& assets = v.Assets();
  // The character goes through check alone, so a component it carries does not count towards the
  // one field or holder. An asset that is not found skips its check.
  if (const auto* config = assets.FindAsset<PrototypeConfig>(prototypeConfig)) {
    if (const auto* character = assets.FindAsset<sim::EntityPrototype>(config->characterPrototype.Asset()))
      check("prototypeConfig", "its character", character->components);
  }
  if (const auto* arena = assets.FindAsset<Map>(map)) {
    for (size_t i = 0; i < arena->entities.size(); ++i)
      checkPlaced("map", "its entity " + std::to_string(i), arena->entities[i].components);
  }
  for (size_t i = 0; i < placedEntities.size(); ++i) {
    if (const auto* placed = assets.FindAsset<sim::EntityPrototype>(placedEntities[i].Asset()))
      checkPlaced("placedEntities", "its placed entity " + std::to_string(i), placed->components);
  }
  // Must come after both loops, since carriers has to hold the total: one on the map and one
  // placed make 2, which fails.
  for (const Single& s : singles) {
    // With the feature off, check has already refused every carrier.
    if (!s.on) continue;
    if (s.carriers == 0)
      v.Fail(s.feature, std::string(s.feature) + " is on but neither the map nor a placed entity carries " +
                            s.component + ": the feature would never act");
    else if (s.carriers > 1)
      v.Fail(s.feature, std::to_string(s.carriers) + " entities carry " + s.component +
                            ": the frame has room for one");
  }
}

}  // namespace ts
