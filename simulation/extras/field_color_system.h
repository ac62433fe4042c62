// FieldColorSystem: the coloured-field variant. The pitch is a grid of 40 x 18
// cells of 2 x 2 world units, laid from the world origin (an arena on
// 0..80 x 0..36), each cell one team's colour: a bit of FieldColor.Map, set
// for team 1. The rolling ball paints its trail in its painter's colour,
// bounces, respawns and goals splash paint, mines paint a cross; characters
// on their own colour run faster, on the other colour slower and with halved
// stamina regeneration (modifiers that last 0.2 s after leaving the colour).
// The field painting view hears EventOnFieldRefresh when a cell changed.
#pragma once

#include "platform/sim/asset_db.h"
#include "platform/sim/frame.h"
#include "platform/sim/system.h"
#include "simulation/state/components.h"
#include "simulation/events/signals.h"

namespace ts {

class FieldColorSystem : public sim::System,
                         public ISignalOnGameStateChanged,
                         public ISignalSplatField,
                         public ISignalSplatFieldExclude,
                         public ISignalSplatFieldCross,
                         public ISignalColorCel,
                         public ISignalColorCelIdx,
                         public ISignalOnGoal,
                         public ISignalOnEntityRespawned {
 public:
  static constexpr int32_t grid_w = 40;
  static constexpr int32_t grid_h = 18;
  static constexpr int32_t kCells = grid_w * grid_h;
  // A mine drops each time the timer exceeds this.
  static constexpr sim::FP deployMineTimeMin = sim::FP::FromInt(20);
  // Kept with the minimum; no rule reads it.
  static constexpr sim::FP deployMineTimeMax = sim::FP::FromInt(30);

  // `assets` gives the mine prototypes; it must outlive the system.
  explicit FieldColorSystem(const sim::AssetDB& assets) : System("FieldColorSystem"), assets_(assets) {}

  void Update(sim::Frame& f) override;

  // MatchStarting: the left half (columns 0..19) team 0's, the right half team 1's.
  void OnGameStateChanged(sim::Frame& f, EGameState oldState, EGameState newState) override;
  void SplatField(sim::Frame& f, sim::FPVector2 center, int32_t radius, int32_t team) override;
  void SplatFieldExclude(sim::Frame& f, sim::FPVector2 center, int32_t radius, int32_t idxToExclude,
                         int32_t team) override;
  void SplatFieldCross(sim::Frame& f, sim::FPVector2 center, int32_t team) override;
  void ColorCel(sim::Frame& f, sim::FPVector2 worldPos, int32_t team) override;
  void ColorCelIdx(sim::Frame& f, int32_t idx, int32_t team) override;
  // A splash of radius 16 at the goal in the colour of the team defending it.
  void OnGoal(sim::Frame& f, sim::EntityRef goalEntity, sim::EntityRef ballEntity,
              sim::EntityRef scorerEntity) override;
  // A respawned ball splashes radius 10 in the colour of the team its last holder was not in.
  void OnEntityRespawned(sim::Frame& f, sim::EntityRef entity) override;

  // The cell index of a world position; -1 outside the grid.
  static int32_t WorldToField(sim::FPVector2 position);
  // Paints one cell (an index outside 0..719 is ignored): team 1 sets its
  // bit, any other team clears it. A change marks the field dirty.
  static void ColorCel_Internal(FieldColor& field, int32_t index, int32_t team);
  // Team 1 when the cell's bit is set, else 0; 0 outside the grid.
  static int32_t CellTeam(const FieldColor& field, int32_t index);
  // Kept for the editor's view; draws nothing in the simulation.
  static void DebugDraw(const sim::Frame&) {}

 private:
  void PaintBallTrail(sim::Frame& f, FieldColor& field);
  void GrantColorEffects(sim::Frame& f, const FieldColor& field);
  void DropMine(sim::Frame& f, FieldColor& field);

  const sim::AssetDB& assets_;
};

}  // namespace ts
