// ScriptedClient: a relay::Client for tests of the code above it. The test
// sets its state, its answers and its queries, and raises callbacks (which,
// as with the real client, reach the targets only inside Service()); every
// operation called on it is recorded, in order, as text such as
// "ConnectUsingSettings(eu)", "Disconnect(ClientLogic)", "JoinRoom(eu-abcd)"
// or "RaiseEvent(71,Master,unreliable)". Room notices raised by the test
// update the room view and call the room observers as the real client's do.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/relay/client.h"
#include "platform/relay/room_mirror.h"

namespace relay::testing {

class ScriptedClient : public Client {
 public:
  // What the operations that answer give.
  bool connectResult = true;
  bool reconnectResult = true;
  bool regionResult = true;
  bool roomResult = true;  // every room operation's
  // The queries' answers.
  std::string cloudRegion, bestRegion;
  std::vector<std::string> enabledRegions;
  LocalPlayer player;
  int64_t resent = 0;
  int32_t roundTripMs = 0;

  std::vector<std::string> calls;
  // The session requests sent, in order, with their reliability.
  std::vector<std::pair<std::vector<uint8_t>, bool>> sessionSent;

  // Moves to the state; listeners hear it at the next Service().
  void SetState(ClientState next);
  // Raises callbacks at the next Service().
  void RaiseConnectedToMaster();
  void RaiseDisconnected(DisconnectCause cause);
  // Applies a relay notice at the next Service(), moving the state as the
  // real client does (Joined, back to ConnectedToMasterServer).
  void RaiseRoomNotice(RoomNotice notice);
  // Hands an encoded session notice to the session listener at the next Service().
  void RaiseSessionNotice(std::vector<uint8_t> notice);

  void SetUserId(const std::string& userId) override;
  void SetNickname(const std::string& nickname) override;
  void SetTicket(const std::string& ticket) override;
  void SetTransportTuning(const TransportTuning& tuning) override;
  void AddCallbackTarget(CallbackTarget* target) override;
  void RemoveCallbackTarget(CallbackTarget* target) override;
  void AddStateListener(StateListener listener) override { listeners_.push_back(std::move(listener)); }
  bool ConnectUsingSettings(const AppSettings& settings) override;
  void Service() override;
  bool ReconnectToMaster() override;
  bool ConnectToRegionMaster(const std::string& region) override;
  void Disconnect(DisconnectCause cause) override;
  bool CreateRoom(const std::optional<std::string>& name, const RoomOptions& options, const Table& ownProperties,
                  const std::vector<std::string>& expectedUsers) override;
  bool JoinRoom(const std::string& name, const Table& ownProperties) override;
  bool JoinRandomRoom(const Table& filter, const std::vector<std::string>& expectedUsers) override;
  bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options,
                        const std::vector<std::string>& expectedUsers) override;
  bool LeaveRoom() override;
  bool ReconnectAndRejoin() override;
  bool SetPlayerProperties(const Table& properties) override;
  bool SetRoomProperties(const Table& properties) override;
  bool SetExpectedUsers(const std::vector<std::string>& users) override;
  bool SetOpen(bool open) override;
  bool RaiseEvent(uint8_t code, const EventContent& content, EventReceivers receivers,
                  const std::vector<int32_t>& actors, bool reliable) override;

  bool SendSession(std::span<const uint8_t> bytes, bool reliable) override;
  void SetSessionListener(std::function<void(std::span<const uint8_t>)> listener) override {
    sessionListener_ = std::move(listener);
  }

  ClientState state() const override { return state_; }
  bool IsConnectedAndReady() const override { return IsResting(state_); }
  bool InRoom() const override { return state_ == ClientState::Joined; }
  std::string CloudRegion() const override { return cloudRegion; }
  std::string BestRegion() const override { return bestRegion; }
  std::vector<std::string> EnabledRegions() const override { return enabledRegions; }
  const LocalPlayer& localPlayer() const override { return player; }
  const Room* CurrentRoom() const override { return mirror_.room(); }
  OnlineCounters Counters() const override { return mirror_.counters(); }
  int64_t ResentReliableCommands() const override { return resent; }
  int32_t RoundTripTimeMs() const override { return roundTripMs; }

  TransportTuning tuning;
  std::string ticket;

 private:
  ClientState state_ = ClientState::Disconnected;
  std::vector<StateListener> listeners_;
  std::vector<ConnectionCallbacks*> connection_;
  RoomMirror mirror_;
  std::vector<std::function<void()>> pending_;
  std::function<void(std::span<const uint8_t>)> sessionListener_;
};

}  // namespace relay::testing
