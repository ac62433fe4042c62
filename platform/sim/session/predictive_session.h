// PredictiveSession: a device with local players and remote ones.
//
// Each Tick() is one tick of the device's own time. The local players' inputs
// are stamped for the tick `inputDelay` ticks ahead and handed out as packets
// for the peers; remote players' packets arrive later through Receive, in any
// order. A tick whose inputs are all confirmed is simulated on the verified
// frame; the present is predicted ahead of it, repeating each remote player's
// last confirmed input (without commands or records). When an arriving packet
// shows that a prediction was wrong, the predicted frames from the first
// wrong tick on are re-simulated to the present (the frames before it were
// simulated from the same inputs, so they equal what a restore of the
// verified frame would give). The present stays at most `maxPrediction`
// ticks ahead of the verified tick; beyond that, Tick() stalls until packets
// arrive.
//
// Slots that are neither local nor remote have no player: zero input, never
// connected, and nothing to wait for.
//
// In stream mode a server confirms every tick for every slot below the
// player count, this device's own slots included: a tick is verified only
// when ReceiveConfirmed has brought each slot's part of it. What Tick()
// stamps for the local slots still goes out through Outgoing(), but it is
// only this device's prediction of its own part: the stream may confirm an
// input late (the server repeats the slot's last one), move a command to a
// later tick or a record elsewhere, and the predicted frames then roll back
// like those of any misprediction. Other slots repeat their last confirmed
// input while unconfirmed.
#pragma once

#include <climits>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/sim/session/session.h"

namespace sim {

struct PredictionOptions {
  uint8_t localSlots = 0;   // bit per slot played on this device
  uint8_t remoteSlots = 0;  // bit per slot played on another device
  int32_t inputDelay = 0;   // ticks between polling a local input and its tick (at most 32)
  int32_t maxPrediction = 8;  // predicted ticks beyond the verified one (1 to 32)
  // Stream mode (above); remoteSlots must then be empty.
  bool stream = false;
};

// One player slot's part of one tick, as it travels between devices.
struct PlayerPacket {
  int32_t tick = 0;
  int32_t slot = 0;
  bool connected = false;
  InputBytes input{};
  std::vector<uint8_t> command;  // the wire form; empty for none
  std::vector<uint8_t> record;   // the game's encoded player record; empty for none
};

class PredictiveSession : public Session {
 public:
  // Its local players are options.localSlots.
  PredictiveSession(SessionSetup setup, PredictionOptions options);
  ~PredictiveSession() override;

  // A local slot's input record, stamped at every following Tick() until
  // changed: its first SessionSetup::inputBytes bytes, missing ones zero.
  void SetLocalInput(int32_t slot, std::span<const uint8_t> input);
  // A command of a local slot, sent with the next stamped input. Refused when
  // the slot already has one waiting, and for the engine's kinds, which peers
  // refuse (the device must simulate exactly what its peers do).
  template <CommandRecord T>
  CommandResult SendCommand(int32_t slot, const T& command) {
    std::vector<uint8_t> wire;
    CommandResult r = EncodeCommand(Commands(), command, wire);
    return r.ok() ? SendEncodedCommand(slot, wire) : r;
  }
  CommandResult SendEncodedCommand(int32_t slot, std::span<const uint8_t> wire);
  // A local slot's player record, sent with the next stamped input. False,
  // keeping the earlier record, when it is refused.
  bool SetPlayerRecord(int32_t slot, std::span<const uint8_t> record);

  // A remote slot's packet. Duplicates and packets of verified ticks are
  // ignored; a packet of a slot that is not remote, or too far ahead, is
  // dropped with a warning. A command that fails to decode is dropped with a
  // warning and the input kept; so is a refused record.
  void Receive(const PlayerPacket& packet);
  // Stream mode: one slot's confirmed part of a tick, for any slot below the
  // player count. Duplicates and parts of verified ticks are ignored; too far
  // ahead, or in peer mode, dropped with a warning.
  void ReceiveConfirmed(const PlayerPacket& part);

  // One tick of the device's time. False when it stalled (the prediction
  // window is full; nothing was stamped) or the session has stopped.
  bool Tick();

  // The local packets stamped so far, for the peers; the caller sends and clears them.
  std::vector<PlayerPacket>& Outgoing() { return outgoing_; }

  bool Stalled() const { return stalled_; }
  // How often predicted frames were re-simulated, and how many ticks in all.
  int32_t Rollbacks() const { return rollbacks_; }
  int32_t ResimulatedTicks() const { return resimulatedTicks_; }
  // How often frames already simulated were replaced by frames simulated
  // from other inputs, by a rollback or by the verified run of a
  // mispredicted tick: what a view must smooth over.
  int32_t Corrections() const { return corrections_; }

 private:
  struct TickRecord {
    int32_t tick = -1;
    uint8_t confirmed = 0;  // bit per slot
    uint64_t usedHash = 0;  // of the inputs its newest predicted simulation used
    TickInputs inputs;      // the confirmed parts
    // Stream mode: the local slots' parts as stamped, this device's prediction.
    uint8_t ownStamped = 0;
    TickInputs own;
  };

  const TickInputs& ConfirmedInputs(int32_t tick) const override;
  // Inputs already stamped or received for later ticks stay; predictions go.
  void ResyncInputs(int32_t tick) override;
  // The record of a tick inside the window, emptied first when it still
  // holds an older tick.
  TickRecord& Record(int32_t tick);
  // Whatever the tick's place holds (check its `tick`).
  const TickRecord& Peek(int32_t tick) const;
  bool AllConfirmed(int32_t tick) const;
  // Confirmed parts where known, the remote players' last confirmed input elsewhere.
  const TickInputs& BestInputs(int32_t tick);
  void Stamp(int32_t tick, bool current);
  // Verifies the confirmed ticks up to `limit`, then re-simulates the
  // predicted ticks from the first wrong prediction. False when stopped.
  bool Settle(int32_t limit);
  bool SimulatePredicted(int32_t tick);
  // Takes a slot's part of a tick: ignored when known already or verified,
  // dropped with a warning when too far ahead.
  void Accept(const PlayerPacket& packet);

  PredictionOptions options_;
  uint8_t players_;  // local | remote
  std::vector<TickRecord> history_;
  TickInputs local_;      // what the next stamp sends
  std::array<std::vector<uint8_t>, kMaxPlayers> localWire_;  // its commands' wire form
  TickInputs predicted_;  // scratch for BestInputs
  std::vector<PlayerPacket> outgoing_;
  int32_t stamped_ = 0;  // the last tick local inputs were stamped for
  int32_t changedFrom_ = INT32_MAX;  // earliest tick a packet arrived for since the last settle
  bool stalled_ = false;
  int32_t rollbacks_ = 0;
  int32_t resimulatedTicks_ = 0;
  int32_t corrections_ = 0;
};

}  // namespace sim
