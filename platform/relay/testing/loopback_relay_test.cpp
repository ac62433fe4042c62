// Several probe processes against one relay.
#include "platform/relay/testing/loopback_relay.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace relay::testing {
namespace {

using LoopbackRelayTest = LoopbackRelay;

// Covers three things in one run: a second connection of the same user ends the first, a paused
// probe learns of a kick only when it services again, and no ticket shows up in any process's
// output.
TEST_F(LoopbackRelayTest, TakeOverPausedServicingAndNoTicketInTheOutput) {
  Probe& first = StartProbe();
  Probe& second = StartProbe();
  Send(first, Connect("alice", "eu"));
  ASSERT_TRUE(Expect(first, Callback("ConnectedToMaster")));
  // The second connection asks for another region, so the take-over has to work across regions and
  // not just within one.
  Send(second, Connect("alice", "us"));
  ASSERT_TRUE(Expect(second, Callback("ConnectedToMaster")));
  auto taken = Expect(first, Callback("Disconnected"));
  ASSERT_TRUE(taken);
  EXPECT_EQ((*taken)["cause"], "UserIdInUse");

  // Paused, the probe hears nothing of the kick until it services.
  Send(second, {{"op", "servicing"}, {"mode", "paused"}});
  // Waits for the reply before kicking; otherwise the kick could arrive while the probe still
  // services automatically, and the query below would see it disconnected.
  ASSERT_TRUE(Expect(second, [](const nlohmann::json& l) { return l.value("reply", "") == "servicing"; }));
  EXPECT_EQ(Admin({{"kick", "alice"}, {"cause", "ServerLogic"}})["kicked"], true);
  Send(second, {{"op", "query"}});
  auto query = Expect(second, [](const nlohmann::json& l) { return l.value("reply", "") == "query"; });
  ASSERT_TRUE(query);
  // The relay has already confirmed the kick, yet the probe reports its old state because nothing
  // has been handed to it.
  EXPECT_EQ((*query)["state"], "ConnectedToMasterServer");
  Send(second, {{"op", "servicing"}, {"mode", "automatic"}});
  auto kicked = Expect(second, Callback("Disconnected"));
  ASSERT_TRUE(kicked);
  EXPECT_EQ((*kicked)["cause"], "ServerLogic");

  // A whole ticket would be useless for the search: this one has a later expiry than those the
  // probes sent, so only the common beginning can match.
  std::string ticket = Ticket("alice").substr(0, 16);  // the id part every alice ticket shares
  for (Probe* probe : {&first, &second}) EXPECT_EQ(probe->process->Stdout().find(ticket), std::string::npos);
  EXPECT_EQ(relay_->Log().find(ticket), std::string::npos);
}

// Follows one connection through a refused region change and a real one, neither of which may pass
// through the disconnected state.
TEST_F(LoopbackRelayTest, RegionSwitchStatesAndAnUnknownRegion) {
  Probe& probe = StartProbe();
  Send(probe, Connect("bob", "eu"));
  ASSERT_TRUE(Expect(probe, State("ConnectedToMasterServer")));
  Send(probe, {{"op", "region"}, {"code", "atlantis"}});
  auto refused = Expect(probe, [](const nlohmann::json& l) { return l.value("reply", "") == "region"; });
  ASSERT_TRUE(refused);
  // The refusal must leave the connection usable, since the next switch starts from it without
  // connecting again.
  EXPECT_EQ((*refused)["ok"], false);
  Send(probe, {{"op", "region"}, {"code", "hk"}});
  // The order matters: Expect() has moved past the first connection's lines, so the connected
  // state found after this one belongs to the new region.
  ASSERT_TRUE(Expect(probe, State("ConnectingToMasterServer")));
  ASSERT_TRUE(Expect(probe, State("ConnectedToMasterServer")));
  Send(probe, {{"op", "query"}});
  auto query = Expect(probe, [](const nlohmann::json& l) { return l.value("reply", "") == "query"; });
  ASSERT_TRUE(query);
  EXPECT_EQ((*query)["region"], "hk");
  // Lines() returns the output from the start whatever Expect() has consumed, so this covers the
  // probe's whole run.
  for (const auto& line : probe.Lines()) EXPECT_FALSE(State("Disconnected")(line)) << line.dump();
}

}  // namespace
}  // namespace relay::testing

namespace relay::testing {
namespace {

using ShapedRelayTest = LoopbackRelay;

// Takes a copy, so sorting leaves the caller's samples in order. Five samples give the third
// smallest: 5 for {5, 1, 9, 3, 7}. An even count gives the upper of the two middle ones, and at
// least one sample is needed.
int64_t Median(std::vector<int64_t> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

TEST_F(ShapedRelayTest, LatencyOnARegionSendsTheBestRegionConnectElsewhere) {
  const std::vector<std::string> regions = {"au", "eu", "hk", "sa", "us", "usw", "za"};
  // The relay answers with the value it set, which confirms that the latency is in force before
  // the probe starts measuring.
  EXPECT_EQ(Admin({{"latency_ms", 150}, {"region", "eu"}})["latency_ms"], 150);
  Probe& away = StartProbe();
  Send(away, Connect("alice"));
  ASSERT_TRUE(Expect(away, Callback("ConnectedToMaster")));
  nlohmann::json first = Query(away);
  EXPECT_NE(first["best_region"], "eu");
  // Without a region in the command the probe must end up in the one it measured as best.
  EXPECT_EQ(first["region"], first["best_region"]);

  // Slow everywhere else, eu is the best: the pings were measured, not luck.
  for (const std::string& code : regions) Admin({{"latency_ms", code == "eu" ? 0 : 150}, {"region", code}});
  // A new probe is used so that its measurements all come after the latencies were swapped.
  Probe& back = StartProbe();
  Send(back, Connect("bob"));
  ASSERT_TRUE(Expect(back, Callback("ConnectedToMaster")));
  EXPECT_EQ(Query(back)["best_region"], "eu");

  // In order: latency without a region, an unknown region, a negative latency, a loss above 100
  // percent, a region and a user together, and a black hole without a user.
  struct Bad {
    nlohmann::json command;
  } bad[] = {{{{"latency_ms", 100}}}, {{{"latency_ms", 100}, {"region", "atlantis"}}},
             {{{"latency_ms", -1}, {"region", "eu"}}}, {{{"drop_percent", 101}, {"region", "eu"}}},
             {{{"drop_percent", 10}, {"region", "eu"}, {"user", "alice"}}}, {{{"black_hole_ms", 100}}}};
  // A refused command still counts as an answer for Admin(); the refusal is in its "error" field.
  for (const Bad& b : bad) EXPECT_TRUE(Admin(b.command).contains("error")) << b.command.dump();
}

TEST_F(ShapedRelayTest, AddedLatencyRaisesTheRoundTripTimeByAsMuch) {
  Probe& probe = StartProbe();
  Send(probe, Connect("carol", "sa"));
  ASSERT_TRUE(Expect(probe, Callback("ConnectedToMaster")));
  std::vector<int64_t> before;
  // A reply without a round trip counts as -1, so the check on the median below stops the test if
  // most samples are missing.
  for (int i = 0; i < 5; ++i) before.push_back(Query(probe).value("rtt_ms", -1));
  int64_t base = Median(before);
  ASSERT_GE(base, 0);

  ASSERT_EQ(Admin({{"latency_ms", 100}, {"region", "sa"}})["latency_ms"], 100);
  // The transport smooths its estimate over its keep-alives: wait for it to
  // follow, then look at where it settles.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // A missing value counts as 0 here and keeps the loop waiting. Leaving at 70 above the base
  // while the check asks for only 60 gives the estimate room to dip again.
  while (Query(probe).value("rtt_ms", 0) < base + 70 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::vector<int64_t> after;
  for (int i = 0; i < 5; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    after.push_back(Query(probe).value("rtt_ms", -1));
  }
  // The bounds tell 100 ms added once per round trip from 100 ms added each way: with a base of 2
  // the median must lie between 62 and 182, while doubled latency would give about 202.
  EXPECT_GE(Median(after), base + 60) << "before " << base;
  EXPECT_LE(Median(after), base + 180) << "before " << base;
}

// Checks that the resend total a probe reports keeps growing under loss, although the transport's
// own counter starts over from time to time.
TEST_F(ShapedRelayTest, LossGrowsTheResendTotalAcrossTheTransportsCounterReset) {
  // Loss for one user, loss for a whole region, and a clean link to compare,
  // switched on once all three are connected.
  struct Link {
    // The checks at the end go by position: the first two links get loss, the third stays clean.
    std::string userId, region;
    Probe* probe = nullptr;
    std::vector<int64_t> resent;
  } links[] = {{"dave", "eu", nullptr, {}}, {"erin", "us", nullptr, {}}, {"fay", "hk", nullptr, {}}};
  // Starts all the probes before waiting for any, so they connect at the same time.
  for (Link& link : links) {
    link.probe = &StartProbe();
    Send(*link.probe, Connect(link.userId, link.region));
  }
  for (Link& link : links) ASSERT_TRUE(Expect(*link.probe, Callback("ConnectedToMaster"), 20));
  ASSERT_EQ(Admin({{"drop_percent", 30}, {"user", "dave"}})["drop_percent"], 30);
  ASSERT_EQ(Admin({{"drop_percent", 30}, {"region", "us"}})["drop_percent"], 30);

  // ENet sets its lost-packet counter back every ten seconds: sample from
  // well before that to well after.
  auto start = std::chrono::steady_clock::now();
  // Sixteen seconds is longer than the ten between resets, so at least one reset falls inside
  // wherever the counter stood at the start.
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(16)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (Link& link : links) link.resent.push_back(Query(*link.probe).value("resent", int64_t{-1}));
  }
  for (const Link& link : links) {
    // A reset that leaked into the total would show as a drop between two samples. Equal
    // neighbours are fine, as on the clean link.
    EXPECT_TRUE(std::is_sorted(link.resent.begin(), link.resent.end())) << link.userId;
    EXPECT_EQ(Query(*link.probe)["state"], "ConnectedToMasterServer") << link.userId;
  }
  for (const Link* lossy : {&links[0], &links[1]}) {
    int64_t atHalf = lossy->resent[lossy->resent.size() / 2];
    EXPECT_GT(lossy->resent.back(), atHalf) << lossy->userId << ": no growth across the reset";
    // Compared with the clean link because that one may resend a little too; the loss has to
    // account for at least five more.
    EXPECT_GE(lossy->resent.back(), links[2].resent.back() + 5) << lossy->userId;
  }
}

// Sets a short timeout and tries a hole on either side of it: 600 ms must be survived, 10,000 ms
// must end the connection.
TEST_F(ShapedRelayTest, ABlackHoledUserResendsThroughAShortHoleAndTimesOutInALongOne) {
  Probe& probe = StartProbe();
  nlohmann::json connect = Connect("gus", "eu");
  connect["timeout_ms"] = 1500;
  Send(probe, connect);
  ASSERT_TRUE(Expect(probe, Callback("ConnectedToMaster")));
  int64_t resent = Query(probe).value("resent", int64_t{0});
  ASSERT_EQ(Admin({{"black_hole_ms", 600}, {"user", "gus"}})["black_hole_ms"], 600);
  // Outlasts the 600 ms hole, so the query sees the connection after traffic has resumed.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  nlohmann::json through = Query(probe);
  EXPECT_EQ(through["state"], "ConnectedToMasterServer");
  // The growth proves that packets really were lost in the hole and sent again; the state alone
  // would look the same had the hole done nothing.
  EXPECT_GT(through.value("resent", int64_t{0}), resent);

  ASSERT_EQ(Admin({{"black_hole_ms", 10'000}, {"user", "gus"}})["black_hole_ms"], 10'000);
  // The 1,500 ms timeout should pass well within both the hole and the ten seconds Expect() waits.
  // The cause tells this end from a kick or a take-over.
  auto lost = Expect(probe, Callback("Disconnected"));
  ASSERT_TRUE(lost);
  EXPECT_EQ((*lost)["cause"], "ServerTimeout");
}

}  // namespace
}  // namespace relay::testing
