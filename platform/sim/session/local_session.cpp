/*
 * Runs each tick once as a verified one: the setters collect inputs, connection states, commands
 * and records in next_, and Tick copies them into the history record of the coming tick and
 * simulates from that copy. ConfirmedInputs reads the same records back by tick number. A slot
 * outside 0 to kMaxPlayers - 1 throws.
 */
#include "platform/sim/session/local_session.h"

#include <algorithm>
#include <stdexcept>

namespace sim {

namespace {
void CheckSlot(int32_t slot) {
  if (slot < 0 || slot >= kMaxPlayers) throw std::out_of_range("player");
}
}  // namespace

LocalSession::LocalSession(SessionSetup setup, uint8_t localSlots) : Session(std::move(setup), 0, localSlots) {
  // One record more than the sync-test depth, used as a ring by tick modulo size: at depth 2, tick
  // 5 overwrites tick 2, and ticks 3 to 5 stay readable.
  history_.resize(static_cast<size_t>(Setup().syncTestTicks) + 1);
}

LocalSession::~LocalSession() { Destroy(); }

void LocalSession::SetInput(int32_t slot, std::span<const uint8_t> input) {
  CheckSlot(slot);
  InputBytes& bytes = next_.input[static_cast<size_t>(slot)];
  bytes = {};
  std::copy_n(input.begin(), std::min<size_t>(input.size(), Setup().inputBytes), bytes.begin());
}

void LocalSession::SetConnected(int32_t slot, bool connected) {
  CheckSlot(slot);
  const auto bit = static_cast<uint8_t>(1u << slot);
  next_.connected = static_cast<uint8_t>(connected ? next_.connected | bit : next_.connected & ~bit);
}

CommandResult LocalSession::SendEncodedCommand(int32_t slot, std::span<const uint8_t> wire) {
  CheckSlot(slot);
  CommandSlot& c = next_.commands[static_cast<size_t>(slot)];
  // The command already waiting is kept, and the result carries its kind.
  if (!c.Empty()) return {CommandError::SlotBusy, BitError::None, c.kind};
  return DecodeCommand(Commands(), wire, CommandSource::Local, c);
}

bool LocalSession::SetPlayerRecord(int32_t slot, std::span<const uint8_t> record) {
  CheckSlot(slot);
  return AcceptRecord(slot, record, next_.records[static_cast<size_t>(slot)]);
}

const TickInputs& LocalSession::ConfirmedInputs(int32_t tick) const {
  return history_[static_cast<size_t>(tick) % history_.size()];
}

bool LocalSession::Tick() {
  if (!EnsureStarted()) return false;
  const int32_t tick = verifiedTick_ + 1;
  TickInputs& in = history_[static_cast<size_t>(tick) % history_.size()];
  in = next_;
  // A failed tick returns before the clearing below, so next_ is left as it was.
  if (!Simulate(tick, in, true)) return false;
  // Inputs and connection states stay; commands and records belong to one tick.
  next_.commands = {};
  for (auto& r : next_.records) r.clear();
  return AfterVerified(tick);
}

}  // namespace sim
