/*
 * Stands in for a relay client in tests without any network: it logs most calls as short texts,
 * returns results the test has set, and plays back notices the test raises. Raised notices wait in
 * one queue and reach listeners, callback targets and the session listener when Service() runs, in
 * the order they were raised. Requests such as a connect or join never cause a notice themselves,
 * so the test must raise what should follow. Room notices go through a RoomMirror, which holds the
 * current room.
 */
#include "platform/relay/testing/scripted_client.h"

#include <algorithm>

#include "platform/relay/testing/table_json.h"

namespace relay::testing {

// The state changes at once, but listeners hear of it at the next Service(). Both states are
// captured by value, so two changes before one Service() are still reported as two separate steps.
void ScriptedClient::SetState(ClientState next) {
  ClientState previous = state_;
  state_ = next;
  pending_.push_back([this, previous, next] {
    // The size is read again on each pass, so a listener may add another one while this runs.
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i](previous, next);
  });
}

void ScriptedClient::RaiseConnectedToMaster() {
  pending_.push_back([this] {
    for (size_t i = 0; i < connection_.size(); ++i) connection_[i]->OnConnectedToMaster();
  });
}

// Leaves the state alone; a test that wants the state to change as well calls SetState().
void ScriptedClient::RaiseDisconnected(DisconnectCause cause) {
  pending_.push_back([this, cause] {
    for (size_t i = 0; i < connection_.size(); ++i) connection_[i]->OnDisconnected(cause);
  });
}

void ScriptedClient::RaiseRoomNotice(RoomNotice notice) {
  pending_.push_back([this, notice] {
    // The next state is worked out on delivery and not when raised, so each queued room notice
    // starts from the state left by the one before it.
    if (auto next = RoomMirror::StateAfter(notice, state_)) {
      ClientState previous = state_;
      state_ = *next;
      for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i](previous, *next);
    }
    // Listeners have heard the new state by now, and the mirror is updated before the callbacks it
    // returns are run. An empty result means there is nobody to tell.
    if (auto callbacks = mirror_.Apply(notice, player)) callbacks();
  });
}

void ScriptedClient::SetUserId(const std::string& userId) {
  calls.push_back("SetUserId(" + userId + ")");
  player.userId = userId;
}

void ScriptedClient::SetNickname(const std::string& nickname) {
  calls.push_back("SetNickname(" + nickname + ")");
  player.nickname = nickname;
}

void ScriptedClient::SetTicket(const std::string& value) {
  calls.push_back("SetTicket");  // never the ticket itself
  ticket = value;
}

void ScriptedClient::SetTransportTuning(const TransportTuning& value) {
  calls.push_back("SetTransportTuning");
  tuning = value;
}

void ScriptedClient::AddCallbackTarget(CallbackTarget* target) {
  calls.push_back("AddCallbackTarget");
  // A target joins this list only if it implements the connection callbacks, but the mirror is
  // given every target.
  if (auto* connection = dynamic_cast<ConnectionCallbacks*>(target)) connection_.push_back(connection);
  mirror_.AddTarget(target);
}

void ScriptedClient::RemoveCallbackTarget(CallbackTarget* target) {
  calls.push_back("RemoveCallbackTarget");
  auto* connection = dynamic_cast<ConnectionCallbacks*>(target);
  // For a target without connection callbacks the pointer is null and matches nothing, as null is
  // never stored. A target added twice loses both entries.
  connection_.erase(std::remove(connection_.begin(), connection_.end(), connection), connection_.end());
  mirror_.RemoveTarget(target);
}

bool ScriptedClient::ConnectUsingSettings(const AppSettings& settings) {
  calls.push_back("ConnectUsingSettings(" + settings.fixedRegion + ")");
  return connectResult;
}

void ScriptedClient::Service() {
  calls.push_back("Service");
  // A notice may queue more notices, and those are delivered in this same call: with one waiting
  // that adds another, the size grows to 2 and the loop goes on. Each notice is moved out before
  // it runs, because growing the queue can move its elements.
  for (size_t i = 0; i < pending_.size(); ++i) {
    auto notice = std::move(pending_[i]);
    notice();
  }
  pending_.clear();
}

bool ScriptedClient::SendSession(std::span<const uint8_t> bytes, bool reliable) {
  // Outside a room nothing is recorded and the caller is told so.
  if (!InRoom()) return false;
  // The span does not own its bytes, so they are copied for the test to look at later.
  sessionSent.emplace_back(std::vector<uint8_t>(bytes.begin(), bytes.end()), reliable);
  return true;
}

void ScriptedClient::RaiseSessionNotice(std::vector<uint8_t> notice) {
  pending_.push_back([this, notice = std::move(notice)] {
    // The listener is looked up on delivery, so one set after the notice was raised still gets it;
    // with none set, the notice is dropped.
    if (sessionListener_) sessionListener_(notice);
  });
}

bool ScriptedClient::ReconnectToMaster() {
  calls.push_back("ReconnectToMaster");
  return reconnectResult;
}

bool ScriptedClient::ConnectToRegionMaster(const std::string& region) {
  calls.push_back("ConnectToRegionMaster(" + region + ")");
  return regionResult;
}

// Logs the cause and does nothing more; the state and the callbacks are up to the test.
void ScriptedClient::Disconnect(DisconnectCause cause) {
  calls.push_back(std::string("Disconnect(") + DisconnectCauseName(cause) + ")");
}

namespace {

// Puts commas between the ids: "m1" and "m2" give "m1,m2", and an empty list gives empty text.
std::string Joined(const std::vector<std::string>& ids) {
  std::string text;
  for (const std::string& id : ids) text += (text.empty() ? "" : ",") + id;
  return text;
}

const char* ReceiversName(EventReceivers receivers) {
  switch (receivers) {
    case EventReceivers::Master: return "Master";
    case EventReceivers::All: return "All";
    case EventReceivers::Listed: return "Listed";
  }
  // Reached only by a value outside the enumerators; without a default case, compilers can warn
  // when a new one is not handled.
  return "?";
}

}  // namespace

bool ScriptedClient::CreateRoom(const std::optional<std::string>& name, const RoomOptions&, const Table& ownProperties,
                                const std::vector<std::string>& expectedUsers) {
  // No name and an empty name log the same text. With name "eu-party" and users m1 and m2 the
  // entry is CreateRoom(eu-party;m1,m2).
  calls.push_back("CreateRoom(" + name.value_or("") + ";" + Joined(expectedUsers) + ")");
  // The player's own properties are merged even when the preset result is false.
  MergeInto(player.properties, ownProperties);
  return roomResult;
}

bool ScriptedClient::JoinRoom(const std::string& name, const Table& ownProperties) {
  calls.push_back("JoinRoom(" + name + ")");
  MergeInto(player.properties, ownProperties);
  return roomResult;
}

bool ScriptedClient::JoinRandomRoom(const Table& filter, const std::vector<std::string>& expectedUsers) {
  // The filter is logged as compact JSON, so a filter of U = 1 without users gives
  // JoinRandomRoom({"U":1};).
  calls.push_back("JoinRandomRoom(" + ToJson(filter).dump() + ";" + Joined(expectedUsers) + ")");
  return roomResult;
}

bool ScriptedClient::JoinOrCreateRoom(const std::string& name, const RoomOptions&,
                                      const std::vector<std::string>& expectedUsers) {
  calls.push_back("JoinOrCreateRoom(" + name + ";" + Joined(expectedUsers) + ")");
  return roomResult;
}

bool ScriptedClient::LeaveRoom() {
  calls.push_back("LeaveRoom");
  return roomResult;
}

bool ScriptedClient::ReconnectAndRejoin() {
  calls.push_back("ReconnectAndRejoin");
  return roomResult;
}

bool ScriptedClient::SetPlayerProperties(const Table& properties) {
  calls.push_back("SetPlayerProperties(" + ToJson(properties).dump() + ")");
  // Outside a room the properties take effect at once. Inside one, this call only logs, and the
  // test raises the room notice that reports the change.
  if (!mirror_.room()) MergeInto(player.properties, properties);
  return roomResult;
}

bool ScriptedClient::SetRoomProperties(const Table& properties) {
  calls.push_back("SetRoomProperties(" + ToJson(properties).dump() + ")");
  return roomResult;
}

bool ScriptedClient::SetExpectedUsers(const std::vector<std::string>& users) {
  calls.push_back("SetExpectedUsers(" + Joined(users) + ")");
  return roomResult;
}

bool ScriptedClient::SetOpen(bool open) {
  calls.push_back(std::string("SetOpen(") + (open ? "true" : "false") + ")");
  return roomResult;
}

bool ScriptedClient::RaiseEvent(uint8_t code, const EventContent&, EventReceivers receivers,
                                const std::vector<int32_t>&, bool reliable) {
  // The code is logged as a number, as in RaiseEvent(76,Master,reliable). The content and the
  // listed actors are left out of the log.
  calls.push_back("RaiseEvent(" + std::to_string(code) + "," + ReceiversName(receivers) + "," +
                  (reliable ? "reliable" : "unreliable") + ")");
  return roomResult;
}

}  // namespace relay::testing
