// OnFireSystem: the characters' on-fire charge.
#include "simulation/events.h"
#include "simulation/game_systems.h"

namespace ts {

// The timers stay: only the charge starts again.
void OnFireSystem::ResetAllOnFires(sim::Frame& f) {
  for (auto [e, onFire] : f.Filter<OnFire>()) {
    onFire->Charge = sim::FP{};
    events::OnFireChargeAmountChanged(f, e, sim::FP{});
  }
}

}  // namespace ts
