#pragma once

#include "platform/sim/frame.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/system.h"
#include "platform/sim/transform.h"
#include "simulation/events/system_handlers.h"
#include "simulation/events/system_kind.h"

namespace ts {

// The ball entering a backboard trigger bounces back along x, unless it
// moves away from the board already. (Solid boards are the sweep's.)
class BackboardSystem : public sim::System, public BackboardSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  BackboardSystem() : System("BackboardSystem") {}

  void OnTriggerEnter2D(sim::Frame& f, sim::TriggerInfo2D info) override;
};

}  // namespace ts
