#include "simulation/extras/extras_options.h"

#include "platform/sim/asset_fields.h"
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

}  // namespace ts
