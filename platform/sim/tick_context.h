// TickContext: what the session hands a frame while it simulates one tick,
// beside the frame's own state: the system list, the event list to raise
// into, the commands and connection states of this tick, and whether the
// frame counts as verified. None of it is simulation state, so none of it is
// copied, hashed or rolled back with the frame.
#pragma once

#include <cstdint>

#include "platform/sim/commands.h"
#include "platform/sim/frame.h"

namespace sim {

class SystemList;
class EventList;

struct TickContext {
  const SystemList* systems = nullptr;
  EventList* events = nullptr;
  const CommandRegistry* commandKinds = nullptr;
  const CommandSlot* commands = nullptr;  // kMaxPlayers slots for this tick
  int32_t tick = 0;
  int32_t playerCount = 0;     // the match's player slots: 6 public, 8 private
  uint8_t connectedSlots = 0;  // bit per slot: connected at this tick
  bool verified = false;       // the frame is simulated from confirmed inputs only
  bool developer = false;      // a developer session: the debug command is honoured
};

// The context of the tick f is being simulated for. Fails with SimError when
// f is not being simulated by a session.
const TickContext& ContextOf(const Frame& f);
// Binds f to ctx (null unbinds). Only sessions do this.
void BindContext(Frame& f, const TickContext* ctx);

// The match's player count: the session's number of player slots.
inline int32_t PlayerCount(const Frame& f) { return ContextOf(f).playerCount; }
// Whether f's tick was simulated from confirmed inputs only.
inline bool IsVerified(const Frame& f) { return ContextOf(f).verified; }

// The command the player in `slot` sent for this tick; null when there is
// none, the slot is outside the match's player slots, or f is outside a tick.
const CommandSlot* GetPlayerCommand(const Frame& f, int32_t slot);

// The same, when the command is of kind T.
template <class T>
const T* GetPlayerCommand(const Frame& f, int32_t slot) {
  const CommandSlot* c = GetPlayerCommand(f, slot);
  return c != nullptr ? c->As<T>(*ContextOf(f).commandKinds) : nullptr;
}

}  // namespace sim
