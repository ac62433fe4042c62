// ControllerSystem: fills every team member's Controller once per tick, right
// after GameSystem, so that the character logic reads one kind of input
// whoever plays. Team 0's slots 0 to 2 go first, then team 1's:
//   - an enabled bot runs one step of its state machine, whose nodes write
//     the Controller's input (what they leave alone keeps last tick's value);
//   - otherwise a linked human's Input slot replaces the whole record;
//   - otherwise (an empty slot, a character nobody drives) nothing happens.
// A human still joining is driven by the bot until the hand-over, since its
// bot stays enabled until then. Bot steps may draw random numbers, so this
// order is part of the match's result.
#pragma once

#include "platform/sim/entity.h"
#include "platform/sim/fixed_array.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/frame.h"
#include "platform/sim/system.h"
#include "simulation/character/ai_context.h"
#include "simulation/match/game_system.h"
#include "simulation/match/match_setup.h"
#include "simulation/state/components.h"

namespace ts {

using SlotPositions = sim::FixedArray<sim::FPVector2, 3>;
using SlotEntities = sim::FixedArray<sim::EntityRef, 3>;

class ControllerSystem : public sim::System {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  // `match` gives the bots' state machines their content; it must outlive the system.
  explicit ControllerSystem(const MatchSetup& match) : System("ControllerSystem"), match_(match) {}

  void Update(sim::Frame& f) override;

  // One bot step: the per-bot context, the bot's buttons advanced to this
  // tick, one state-machine update of the tick's length, and the move
  // direction clamped to length 1. `own` are the positions of the bot's team
  // slots, `enemies` the other team's slot entities.
  void UpdateBot(sim::Frame& f, sim::EntityRef e, AIContext& context, const TeamLink& link,
                 const SlotPositions& own, const SlotEntities& enemies) const;
  // The human step: the player's Input slot, converted, replaces the record.
  static void UpdatePlayer(sim::Frame& f, sim::EntityRef e, const PlayerLink& link);

 private:
  const MatchSetup& match_;
};

}  // namespace ts
