// BrickSystem: a thrown brick flies straight from InitialPosition to
// LastPosition in MovementDuration and is gone at the end of its flight or at
// a wall ("Arena"). A character its trigger touches, other than its thrower,
// is stunned, the longer the further the brick flew, and drops the ball.
#pragma once

#include "platform/sim/asset_db.h"
#include "platform/sim/engine_signals.h"
#include "platform/sim/frame.h"
#include "platform/sim/system.h"
#include "simulation/state/components.h"

namespace ts {

class BrickSystem final : public sim::System, public sim::ISignalOnTriggerEnter2D {
 public:
  // `assets` gives the characters' tuning; it must outlive the system.
  explicit BrickSystem(const sim::AssetDB& assets) : System("BrickSystem"), assets_(assets) {}

  void Update(sim::Frame& f) override;
  void OnTriggerEnter2D(sim::Frame& f, sim::TriggerInfo2D info) override;

 private:
  const sim::AssetDB& assets_;
};

}  // namespace ts
