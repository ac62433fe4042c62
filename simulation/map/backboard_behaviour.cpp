/*
 * Exposes a board's two bounce settings to the field visitor by name.
 */
#include "simulation/map/backboard_behaviour.h"

namespace ts {

void BackboardBehaviour::VisitFields(sim::FieldVisitor& v) {
  v.Field("BackboardBouncinessX", BackboardBouncinessX);
  v.Field("BackboardBouncinessY", BackboardBouncinessY);
}

}  // namespace ts
