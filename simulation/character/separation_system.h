#pragma once

#include "platform/sim/frame.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/system.h"
#include "platform/sim/transform.h"
#include "simulation/events/system_handlers.h"
#include "simulation/events/system_kind.h"

namespace ts {

// Pushes characters standing inside each other apart, each away from where
// the team slots' characters stood when the update began
// (separation_system.cpp). Runs in every game state.
class SeparationSystem : public sim::System {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  SeparationSystem() : System("SeparationSystem") {}

  void Update(sim::Frame& f) override;
};

}  // namespace ts
