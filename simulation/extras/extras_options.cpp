#include "simulation/extras/extras_options.h"

#include "platform/sim/asset_db.h"
#include "platform/sim/asset_fields.h"
#include "platform/sim/entity_prototype.h"
#include "simulation/prototype_config.h"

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
  v.Field("extraHeapBytes", features.extraHeapBytes, {.max = 1 << 20});
  v.Field("prototypeConfig", prototypeConfig, {.kind = sim::KindOf<PrototypeConfig>("PrototypeConfig")});
}

void ExtrasOptions::Validate(sim::AssetValidation& v) const {
  if (features.abilities && !(features.hook && features.items))
    v.Fail("abilities", "abilities need the hook and items on: their kinds make hooks and items");
  const sim::AssetDB& assets = v.Assets();
  const auto* config = assets.FindAsset<PrototypeConfig>(prototypeConfig);
  if (config == nullptr) return;
  const auto* character = assets.FindAsset<sim::EntityPrototype>(config->characterPrototype.Asset());
  if (character == nullptr) return;
  const struct {
    const char* component;
    const char* feature;
    bool on;
  } needs[] = {{"Abilities", "abilities", features.abilities},
               {"Modifiers", "modifiers", features.modifiers},
               {"Health", "health", features.health},
               {"Combo", "combos", features.combos}};
  for (const auto& n : needs)
    if (!n.on && character->components.Find(n.component) != nullptr)
      v.Fail("prototypeConfig", std::string("its character carries ") + n.component + " but " + n.feature + " is off");
}

}  // namespace ts
