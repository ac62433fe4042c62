/*
 * Two systems turn the tick's context into signals: one passes on developer commands, the other
 * compares connection bits with the state kept in the frame.
 */
#include "platform/sim/platform_systems.h"

#include "platform/sim/engine_signals.h"
#include "platform/sim/tick_context.h"

namespace sim {

void DebugCommandSystem::Update(Frame& f) {
  const TickContext& ctx = ContextOf(f);
  if (!ctx.developer) return;
  for (int32_t slot = 0; slot < ctx.playerCount; ++slot)
    if (const DebugCommand* c = GetPlayerCommand<DebugCommand>(f, slot))
      Raise(f, &ISignalOnDebugCommand::OnDebugCommand, slot, *c);
}

void PlayerConnectionSystem::Update(Frame& f) {
  const TickContext& ctx = ContextOf(f);
  for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
    const bool now = ((ctx.connectedSlots >> slot) & 1) != 0;
    if (now == f.IsPlayerConnected(slot)) continue;
    // Stored before the signal goes out, so a handler asking the frame already sees the new state.
    f.SetPlayerConnected(slot, now);
    if (now)
      Raise(f, &ISignalOnPlayerConnected::OnPlayerConnected, slot);
    else
      Raise(f, &ISignalOnPlayerDisconnected::OnPlayerDisconnected, slot);
  }
}

}  // namespace sim
