/*
 * Spreads one confirmed tick over a packet per slot: ConfirmedParts starts from default packets
 * and fills in only what the tick holds. A player count of zero or less gives an empty list.
 */
#include "platform/relay/session/confirmed_parts.h"

#include <algorithm>

namespace relay {

std::vector<sim::PlayerPacket> ConfirmedParts(const SessionTick& tick, int32_t playerCount) {
  std::vector<sim::PlayerPacket> parts(static_cast<size_t>(std::max(playerCount, 0)));
  for (int32_t slot = 0; slot < playerCount; ++slot) {
    sim::PlayerPacket& part = parts[static_cast<size_t>(slot)];
    part.tick = tick.tick;
    part.slot = slot;
    part.connected = (tick.connected >> slot & 1) != 0;
    if (static_cast<size_t>(slot) < tick.inputs.size()) {
      const std::vector<uint8_t>& in = tick.inputs[static_cast<size_t>(slot)];
      // The shorter length wins, so a short input leaves the rest of the packet's bytes at their
      // defaults.
      std::copy_n(in.begin(), std::min(in.size(), part.input.size()), part.input.begin());
    }
  }
  for (const SessionCommandPart& c : tick.commands)
    if (c.slot >= 0 && c.slot < playerCount) parts[static_cast<size_t>(c.slot)].command = c.bytes;
  for (const SessionCommandPart& r : tick.records)
    if (r.slot >= 0 && r.slot < playerCount) parts[static_cast<size_t>(r.slot)].record = r.bytes;
  return parts;
}

}  // namespace relay
