/*
 * Creates one entity per listed prototype, once, as the guard passes on tick 1 only.
 */
#include "simulation/extras/extras_placement.h"

#include "platform/sim/entity_prototype.h"

namespace ts {

void ExtrasPlacement::Update(sim::Frame& f) {
  if (f.Tick() != 1) return;
  for (sim::EntityPrototypeRef prototype : prototypes_) sim::CreateEntity(f, assets_, prototype);
}

}  // namespace ts
