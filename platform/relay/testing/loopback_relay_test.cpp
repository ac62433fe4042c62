// Several probe processes against one relay.
#include "platform/relay/testing/loopback_relay.h"

namespace relay::testing {
namespace {

using LoopbackRelayTest = LoopbackRelay;

TEST_F(LoopbackRelayTest, TakeOverPausedServicingAndNoTicketInTheOutput) {
  Probe& first = StartProbe();
  Probe& second = StartProbe();
  Send(first, Connect("alice", "eu"));
  ASSERT_TRUE(Expect(first, Callback("ConnectedToMaster")));
  Send(second, Connect("alice", "us"));
  ASSERT_TRUE(Expect(second, Callback("ConnectedToMaster")));
  auto taken = Expect(first, Callback("Disconnected"));
  ASSERT_TRUE(taken);
  EXPECT_EQ((*taken)["cause"], "UserIdInUse");

  // Paused, the probe hears nothing of the kick until it services.
  Send(second, {{"op", "servicing"}, {"mode", "paused"}});
  ASSERT_TRUE(Expect(second, [](const nlohmann::json& l) { return l.value("reply", "") == "servicing"; }));
  EXPECT_EQ(Admin({{"kick", "alice"}, {"cause", "ServerLogic"}})["kicked"], true);
  Send(second, {{"op", "query"}});
  auto query = Expect(second, [](const nlohmann::json& l) { return l.value("reply", "") == "query"; });
  ASSERT_TRUE(query);
  EXPECT_EQ((*query)["state"], "ConnectedToMasterServer");
  Send(second, {{"op", "servicing"}, {"mode", "automatic"}});
  auto kicked = Expect(second, Callback("Disconnected"));
  ASSERT_TRUE(kicked);
  EXPECT_EQ((*kicked)["cause"], "ServerLogic");

  std::string ticket = Ticket("alice").substr(0, 16);  // the id part every alice ticket shares
  for (Probe* probe : {&first, &second}) EXPECT_EQ(probe->process->Stdout().find(ticket), std::string::npos);
  EXPECT_EQ(relay_->Log().find(ticket), std::string::npos);
}

TEST_F(LoopbackRelayTest, RegionSwitchStatesAndAnUnknownRegion) {
  Probe& probe = StartProbe();
  Send(probe, Connect("bob", "eu"));
  ASSERT_TRUE(Expect(probe, State("ConnectedToMasterServer")));
  Send(probe, {{"op", "region"}, {"code", "atlantis"}});
  auto refused = Expect(probe, [](const nlohmann::json& l) { return l.value("reply", "") == "region"; });
  ASSERT_TRUE(refused);
  EXPECT_EQ((*refused)["ok"], false);
  Send(probe, {{"op", "region"}, {"code", "hk"}});
  ASSERT_TRUE(Expect(probe, State("ConnectingToMasterServer")));
  ASSERT_TRUE(Expect(probe, State("ConnectedToMasterServer")));
  Send(probe, {{"op", "query"}});
  auto query = Expect(probe, [](const nlohmann::json& l) { return l.value("reply", "") == "query"; });
  ASSERT_TRUE(query);
  EXPECT_EQ((*query)["region"], "hk");
  for (const auto& line : probe.Lines()) EXPECT_FALSE(State("Disconnected")(line)) << line.dump();
}

}  // namespace
}  // namespace relay::testing
