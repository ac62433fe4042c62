// ScriptedClient: a relay::Client for tests of the code above it. The test
// sets its state, its answers and its queries, and raises callbacks (which,
// as with the real client, reach the targets only inside Service()); every
// operation called on it is recorded, in order, as text such as
// "ConnectUsingSettings(eu)" or "Disconnect(ClientLogic)".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/relay/client.h"

namespace relay::testing {

class ScriptedClient : public Client {
 public:
  // What the operations that answer give.
  bool connectResult = true;
  bool reconnectResult = true;
  bool regionResult = true;
  // The queries' answers.
  std::string cloudRegion, bestRegion;
  std::vector<std::string> enabledRegions;
  LocalPlayer player;
  int64_t resent = 0;
  int32_t roundTripMs = 0;

  std::vector<std::string> calls;

  // Moves to the state; listeners hear it at the next Service().
  void SetState(ClientState next);
  // Raises callbacks at the next Service().
  void RaiseConnectedToMaster();
  void RaiseDisconnected(DisconnectCause cause);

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

  ClientState state() const override { return state_; }
  bool IsConnectedAndReady() const override { return IsResting(state_); }
  bool InRoom() const override { return state_ == ClientState::Joined; }
  std::string CloudRegion() const override { return cloudRegion; }
  std::string BestRegion() const override { return bestRegion; }
  std::vector<std::string> EnabledRegions() const override { return enabledRegions; }
  const LocalPlayer& localPlayer() const override { return player; }
  int64_t ResentReliableCommands() const override { return resent; }
  int32_t RoundTripTimeMs() const override { return roundTripMs; }

  TransportTuning tuning;
  std::string ticket;

 private:
  ClientState state_ = ClientState::Disconnected;
  std::vector<StateListener> listeners_;
  std::vector<ConnectionCallbacks*> connection_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace relay::testing
