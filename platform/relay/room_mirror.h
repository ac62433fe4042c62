// RoomMirror: the client side of the room protocol that both relay clients
// share. It files the matchmaking, in-room and event observers, applies each
// notice of the relay to the room view, the local player and the counters,
// and gives the callbacks the notice calls for, to be run inside Service().
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/relay/callbacks.h"
#include "platform/relay/client_state.h"
#include "platform/relay/room.h"

namespace relay {

struct LocalPlayer;

class RoomMirror {
 public:
  void AddTarget(CallbackTarget* target);
  void RemoveTarget(CallbackTarget* target);

  // Applies the notice; gives the callbacks to run.
  std::function<void()> Apply(const RoomNotice& notice, LocalPlayer& local);
  // The state a notice leads to from `current`, nullopt for none.
  static std::optional<ClientState> StateAfter(const RoomNotice& notice, ClientState current);
  // Out of the room without a notice (the link is gone).
  void Clear(LocalPlayer& local);

  const Room* room() const { return room_ ? &*room_ : nullptr; }
  const OnlineCounters& counters() const { return counters_; }
  // The room to rejoin: the last one joined, until it is left on purpose.
  std::string lastRoom;

 private:
  std::optional<Room> room_;
  OnlineCounters counters_;
  std::vector<MatchmakingCallbacks*> matchmaking_;
  std::vector<InRoomCallbacks*> inRoom_;
  std::vector<EventCallbacks*> events_;
};

}  // namespace relay
