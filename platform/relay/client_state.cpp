/*
 * Two stateless lookups over ClientState: one gives a state's name as text, the other tells the
 * states a client can stay in from those it only passes through.
 */
#include "platform/relay/client_state.h"

namespace relay {

// Returns string literals, so the pointer stays valid for good. A value outside the enum, such as
// one cast from a stray number, gives "Unknown".
const char* ClientStateName(ClientState state) {
  switch (state) {
    case ClientState::Disconnected: return "Disconnected";
    case ClientState::ConnectingToNameServer: return "ConnectingToNameServer";
    case ClientState::ConnectedToNameServer: return "ConnectedToNameServer";
    case ClientState::Authenticating: return "Authenticating";
    case ClientState::ConnectingToMasterServer: return "ConnectingToMasterServer";
    case ClientState::ConnectedToMasterServer: return "ConnectedToMasterServer";
    case ClientState::ConnectingToGameServer: return "ConnectingToGameServer";
    case ClientState::ConnectedToGameServer: return "ConnectedToGameServer";
    case ClientState::Joining: return "Joining";
    case ClientState::Joined: return "Joined";
    case ClientState::Leaving: return "Leaving";
    case ClientState::Disconnecting: return "Disconnecting";
  }
  return "Unknown";
}

// Disconnected is not among them, nor are Joining and Leaving, which wait for an answer.
bool IsResting(ClientState state) {
  return state == ClientState::ConnectedToMasterServer || state == ClientState::Joined;
}

}  // namespace relay
