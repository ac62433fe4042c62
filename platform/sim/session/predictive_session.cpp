/*
 * Runs ticks ahead of the confirmed inputs and repairs the predicted frames when the real inputs
 * turn out different. Local input is stamped onto ticks and queued as outgoing packets, while
 * packets from outside are merged through Accept into the same ring of tick records. Settle
 * verifies each tick in order once every awaited slot is confirmed, then re-simulates predicted
 * ticks whose inputs changed. Tick ties this together: settle, check the prediction window, stamp,
 * settle again, and predict the new tick if it could not be verified.
 */
#include "platform/sim/session/predictive_session.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace sim {

namespace {
// Ticks of inputs kept: the sync-test depth behind the verified tick, and
// packets far enough ahead for any peer that keeps to the same window.
constexpr size_t kHistoryTicks = 256;
constexpr int32_t kMaxDelay = 32;
constexpr int32_t kMaxWindow = kMaxSyncTestTicks;

uint8_t Bit(int32_t slot) { return static_cast<uint8_t>(1u << slot); }
}  // namespace

PredictiveSession::PredictiveSession(SessionSetup setup, PredictionOptions options)
    : Session(std::move(setup), options.maxPrediction, options.localSlots),
      options_(options),
      players_(static_cast<uint8_t>(options.localSlots | options.remoteSlots)) {
  if (options_.stream) {
    if (options_.remoteSlots != 0) throw std::invalid_argument("predictive session: remote slots in stream mode");
    // Every player slot is awaited here, the local ones included: 3 players give 0b111, and a tick
    // is verified only once ReceiveConfirmed has delivered all three parts.
    players_ = static_cast<uint8_t>((1u << PlayerCount()) - 1);
  }
  if ((options_.localSlots & options_.remoteSlots) != 0)
    throw std::invalid_argument("predictive session: a slot is both local and remote");
  if (players_ >> PlayerCount() != 0)
    throw std::invalid_argument("predictive session: a player slot beyond the player count");
  if (options_.maxPrediction < 1 || options_.maxPrediction > kMaxWindow)
    throw std::invalid_argument("predictive session: prediction window 1 to 32 ticks");
  if (options_.inputDelay < 0 || options_.inputDelay > kMaxDelay)
    throw std::invalid_argument("predictive session: input delay 0 to 32 ticks");
  if (Setup().syncTestTicks > options_.maxPrediction)
    throw std::invalid_argument("predictive session: sync-test depth beyond the prediction window");
  history_.resize(kHistoryTicks);
  outgoing_.reserve(64);
}

PredictiveSession::~PredictiveSession() { Destroy(); }

void PredictiveSession::ResyncInputs(int32_t tick) {
  // Never moves back, so ticks that were already stamped and queued are not stamped a second time.
  stamped_ = std::max(stamped_, tick);
  changedFrom_ = INT32_MAX;
  stalled_ = false;
}

// Returns the ring record for a tick, wiping it first if it still belongs to another one. Asking
// for a tick that has already left the ring would therefore erase the newer tick in its place;
// Peek reads without this claim, so its result may belong to another tick.
PredictiveSession::TickRecord& PredictiveSession::Record(int32_t tick) {
  TickRecord& r = history_[static_cast<size_t>(tick) % history_.size()];
  if (r.tick != tick) {
    r.tick = tick;
    r.confirmed = 0;
    r.usedHash = 0;
    r.inputs.Clear();
    if (r.ownStamped != 0) r.own.Clear();
    r.ownStamped = 0;
  }
  return r;
}

const PredictiveSession::TickRecord& PredictiveSession::Peek(int32_t tick) const {
  return history_[static_cast<size_t>(tick) % history_.size()];
}

const TickInputs& PredictiveSession::ConfirmedInputs(int32_t tick) const { return Peek(tick).inputs; }

bool PredictiveSession::AllConfirmed(int32_t tick) const {
  const TickRecord& r = Peek(tick);
  return r.tick == tick && (r.confirmed & players_) == players_;
}

void PredictiveSession::SetLocalInput(int32_t slot, std::span<const uint8_t> input) {
  if (slot < 0 || slot >= kMaxPlayers || (options_.localSlots & Bit(slot)) == 0)
    throw std::out_of_range("player");
  InputBytes& bytes = local_.input[static_cast<size_t>(slot)];
  bytes = {};
  std::copy_n(input.begin(), std::min<size_t>(input.size(), Setup().inputBytes), bytes.begin());
}

CommandResult PredictiveSession::SendEncodedCommand(int32_t slot, std::span<const uint8_t> wire) {
  if (slot < 0 || slot >= kMaxPlayers || (options_.localSlots & Bit(slot)) == 0)
    throw std::out_of_range("player");
  CommandSlot& c = local_.commands[static_cast<size_t>(slot)];
  if (!c.Empty()) return {CommandError::SlotBusy, BitError::None, c.kind};
  // Decoded as if it came from a peer, so that a command the other devices would refuse, such as
  // an engine kind, is refused here before it is simulated or sent.
  const CommandResult r = DecodeCommand(Commands(), wire, CommandSource::Peer, c);
  if (r.ok()) localWire_[static_cast<size_t>(slot)].assign(wire.begin(), wire.end());
  return r;
}

bool PredictiveSession::SetPlayerRecord(int32_t slot, std::span<const uint8_t> record) {
  if (slot < 0 || slot >= kMaxPlayers || (options_.localSlots & Bit(slot)) == 0)
    throw std::out_of_range("player");
  return AcceptRecord(slot, record, local_.records[static_cast<size_t>(slot)]);
}

// Writes the local slots' part of a tick and queues the matching packets. The input stays in
// local_ and is stamped again on later ticks, while a command or record is moved out and so
// reaches exactly one tick.
void PredictiveSession::Stamp(int32_t tick, bool current) {
  TickRecord& r = Record(tick);
  for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
    if ((options_.localSlots & Bit(slot)) == 0) continue;
    const auto s = static_cast<size_t>(slot);
    PlayerPacket& p = outgoing_.emplace_back();
    p.tick = tick;
    p.slot = slot;
    p.connected = true;
    // In stream mode the stamp is only a prediction; the stream confirms.
    TickInputs& into = options_.stream ? r.own : r.inputs;
    into.connected |= Bit(slot);
    if (options_.stream)
      r.ownStamped |= Bit(slot);
    else
      r.confirmed |= Bit(slot);
    if (!current) continue;  // the ticks before the first delayed input carry none
    p.input = local_.input[s];
    into.input[s] = local_.input[s];
    if (!local_.commands[s].Empty()) {
      into.commands[s] = local_.commands[s];
      p.command = localWire_[s];
      local_.commands[s] = {};
      localWire_[s].clear();
    }
    if (!local_.records[s].empty()) {
      into.records[s] = local_.records[s];
      p.record = local_.records[s];
      local_.records[s].clear();
    }
  }
}

// In stream mode there are no remote slots, so every packet given to this method is dropped with a
// warning.
void PredictiveSession::Receive(const PlayerPacket& packet) {
  const int32_t slot = packet.slot;
  if (slot < 0 || slot >= kMaxPlayers || (options_.remoteSlots & Bit(slot)) == 0) {
    Warn("packet for slot " + std::to_string(slot) + ", which is not a remote player, dropped");
    return;
  }
  Accept(packet);
}

void PredictiveSession::ReceiveConfirmed(const PlayerPacket& part) {
  if (!options_.stream) {
    Warn("a confirmed part outside stream mode, dropped");
    return;
  }
  if (part.slot < 0 || part.slot >= PlayerCount()) {
    Warn("confirmed part for slot " + std::to_string(part.slot) + ", beyond the player count, dropped");
    return;
  }
  Accept(part);
}

void PredictiveSession::Accept(const PlayerPacket& packet) {
  const int32_t slot = packet.slot;
  if (packet.tick <= verifiedTick_) return;  // a late duplicate
  const int32_t ahead = static_cast<int32_t>(history_.size()) - Setup().syncTestTicks - 2;
  // Keeps a far packet from reusing a record that is still needed. With sync-test depth 2 the
  // limit is 252 ticks: at verified tick 10, tick 262 is accepted and takes the place of tick 6.
  if (packet.tick > verifiedTick_ + ahead) {
    Warn("packet of slot " + std::to_string(slot) + " for tick " + std::to_string(packet.tick) +
         " is too far ahead, dropped");
    return;
  }
  TickRecord& r = Record(packet.tick);
  if ((r.confirmed & Bit(slot)) != 0) return;  // a duplicate
  const auto s = static_cast<size_t>(slot);
  r.inputs.input[s] = {};
  std::copy_n(packet.input.begin(), Setup().inputBytes, r.inputs.input[s].begin());
  if (packet.connected) r.inputs.connected |= Bit(slot);
  if (!packet.command.empty()) {
    // A command that fails to decode costs only itself: the slot is still confirmed below, so the
    // tick can be verified with its input.
    const CommandResult c = DecodeCommand(Commands(), packet.command, CommandSource::Peer, r.inputs.commands[s]);
    if (!c.ok())
      Warn("command of slot " + std::to_string(slot) + " for tick " + std::to_string(packet.tick) +
           " dropped: " + CommandErrorName(c.error) +
           (c.bitError != BitError::None ? std::string(" (") + BitErrorName(c.bitError) + ")" : std::string()));
  }
  if (!packet.record.empty()) AcceptRecord(slot, packet.record, r.inputs.records[s]);
  r.confirmed |= Bit(slot);
  // The lowest tick touched since the last Settle, which is where its search for changed
  // predictions starts.
  changedFrom_ = std::min(changedFrom_, packet.tick);
}

// Starts from the confirmed parts and fills in the slots still missing. The result lives in
// predicted_ and is overwritten by the next call.
const TickInputs& PredictiveSession::BestInputs(int32_t tick) {
  TickRecord& r = Record(tick);
  predicted_ = r.inputs;
  for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
    if ((players_ & Bit(slot)) == 0 || (r.confirmed & Bit(slot)) != 0) continue;
    const auto s = static_cast<size_t>(slot);
    if ((r.ownStamped & Bit(slot)) != 0) {
      // This device's own part as it stamped it.
      predicted_.input[s] = r.own.input[s];
      predicted_.commands[s] = r.own.commands[s];
      predicted_.records[s] = r.own.records[s];
      predicted_.connected |= Bit(slot);
      continue;
    }
    // Repeat the slot's newest confirmed input before this tick.
    for (int32_t u = tick - 1; u >= 1 && u >= verifiedTick_; --u) {
      const TickRecord& earlier = Peek(u);
      if (earlier.tick != u || (earlier.confirmed & Bit(slot)) == 0) continue;
      predicted_.input[s] = earlier.inputs.input[s];
      if ((earlier.inputs.connected & Bit(slot)) != 0) predicted_.connected |= Bit(slot);
      break;
    }
  }
  return predicted_;
}

bool PredictiveSession::SimulatePredicted(int32_t tick) {
  const TickInputs& in = BestInputs(tick);
  // Settle compares this hash with that of the inputs known later to tell whether the frame still
  // holds.
  Record(tick).usedHash = HashInputs(in);
  return Simulate(tick, in, false);
}

// Verifies ticks up to limit, then brings the predicted frames back in line up to the tick that
// was present on entry. Say 5 is verified, 8 is predicted, and 6 and 7 become confirmed with only
// 7 different: 6 and 7 are verified, from becomes 8, and 8 is simulated again. Had only 8 been
// mispredicted and confirmed too, it would count as a correction but not a rollback, since no
// predicted frame follows it.
bool PredictiveSession::Settle(int32_t limit) {
  const int32_t present = predictedTick_;
  int32_t from = INT32_MAX;  // the first predicted frame that is now stale
  bool corrected = false;    // a frame already simulated is replaced by one from other inputs
  auto correct = [&] {
    if (!corrected) ++corrections_;
    corrected = true;
  };
  while (verifiedTick_ < limit && AllConfirmed(verifiedTick_ + 1)) {
    const int32_t t = verifiedTick_ + 1;
    TickRecord& r = Record(t);
    if (t <= present && HashInputs(r.inputs) != r.usedHash) correct();
    if (t < present && from == INT32_MAX && HashInputs(r.inputs) != r.usedHash) {
      from = t + 1;
      predictedTick_ = t - 1;  // what follows t was predicted from the wrong frame
    }
    if (!Simulate(t, r.inputs, true)) return false;
    if (!AfterVerified(t)) return false;
  }
  const int32_t changed = changedFrom_;
  changedFrom_ = INT32_MAX;
  if (present <= verifiedTick_) return true;

  // Otherwise the predicted frames stay valid up to the first tick whose
  // inputs now differ from those it was simulated with.
  if (from == INT32_MAX) {
    // Without new packets changed is INT32_MAX and the loop does not run. A packet that matches
    // its prediction leaves the hashes equal, so nothing is simulated again; the first mismatch
    // makes that tick and all later ones stale.
    for (int32_t t = std::max(changed, verifiedTick_ + 1); t <= present; ++t)
      if (HashInputs(BestInputs(t)) != Record(t).usedHash) {
        from = t;
        predictedTick_ = t - 1;
        break;
      }
    if (from == INT32_MAX) return true;
  }
  // The loop above may have verified ticks beyond the first stale one, and those need no new
  // prediction.
  from = std::max(from, verifiedTick_ + 1);
  ++rollbacks_;
  correct();
  for (int32_t t = from; t <= present; ++t) {
    ++resimulatedTicks_;
    if (!SimulatePredicted(t)) return false;
  }
  return true;
}

bool PredictiveSession::Tick() {
  if (!EnsureStarted()) return false;
  if (!Settle(predictedTick_)) return false;
  // With a window of 8 and tick 5 verified, tick 13 may still be predicted but 14 may not.
  // Returning before Stamp leaves the pending input and commands in place for a later call.
  if (predictedTick_ + 1 - verifiedTick_ > options_.maxPrediction) {
    stalled_ = true;
    return false;
  }
  stalled_ = false;
  const int32_t next = predictedTick_ + 1;
  // Usually stamps one tick. With delay 3 and stamped_ at 0, the first call stamps ticks 1 to 4,
  // and only tick 4 carries the current input.
  for (int32_t t = stamped_ + 1; t <= next + options_.inputDelay; ++t) Stamp(t, t == next + options_.inputDelay);
  stamped_ = next + options_.inputDelay;
  // Stamping may have supplied the last missing part of the new tick, for example with no delay
  // and all remote packets already in. It is then verified directly and needs no prediction.
  if (!Settle(next)) return false;
  return predictedTick_ >= next || SimulatePredicted(next);
}

}  // namespace sim
