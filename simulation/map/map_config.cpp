/*
 * Names displayName to the field visitor; the description has no other field.
 */
#include "simulation/map/map_config.h"

namespace ts {

void MapConfig::VisitFields(sim::FieldVisitor& v) { v.Field("displayName", displayName); }

}  // namespace ts
