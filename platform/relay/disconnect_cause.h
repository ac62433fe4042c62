// Why a relay connection ended. The number is the cause's code on the wire
// (the data of a transport disconnect), so codes never change.
#pragma once

#include <cstdint>
#include <optional>

namespace relay {

enum class DisconnectCause : uint8_t {
  None = 0,
  Exception = 1,
  ServerTimeout = 2,        // nothing arrived for the time-out while the client serviced
  ClientTimeout = 3,        // the link was lost after the client had not serviced for that long
  ServerLogic = 4,          // the relay closed it on purpose (a kick, a malformed message)
  ServerUnknownReason = 5,  // the relay closed it for a reason it does not tell
  ClientLogic = 6,
  ApplicationQuit = 7,
  NameResolution = 8,
  ConnectFailed = 9,
  BadTicket = 10,
  TicketExpired = 11,
  UnknownRegion = 12,
  UserIdInUse = 13,  // a newer connection took over the user id
  ProtocolMismatch = 14,
};

inline constexpr uint8_t kLastDisconnectCause = 14;

// "None", "ServerTimeout", ...
const char* DisconnectCauseName(DisconnectCause cause);
std::optional<DisconnectCause> DisconnectCauseFromCode(uint32_t code);
std::optional<DisconnectCause> DisconnectCauseFromName(const char* name);
// The six causes after which reconnecting (and rejoining) is worth trying.
bool IsRecoverable(DisconnectCause cause);

}  // namespace relay
