// The states of a relay client. A connect rests at ConnectedToMasterServer;
// a region switch passes ConnectingToMasterServer and never Disconnected.
#pragma once

#include <cstdint>

namespace relay {

enum class ClientState : uint8_t {
  Disconnected,
  ConnectingToNameServer,
  ConnectedToNameServer,
  Authenticating,
  ConnectingToMasterServer,
  ConnectedToMasterServer,
  ConnectingToGameServer,
  ConnectedToGameServer,
  Joining,
  Joined,
  Leaving,
  Disconnecting,
};

const char* ClientStateName(ClientState state);
// The states a client rests in, where it is connected and ready for an operation.
bool IsResting(ClientState state);

}  // namespace relay
