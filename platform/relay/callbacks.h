// The observers a relay client calls back, all inside its Service() call and
// in the order they were added. A target implements the observers it wants;
// Client::AddCallbackTarget files it under each of them.
#pragma once

#include <string>
#include <vector>

#include "platform/relay/disconnect_cause.h"
#include "platform/relay/room_messages.h"

namespace relay {

class CallbackTarget {
 public:
  virtual ~CallbackTarget() = default;
};

class ConnectionCallbacks : public virtual CallbackTarget {
 public:
  virtual void OnConnectedToNameServer() {}
  virtual void OnRegionListReceived(const std::vector<std::string>& /*codes*/) {}
  virtual void OnConnectedToMaster() {}
  virtual void OnDisconnected(DisconnectCause /*cause*/) {}
  // A refused ticket: the relay's reason, before OnDisconnected.
  virtual void OnCustomAuthenticationFailed(const std::string& /*message*/) {}
};

// The answers to room operations. Codes are RoomError's.
class MatchmakingCallbacks : public virtual CallbackTarget {
 public:
  virtual void OnCreatedRoom() {}  // OnJoinedRoom follows
  virtual void OnCreateRoomFailed(int32_t /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinedRoom() {}
  virtual void OnJoinRoomFailed(int32_t /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinRandomFailed(int32_t /*code*/, const std::string& /*message*/) {}
  virtual void OnLeftRoom() {}
};

// What happens in the room the client is in; the room view is up to date
// when these run.
class InRoomCallbacks : public virtual CallbackTarget {
 public:
  virtual void OnPlayerEnteredRoom(const RoomPlayer& /*player*/) {}
  // player.inactive: the link was lost and the seat is held.
  virtual void OnPlayerLeftRoom(const RoomPlayer& /*player*/) {}
  virtual void OnRoomPropertiesUpdate(const Table& /*changed*/) {}
  virtual void OnPlayerPropertiesUpdate(const RoomPlayer& /*player*/, const Table& /*changed*/) {}
  virtual void OnMasterClientSwitched(const RoomPlayer& /*master*/) {}
};

class EventCallbacks : public virtual CallbackTarget {
 public:
  virtual void OnEvent(uint8_t /*code*/, const EventContent& /*content*/, int32_t /*sender*/) {}
};

}  // namespace relay
