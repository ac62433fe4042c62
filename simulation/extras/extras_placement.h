// Places the entities a developer match's map does not carry (the coloured
// field, the match-event holder) from their prototypes, on the first tick.
#pragma once

#include <vector>

#include "platform/sim/asset_db.h"
#include "platform/sim/asset_ref.h"
#include "platform/sim/frame.h"
#include "platform/sim/system.h"

namespace ts {

class ExtrasPlacement final : public sim::System {
 public:
  // `assets` holds the prototypes; it must outlive the system.
  ExtrasPlacement(const sim::AssetDB& assets, std::vector<sim::EntityPrototypeRef> prototypes)
      : System("ExtrasPlacement"), assets_(assets), prototypes_(std::move(prototypes)) {}

  void Update(sim::Frame& f) override;

 private:
  const sim::AssetDB& assets_;
  std::vector<sim::EntityPrototypeRef> prototypes_;
};

}  // namespace ts
