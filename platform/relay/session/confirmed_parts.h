// A confirmed tick of the relay's stream as the stream-mode session takes
// it: one part per slot below the player count, with the slot's input (zero
// when the tick holds none), its connected bit, and its command and record.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/relay/session_messages.h"
#include "platform/sim/session/predictive_session.h"

namespace relay {

std::vector<sim::PlayerPacket> ConfirmedParts(const SessionTick& tick, int32_t playerCount);

}  // namespace relay
