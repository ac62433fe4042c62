// EnetClient against the real relay program on loopback.
#include "platform/relay/enet_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/net/child_server.h"
#include "platform/relay/relay_ticket.h"

namespace relay {
namespace {

// Wall-clock time, because a ticket's expiry is an absolute time; a steady clock's reading could
// not be compared with it.
int64_t UnixMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Records every state change and connection callback, in order.
struct Recorder : ConnectionCallbacks {
  // Holds the new state of each change only, and is filled by the listener NewClient adds, not by
  // the callbacks below.
  std::vector<ClientState> states;
  std::vector<DisconnectCause> causes;
  int connected = 0;
  int authFailed = 0;
  void OnConnectedToMaster() override { ++connected; }
  void OnDisconnected(DisconnectCause cause) override { causes.push_back(cause); }
  void OnCustomAuthenticationFailed(const std::string&) override { ++authFailed; }
};

class EnetClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the system choose a free port, so Settings asks relay_ for the number
    // afterwards.
    auto started = net::ChildServer::Start({TURFSTORM_RELAY_BINARY, "relay/settings.json", "", {"--port", "0"}, {}});
    ASSERT_TRUE(started.ok()) << started.error().message;
    relay_ = std::move(started.value());
    // The key comes from the running relay's own services directory, so this has to follow the
    // start; tickets signed with it are ones that relay can verify.
    std::ifstream in(relay_->services() + "/keys/relay_ticket.key");
    std::stringstream key;
    key << in.rdbuf();
    key_ = key.str();
  }

  // The client keeps a pointer and a reference to the recorder, so the recorder must outlive it;
  // callers declare it first and it is destroyed last.
  std::unique_ptr<EnetClient> NewClient(Recorder& recorder, const std::string& id, int timeoutMs = 2000) {
    auto client = std::make_unique<EnetClient>();
    client->AddCallbackTarget(&recorder);
    client->AddStateListener([&recorder](ClientState, ClientState next) { recorder.states.push_back(next); });
    client->SetUserId(id);
    client->SetTicket(IssueRelayTicket(key_, id, UnixMs() + 60'000).value());
    TransportTuning tuning;
    tuning.disconnectTimeoutMs = timeoutMs;
    client->SetTransportTuning(tuning);
    return client;
  }

  AppSettings Settings(const std::string& region = "") const {
    return {"turfstorm", "test", region, "127.0.0.1:" + std::to_string(relay_->port("name_server"))};
  }

  // Services the client every 5 ms until the condition holds, at most 10 s.
  static bool ServiceUntil(relay::Client& client, const std::function<bool()>& done) {
    // The condition is tested after each Service call, so even one that already holds costs a
    // call. A false result means the deadline passed, and callers assert on it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      client.Service();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  std::unique_ptr<net::ChildServer> relay_;
  std::string key_;
};

TEST_F(EnetClientTest, ConnectsToTheBestRegionAndSwitchesWithoutPassingDisconnected) {
  Recorder recorder;
  auto client = NewClient(recorder, "alice");
  EXPECT_FALSE(client->ReconnectToMaster());  // nothing to reconnect to yet
  ASSERT_TRUE(client->ConnectUsingSettings(Settings()));
  EXPECT_TRUE(recorder.states.empty());  // notices wait for Service()
  ASSERT_TRUE(ServiceUntil(*client, [&] { return client->IsConnectedAndReady(); }));
  // The region pings show no state of their own: the list goes from Authenticating straight to
  // ConnectingToMasterServer.
  EXPECT_EQ(recorder.states,
            (std::vector<ClientState>{ClientState::ConnectingToNameServer, ClientState::ConnectedToNameServer,
                                      ClientState::Authenticating, ClientState::ConnectingToMasterServer,
                                      ClientState::ConnectedToMasterServer}));
  EXPECT_EQ(recorder.connected, 1);
  EXPECT_EQ(client->localPlayer().userId, "alice");
  // The number comes from the region list the relay sends, so it has to follow that list.
  EXPECT_EQ(client->EnabledRegions().size(), 7u);
  EXPECT_FALSE(client->BestRegion().empty());
  EXPECT_EQ(client->CloudRegion(), client->BestRegion());

  recorder.states.clear();
  EXPECT_FALSE(client->ConnectToRegionMaster("nowhere"));
  EXPECT_EQ(client->state(), ClientState::ConnectedToMasterServer);
  // Any region may win the pings on loopback, so the target is picked to differ from the winner:
  // "eu" gives "us", anything else gives "eu".
  std::string other = client->BestRegion() == "eu" ? "us" : "eu";
  ASSERT_TRUE(client->ConnectToRegionMaster(other));
  EXPECT_TRUE(client->ConnectToRegionMaster(other));  // already on its way
  ASSERT_TRUE(ServiceUntil(*client, [&] { return client->IsConnectedAndReady(); }));
  // One pair of states for two accepted calls: the repeated request started nothing new.
  EXPECT_EQ(recorder.states,
            (std::vector<ClientState>{ClientState::ConnectingToMasterServer, ClientState::ConnectedToMasterServer}));
  EXPECT_EQ(client->CloudRegion(), other);
  EXPECT_TRUE(recorder.causes.empty());
}

TEST_F(EnetClientTest, CausesOfKicksTakeOversAndRefusedTickets) {
  Recorder first, second;
  auto a = NewClient(first, "alice");
  ASSERT_TRUE(a->ConnectUsingSettings(Settings("eu")));
  ASSERT_TRUE(ServiceUntil(*a, [&] { return a->IsConnectedAndReady(); }));
  // The same id now connects in another region. The client on "eu" is ended by the one on "us", so
  // an id is held once across regions, not once per region.
  auto b = NewClient(second, "alice");
  ASSERT_TRUE(b->ConnectUsingSettings(Settings("us")));
  ASSERT_TRUE(ServiceUntil(*b, [&] { return b->IsConnectedAndReady(); }));
  ASSERT_TRUE(ServiceUntil(*a, [&] { return !first.causes.empty(); }));
  EXPECT_EQ(first.causes, std::vector<DisconnectCause>{DisconnectCause::UserIdInUse});

  // A paused client hears nothing until it services.
  ASSERT_TRUE(relay_->Admin({{"kick", "alice"}, {"cause", "ServerLogic"}}).ok());
  // 300 ms stays well under this client's 2000 ms time-out, so the pause itself can not end the
  // link as a ClientTimeout.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(second.causes.empty());
  EXPECT_EQ(b->state(), ClientState::ConnectedToMasterServer);
  ASSERT_TRUE(ServiceUntil(*b, [&] { return !second.causes.empty(); }));
  EXPECT_EQ(second.causes.back(), DisconnectCause::ServerLogic);
  EXPECT_EQ(second.states.back(), ClientState::Disconnected);

  // A reconnect reuses the region and ticket, until the id changes.
  ASSERT_TRUE(b->ReconnectToMaster());
  ASSERT_TRUE(ServiceUntil(*b, [&] { return b->IsConnectedAndReady(); }));
  EXPECT_EQ(b->CloudRegion(), "us");
  ASSERT_TRUE(relay_->Admin({{"kick", "alice"}, {"cause", "ServerUnknownReason"}}).ok());
  // Waits for a second entry, since the cause of the first kick is still in the list.
  ASSERT_TRUE(ServiceUntil(*b, [&] { return second.causes.size() == 2; }));
  EXPECT_EQ(second.causes.back(), DisconnectCause::ServerUnknownReason);
  // The ticket still names alice, and the reconnect is refused at once instead of starting and
  // failing later.
  b->SetUserId("bob");
  EXPECT_FALSE(b->ReconnectToMaster());

  Recorder expired;
  auto c = NewClient(expired, "carol");
  // Replaces the valid ticket from NewClient. One millisecond in the past is enough, as a ticket
  // holds through its expiry millisecond; the issuer signs it because it refuses only negative
  // expiries.
  c->SetTicket(IssueRelayTicket(key_, "carol", UnixMs() - 1).value());
  ASSERT_TRUE(c->ConnectUsingSettings(Settings("eu")));
  ASSERT_TRUE(ServiceUntil(*c, [&] { return !expired.causes.empty(); }));
  EXPECT_EQ(expired.causes.back(), DisconnectCause::TicketExpired);
  // A refused ticket is reported through both callbacks, the authentication failure and the
  // disconnect.
  EXPECT_EQ(expired.authFailed, 1);
  EXPECT_FALSE(c->ReconnectToMaster());
}

// The case that stops the relay has to stay last, because the earlier ones connect to it.
TEST_F(EnetClientTest, TimeOutsNamesAndClosedPorts) {
  Recorder stalled;
  auto client = NewClient(stalled, "dave", 1000);
  ASSERT_TRUE(client->ConnectUsingSettings(Settings("eu")));
  ASSERT_TRUE(ServiceUntil(*client, [&] { return client->IsConnectedAndReady(); }));
  // The next Service call sees a gap of at least 1500 ms against a time-out of 1000 ms, which
  // makes the loss the client's own.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_TRUE(ServiceUntil(*client, [&] { return !stalled.causes.empty(); }));
  EXPECT_EQ(stalled.causes.back(), DisconnectCause::ClientTimeout);

  Recorder frozen;
  auto other = NewClient(frozen, "erin", 1000);
  ASSERT_TRUE(other->ConnectUsingSettings(Settings("eu")));
  ASSERT_TRUE(ServiceUntil(*other, [&] { return other->IsConnectedAndReady(); }));
  // SIGSTOP freezes the relay without closing its sockets: nothing arrives, while the client goes
  // on servicing about every 5 ms, so the silence counts as the server's.
  ASSERT_EQ(kill(relay_->process().pid(), SIGSTOP), 0);
  // The result is kept and asserted only after SIGCONT; an assertion here would return early and
  // leave the relay frozen for the teardown.
  bool heard = ServiceUntil(*other, [&] { return !frozen.causes.empty(); });
  kill(relay_->process().pid(), SIGCONT);
  ASSERT_TRUE(heard);
  EXPECT_EQ(frozen.causes.back(), DisconnectCause::ServerTimeout);

  Recorder named;
  auto lost = NewClient(named, "fay");
  // The top-level domain "invalid" is reserved and never resolves. The call still returns true,
  // and the failure arrives through Service.
  ASSERT_TRUE(lost->ConnectUsingSettings({"turfstorm", "test", "", "no-such-host.invalid:47810"}));
  ASSERT_TRUE(ServiceUntil(*lost, [&] { return !named.causes.empty(); }));
  EXPECT_EQ(named.causes.back(), DisconnectCause::NameResolution);

  Recorder closed;
  auto nobody = NewClient(closed, "gus", 500);
  // The relay_ object stays, so Settings can still give the old port, where nobody listens any
  // more. The link never comes up, hence ConnectFailed and not a time-out.
  relay_->process().Stop();
  ASSERT_TRUE(nobody->ConnectUsingSettings(Settings()));
  ASSERT_TRUE(ServiceUntil(*nobody, [&] { return !closed.causes.empty(); }));
  EXPECT_EQ(closed.causes.back(), DisconnectCause::ConnectFailed);
}

// Needs no fixture, since the name lookup fails before any relay would be contacted.
TEST(EnetClientCallbacksTest, ATargetAddedTwiceHearsTwice) {
  EnetClient client;
  Recorder recorder;
  client.AddCallbackTarget(&recorder);
  client.AddCallbackTarget(&recorder);
  ASSERT_TRUE(client.ConnectUsingSettings({"turfstorm", "test", "", "no-such-host.invalid:1"}));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (recorder.causes.empty() && std::chrono::steady_clock::now() < deadline) client.Service();
  // The loop ends at the first recorded cause, so two entries also show that both registrations
  // were called within one Service call.
  EXPECT_EQ(recorder.causes.size(), 2u);
  // The recorder is declared after the client and is destroyed before it, so it is taken off
  // first.
  client.RemoveCallbackTarget(&recorder);
  client.Disconnect(DisconnectCause::ClientLogic);
}

}  // namespace
}  // namespace relay
