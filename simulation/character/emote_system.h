// EmoteSystem: turns the players' emote commands into emote events. Every
// tick, for each player slot of the match in order, a CommandShowEmote whose
// emoter is the character linked to that slot raises EventShowEmote (with
// the character's team, -1 without one), then ISignalOnShowEmote. A command
// naming any other entity (another player's character, a stale or invalid
// reference, something that is not a character) is ignored.
#pragma once

#include "platform/sim/frame.h"
#include "platform/sim/system.h"
#include "simulation/events/system_kind.h"

namespace ts {

class EmoteSystem : public sim::System {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  EmoteSystem() : System("EmoteSystem") {}
  void Update(sim::Frame& f) override;
};

}  // namespace ts
