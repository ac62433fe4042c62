// The platform's own systems, at the head of every match's list (with the
// physics and entity-prototype systems of their own layers).
#pragma once

#include "platform/sim/system.h"

namespace sim {

// Hands each player's debug command of the tick to the systems implementing
// ISignalOnDebugCommand, in slot order, in a developer session; does nothing
// in any other.
class DebugCommandSystem : public System {
 public:
  DebugCommandSystem() : System("DebugCommandSystem") {}
  void Update(Frame& f) override;
};

// Compares each slot's connection state of this tick with the one the frame
// last saw and raises ISignalOnPlayerConnected or ISignalOnPlayerDisconnected
// for each change, in slot order. The frame keeps the last state seen, so a
// rollback replays the same changes.
class PlayerConnectionSystem : public System {
 public:
  PlayerConnectionSystem() : System("PlayerConnectionSystem") {}
  void Update(Frame& f) override;
};

}  // namespace sim
