// BananaSystem: a thrown banana peel flies from InitialPosition along its
// Direction for `length` in MovementDuration, then lies or slides (Move: a
// push's Velocity, slowed every tick until it is too slow to move). A wall
// ahead stops a flying peel and ends a sliding one; peels never overlap, both
// going when they do; the peel is gone after its Lifetime. A character its
// trigger touches trips (the thrower only once the peel has landed), and a
// loose ball ends it.
#pragma once

#include <vector>

#include "platform/sim/asset_db.h"
#include "platform/sim/engine_signals.h"
#include "platform/sim/frame.h"
#include "platform/sim/system.h"
#include "platform/sim/transform.h"
#include "simulation/state/components.h"

namespace ts {

class BananaSystem final : public sim::System, public sim::ISignalOnTriggerEnter2D {
 public:
  // `assets` gives the characters' tuning; it must outlive the system.
  explicit BananaSystem(const sim::AssetDB& assets) : System("BananaSystem"), assets_(assets) {}

  // Every peel's update runs, also for one destroyed earlier in the same
  // tick: destruction waits for the end of the tick.
  void Update(sim::Frame& f) override;
  void OnTriggerEnter2D(sim::Frame& f, sim::TriggerInfo2D info) override;

  // The slide of one tick: at a speed of 0.25 or less the peel stops;
  // otherwise it moves by Velocity x delta time and then slows to 58950/65536.
  static void Move(sim::Frame& f, Banana& banana, sim::Transform2D& transform);

 private:
  void UpdateBanana(sim::Frame& f, sim::EntityRef e);

  const sim::AssetDB& assets_;
  std::vector<sim::EntityRef> peels_;  // scratch for one update, never state
};

}  // namespace ts
