/*
 * Keeps the client's picture of its room in step with the relay's notices and tells the registered
 * targets. Apply changes room_ and the local player at once and returns a function that makes the
 * callbacks, so the caller decides when they run and they see the new state. An empty function
 * means there is nothing to report, so test it before calling it. StateAfter works out the client
 * state a notice leads to and changes nothing itself.
 */
#include "platform/relay/room_mirror.h"

#include <algorithm>

#include "platform/relay/client.h"

namespace relay {

namespace {

// Takes out each occurrence of the target. A null target, from a failed cast in RemoveTarget,
// matches nothing, as AddTarget stores no nulls.
template <class T>
void Remove(std::vector<T*>& list, T* target) {
  list.erase(std::remove(list.begin(), list.end(), target), list.end());
}

// Calls each target of the list, by index, so that a callback may add or
// remove targets.
template <class T, class Call>
std::function<void()> Each(std::vector<T*>& list, Call call) {
  // The list is held by reference, so the function must run while the mirror still exists, and it
  // calls the targets registered at that time. The call itself is copied.
  return [&list, call] {
    for (size_t i = 0; i < list.size(); ++i) call(*list[i]);
  };
}

}  // namespace

// A target goes into one list for each callback interface it implements. Adding it twice means it
// is called twice.
void RoomMirror::AddTarget(CallbackTarget* target) {
  if (auto* t = dynamic_cast<MatchmakingCallbacks*>(target)) matchmaking_.push_back(t);
  if (auto* t = dynamic_cast<InRoomCallbacks*>(target)) inRoom_.push_back(t);
  if (auto* t = dynamic_cast<EventCallbacks*>(target)) events_.push_back(t);
}

// The target must still be alive, since dynamic_cast looks at the object.
void RoomMirror::RemoveTarget(CallbackTarget* target) {
  Remove(matchmaking_, dynamic_cast<MatchmakingCallbacks*>(target));
  Remove(inRoom_, dynamic_cast<InRoomCallbacks*>(target));
  Remove(events_, dynamic_cast<EventCallbacks*>(target));
}

std::optional<ClientState> RoomMirror::StateAfter(const RoomNotice& notice, ClientState current) {
  if (std::holds_alternative<JoinedRoom>(notice)) return ClientState::Joined;
  if (std::holds_alternative<LeftRoom>(notice)) return ClientState::ConnectedToMasterServer;
  // A failure while already in a room, such as AlreadyInRoom, leaves the client in that room, so
  // the state stays.
  if (std::holds_alternative<OperationFailed>(notice) && current != ClientState::Joined)
    return ClientState::ConnectedToMasterServer;
  return std::nullopt;
}

// Leaves lastRoom and the player's properties alone; the LeftRoom branch of Apply empties lastRoom
// itself.
void RoomMirror::Clear(LocalPlayer& local) {
  room_.reset();
  local.actorNumber = 0;
  local.isMaster = false;
}

std::function<void()> RoomMirror::Apply(const RoomNotice& notice, LocalPlayer& local) {
  if (auto* joined = std::get_if<JoinedRoom>(&notice)) {
    const RoomSnapshot& snapshot = joined->room;
    Room room{snapshot.name, snapshot.options, snapshot.expectedUsers, snapshot.masterActor, snapshot.localActor, {}};
    for (const RoomPlayer& player : snapshot.players) room.players[player.actor] = player;
    room_ = std::move(room);
    lastRoom = snapshot.name;
    local.actorNumber = snapshot.localActor;
    local.isMaster = snapshot.masterActor == snapshot.localActor;
    // The relay's record of the own player replaces the local properties. If the list lacks that
    // player, they stay as they were.
    auto own = room_->players.find(snapshot.localActor);
    if (own != room_->players.end()) local.properties = own->second.properties;
    // Copied, as the returned function may run after the notice is gone; the other branches copy
    // their data for the same reason.
    bool created = joined->created;
    return Each(matchmaking_, [created](MatchmakingCallbacks& t) {
      if (created) t.OnCreatedRoom();
      t.OnJoinedRoom();
    });
  }
  if (auto* failed = std::get_if<OperationFailed>(&notice)) {
    OperationFailed f = *failed;
    return Each(matchmaking_, [f](MatchmakingCallbacks& t) {
      if (f.operation == RoomOperation::Create) t.OnCreateRoomFailed(f.code, f.message);
      if (f.operation == RoomOperation::Join) t.OnJoinRoomFailed(f.code, f.message);
      if (f.operation == RoomOperation::JoinRandom) t.OnJoinRandomFailed(f.code, f.message);
    });
  }
  if (std::holds_alternative<LeftRoom>(notice)) {
    Clear(local);
    lastRoom.clear();
    return Each(matchmaking_, [](MatchmakingCallbacks& t) { t.OnLeftRoom(); });
  }
  if (auto* counters = std::get_if<OnlineCounters>(&notice)) {
    counters_ = *counters;
    return {};
  }
  // The kinds handled above need no room. All those below use room_, so this check has to stand
  // between them.
  if (!room_) return {};  // a notice of a room this client has left
  if (auto* entered = std::get_if<PlayerEntered>(&notice)) {
    RoomPlayer player = entered->player;
    room_->players[player.actor] = player;
    return Each(inRoom_, [player](InRoomCallbacks& t) { t.OnPlayerEnteredRoom(player); });
  }
  if (auto* gone = std::get_if<PlayerLeft>(&notice)) {
    auto found = room_->players.find(gone->actor);
    if (found == room_->players.end()) return {};
    // Copied before the erase below, so the callback can still show who left.
    RoomPlayer player = found->second;
    player.inactive = gone->inactive;
    if (gone->inactive)
      found->second.inactive = true;
    else
      room_->players.erase(found);
    return Each(inRoom_, [player](InRoomCallbacks& t) { t.OnPlayerLeftRoom(player); });
  }
  if (auto* changed = std::get_if<PlayerPropertiesChanged>(&notice)) {
    auto found = room_->players.find(changed->actor);
    if (found == room_->players.end()) return {};
    MergeInto(found->second.properties, changed->changed);
    // The local player has its own copy of the properties, which must follow the merged ones.
    if (changed->actor == room_->localActor) local.properties = found->second.properties;
    RoomPlayer player = found->second;
    // Holds the changes as sent, so a removed key still reaches the callback, with a none value.
    Table keys = changed->changed;
    return Each(inRoom_, [player, keys](InRoomCallbacks& t) { t.OnPlayerPropertiesUpdate(player, keys); });
  }
  if (auto* changed = std::get_if<RoomChanged>(&notice)) {
    MergeInto(room_->options.properties, changed->changed);
    if (changed->open) room_->options.open = *changed->open;
    if (changed->expectedUsers) room_->expectedUsers = *changed->expectedUsers;
    // A change of only open or the expected users is stored without a callback.
    if (changed->changed.empty()) return {};
    Table keys = changed->changed;
    return Each(inRoom_, [keys](InRoomCallbacks& t) { t.OnRoomPropertiesUpdate(keys); });
  }
  if (auto* master = std::get_if<MasterSwitched>(&notice)) {
    room_->masterActor = master->actor;
    local.isMaster = master->actor == room_->localActor;
    auto found = room_->players.find(master->actor);
    // A master missing from the player list is still reported, as a player with nothing but its
    // actor number.
    RoomPlayer player = found != room_->players.end() ? found->second : RoomPlayer{master->actor, {}, {}, {}, false};
    return Each(inRoom_, [player](InRoomCallbacks& t) { t.OnMasterClientSwitched(player); });
  }
  // The only kind left. A notice type added without a branch above would make std::get throw here.
  const auto& event = std::get<EventReceived>(notice);
  EventReceived e = event;
  return Each(events_, [e](EventCallbacks& t) { t.OnEvent(e.code, e.content, e.sender); });
}

}  // namespace relay
