#include "platform/relay/testing/scripted_client.h"

#include <algorithm>

namespace relay::testing {

void ScriptedClient::SetState(ClientState next) {
  ClientState previous = state_;
  state_ = next;
  pending_.push_back([this, previous, next] {
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i](previous, next);
  });
}

void ScriptedClient::RaiseConnectedToMaster() {
  pending_.push_back([this] {
    for (size_t i = 0; i < connection_.size(); ++i) connection_[i]->OnConnectedToMaster();
  });
}

void ScriptedClient::RaiseDisconnected(DisconnectCause cause) {
  pending_.push_back([this, cause] {
    for (size_t i = 0; i < connection_.size(); ++i) connection_[i]->OnDisconnected(cause);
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
  if (auto* connection = dynamic_cast<ConnectionCallbacks*>(target)) connection_.push_back(connection);
}

void ScriptedClient::RemoveCallbackTarget(CallbackTarget* target) {
  calls.push_back("RemoveCallbackTarget");
  auto* connection = dynamic_cast<ConnectionCallbacks*>(target);
  connection_.erase(std::remove(connection_.begin(), connection_.end(), connection), connection_.end());
}

bool ScriptedClient::ConnectUsingSettings(const AppSettings& settings) {
  calls.push_back("ConnectUsingSettings(" + settings.fixedRegion + ")");
  return connectResult;
}

void ScriptedClient::Service() {
  calls.push_back("Service");
  for (size_t i = 0; i < pending_.size(); ++i) {
    auto notice = std::move(pending_[i]);
    notice();
  }
  pending_.clear();
}

bool ScriptedClient::ReconnectToMaster() {
  calls.push_back("ReconnectToMaster");
  return reconnectResult;
}

bool ScriptedClient::ConnectToRegionMaster(const std::string& region) {
  calls.push_back("ConnectToRegionMaster(" + region + ")");
  return regionResult;
}

void ScriptedClient::Disconnect(DisconnectCause cause) {
  calls.push_back(std::string("Disconnect(") + DisconnectCauseName(cause) + ")");
}

}  // namespace relay::testing
