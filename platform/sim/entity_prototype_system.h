// EntityPrototypeSystem: the platform system that creates the map's entities
// from the map asset the frame names, in its Init. It sits in the system list
// before every game system (after physics and the debug-command system), so
// the map's entities exist when the game's Init hooks run.
#pragma once

#include "platform/sim/asset_db.h"
#include "platform/sim/system.h"

namespace sim {

class EntityPrototypeSystem : public System {
 public:
  // `assets` is the match's frozen asset set; it must outlive the system.
  explicit EntityPrototypeSystem(const AssetDB& assets) : System("EntityPrototypeSystem"), assets_(assets) {}

  // No map (an empty reference) creates nothing; a reference that names no
  // map asset fails with SimError, which stops the session.
  void Init(Frame& f) override;

 private:
  const AssetDB& assets_;
};

}  // namespace sim
