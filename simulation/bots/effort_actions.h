// UpdateActionPoints: the bot's effort budget. A bot spends action points
// while it is fresh and, once they run out, is drained until it has refilled
// them all; drained bots move slower, stop sprinting and tackle late.
//   {"$type": "UpdateActionPoints", "RefillMin": 2, "RefillMax": 6, "DrainMin": 0, "DrainMax": 2}
//
// Each update draws r in [0, 1). A drained bot gains floor(lerp(RefillMin,
// RefillMax, Intensity x r)) points and is fresh again at 100 (kept at 100);
// a fresh bot loses floor(lerp(DrainMin, DrainMax, r)) points, and when that
// would go below 0 it stands at 0, releases Dash and is drained.
#pragma once

#include "simulation/bots/node_params.h"

namespace ts::bot_nodes {

class UpdateActionPoints : public GameAction {
 public:
  int32_t RefillMin = 0;
  int32_t RefillMax = 0;
  int32_t DrainMin = 0;
  int32_t DrainMax = 0;

  void VisitFields(sim::FieldVisitor& v) override;
  void Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

}  // namespace ts::bot_nodes
