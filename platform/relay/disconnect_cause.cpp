/*
 * Converts disconnect causes between enum, wire code and name, all through one table indexed by
 * code, and sorts them by whether a reconnect may help.
 */
#include "platform/relay/disconnect_cause.h"

#include <cstring>

namespace relay {

namespace {

const char* const kNames[] = {
    "None",        "Exception",       "ServerTimeout",  "ClientTimeout", "ServerLogic",
    "ServerUnknownReason", "ClientLogic", "ApplicationQuit", "NameResolution", "ConnectFailed",
    "BadTicket",   "TicketExpired",   "UnknownRegion",  "UserIdInUse",   "ProtocolMismatch",
};
// Catches a missing or extra name (15 names for a last code of 14), but not two names in the wrong
// order.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kLastDisconnectCause + 1);

}  // namespace

const char* DisconnectCauseName(DisconnectCause cause) {
  auto code = static_cast<uint8_t>(cause);
  return code <= kLastDisconnectCause ? kNames[code] : "Unknown";
}

// The range check comes before the narrowing cast, so 256 is rejected instead of wrapping to 0,
// None.
std::optional<DisconnectCause> DisconnectCauseFromCode(uint32_t code) {
  if (code > kLastDisconnectCause) return std::nullopt;
  return static_cast<DisconnectCause>(code);
}

std::optional<DisconnectCause> DisconnectCauseFromName(const char* name) {
  for (uint8_t code = 0; code <= kLastDisconnectCause; ++code)
    if (std::strcmp(kNames[code], name) == 0) return static_cast<DisconnectCause>(code);
  return std::nullopt;
}

// A cause not listed here, a newly added one included, counts as not recoverable.
bool IsRecoverable(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::None:
    case DisconnectCause::Exception:
    case DisconnectCause::ServerTimeout:
    case DisconnectCause::ClientTimeout:
    case DisconnectCause::ServerLogic:
    case DisconnectCause::ServerUnknownReason:
      return true;
    default:
      return false;
  }
}

}  // namespace relay
