#include "platform/relay/testing/scripted_client.h"

#include <gtest/gtest.h>

namespace relay::testing {
namespace {

struct Heard : ConnectionCallbacks {
  std::vector<std::string> events;
  void OnConnectedToMaster() override { events.push_back("master"); }
  void OnDisconnected(DisconnectCause cause) override { events.push_back(DisconnectCauseName(cause)); }
};

TEST(ScriptedClientTest, RecordsCallsAndDeliversInsideService) {
  ScriptedClient client;
  Heard heard;
  client.AddCallbackTarget(&heard);
  client.AddCallbackTarget(&heard);
  std::vector<ClientState> states;
  client.AddStateListener([&](ClientState, ClientState next) { states.push_back(next); });

  client.reconnectResult = false;
  EXPECT_FALSE(client.ReconnectToMaster());
  client.SetState(ClientState::ConnectedToMasterServer);
  client.RaiseConnectedToMaster();
  client.RaiseDisconnected(DisconnectCause::ServerTimeout);
  EXPECT_TRUE(client.IsConnectedAndReady());
  EXPECT_TRUE(heard.events.empty());
  client.Service();
  EXPECT_EQ(states, std::vector<ClientState>{ClientState::ConnectedToMasterServer});
  EXPECT_EQ(heard.events, (std::vector<std::string>{"master", "master", "ServerTimeout", "ServerTimeout"}));

  client.SetTicket("a.1.secret");
  client.Disconnect(DisconnectCause::ClientLogic);
  EXPECT_EQ(client.calls, (std::vector<std::string>{"AddCallbackTarget", "AddCallbackTarget", "ReconnectToMaster",
                                                    "Service", "SetTicket", "Disconnect(ClientLogic)"}));
}

}  // namespace
}  // namespace relay::testing
