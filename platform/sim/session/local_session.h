// LocalSession: every player's input is on this device, so every input is
// known when its tick runs and every frame is verified (lockstep). Verified,
// Predicted and PredictedPrevious are the last two frames.
//
// The device plays every slot unless told otherwise: a test or a headless
// run may feed some slots from a script, standing in for players of other
// devices, and name only the others as local players.
#pragma once

#include <cstdint>
#include <span>

#include "platform/sim/session/session.h"

namespace sim {

class LocalSession : public Session {
 public:
  explicit LocalSession(SessionSetup setup, uint8_t localSlots = 0xFF);
  ~LocalSession() override;

  // The slot's input record from the next tick on (it stays until changed):
  // its first SessionSetup::inputBytes bytes, missing ones zero.
  void SetInput(int32_t slot, std::span<const uint8_t> input);
  // The slot's connection state from the next tick on.
  void SetConnected(int32_t slot, bool connected);
  // A command for the next tick. At most one per slot and tick: a second one
  // before the tick runs is refused.
  template <CommandRecord T>
  CommandResult SendCommand(int32_t slot, const T& command) {
    std::vector<uint8_t> wire;
    CommandResult r = EncodeCommand(Commands(), command, wire);
    return r.ok() ? SendEncodedCommand(slot, wire) : r;
  }
  CommandResult SendEncodedCommand(int32_t slot, std::span<const uint8_t> wire);
  // A player record (the game's encoded record) applied at the next tick.
  // False, keeping the earlier record, when it is refused.
  bool SetPlayerRecord(int32_t slot, std::span<const uint8_t> record);

  // Simulates the next tick. False once the session has stopped.
  bool Tick();

 private:
  const TickInputs& ConfirmedInputs(int32_t tick) const override;
  void ResyncInputs(int32_t) override {}

  TickInputs next_;
  std::vector<TickInputs> history_;  // by tick, as deep as the sync test
};

}  // namespace sim
