/*
 * Exposes the goal's height and two backboard settings to the field visitor by name.
 */
#include "simulation/map/goal_behaviour.h"

namespace ts {

void GoalBehaviour::VisitFields(sim::FieldVisitor& v) {
  v.Field("Height", Height);
  v.Field("BackboardBouncinessX", BackboardBouncinessX);
  v.Field("BackboardBouncinessY", BackboardBouncinessY);
}

}  // namespace ts
