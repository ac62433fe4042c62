// Notices on real sockets: a player's notification to every socket of its
// target, stamped with its sender; dropped without a socket unless kept; a
// kept one at the next connection, once, across a restart too; and the
// friend flow's notices.
#include <gtest/gtest.h>

#include "platform/backend/testing/loopback_test.h"

namespace backend::testing {
namespace {

using nlohmann::json;

// The fixture is made anew for each test and with it the backend, so ids such as "uid-a" can be
// used again without tests meeting each other's notices.
class NoticesTest : public LoopbackTest {
 protected:
  // A null userId means the honest case, the sender's own id. Passing another player's id claims a
  // false sender while the token stays that of `from`.
  HttpReply Notify(const ClientContext& from, const ClientContext& to, const std::string& payload, bool persistent,
                   json userId = nullptr) {
    json body = {{"user_id", userId.is_null() ? json(from.userId) : userId},
                 {"quillfern_plus", true},
                 {"target_user_id", to.userId},
                 {"subject", "PartySystem"},
                 {"content", {{{"key", "data"}, {"value", payload}}}},
                 {"code", 12},
                 {"persistent", persistent}};
    return Backend().Post("/v1/rpc/RPC_SEND_NOTIFICATION", body, from.token);
  }
  // Every notification the socket received, in order.
  std::vector<json> Received(const ClientContext& who) {
    // One "notifications" push may carry several notices, so they are flattened here; counts in
    // these tests are of notices, not of frames. They cover the context's present socket, and
    // start from nothing after a new Connect.
    std::vector<json> all;
    for (const json& event : who.Events("notifications")) {
      for (const json& notice : event["notifications"]) all.push_back(notice);
    }
    return all;
  }
  // Waits for at least count notices. A test that needs an exact number has to check the size
  // afterwards.
  bool WaitReceived(const ClientContext& who, std::size_t count) {
    return Backend().PumpUntil([&] { return Received(who).size() >= count; });
  }
};
// Each test below runs once per engine, with EngineName as the suffix of its name.
INSTANTIATE_TEST_SUITE_P(Engines, NoticesTest, ::testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

TEST_P(NoticesTest, ReachEverySocketOfTheTargetWithTheSessionsSender) {
  ClientContext a = Player("uid-a");
  ClientContext b1 = Player("uid-b");
  ClientContext b2 = Player("uid-b");  // a second log-in of B
  // Two log-ins of one custom id are two sessions of one user. Were the ids equal, the test would
  // not show delivery to more than one session.
  ASSERT_NE(b1.sessionId, b2.sessionId);
  std::string payload = R"({"Party":"p-1","Username":"ann"})";

  // A forged sender is refused and nothing is sent.
  ClientContext c = Backend().Custom("uid-c");
  // The forged notice goes out before the real one on purpose: had it been delivered, B's sockets
  // would hold two notices and the size check below would fail.
  HttpReply forged = Notify(a, b1, "forged", false, c.userId);
  EXPECT_EQ(forged.status, 403);
  EXPECT_EQ(forged.code(), "SENDER_MISMATCH");

  HttpReply sent = Notify(a, b1, payload, false);
  ASSERT_EQ(sent.status, 200) << sent.body.dump();
  for (const ClientContext* b : {&b1, &b2}) {
    ASSERT_TRUE(WaitReceived(*b, 1));
    std::vector<json> got = Received(*b);
    ASSERT_EQ(got.size(), 1u) << "the forged one never came";
    EXPECT_EQ(got[0]["sender_id"], a.userId);
    EXPECT_EQ(got[0]["subject"], "PartySystem");
    EXPECT_EQ(got[0]["code"], 12);
    EXPECT_EQ(got[0]["persistent"], false);
    // The content is posted as a list of key and value pairs and arrives as JSON text of one
    // object, so key "data" with the payload becomes {"data": payload}. The payload is itself JSON
    // but stays a string inside.
    EXPECT_EQ(json::parse(got[0]["content"].get<std::string>()), json({{"data", payload}}));
    EXPECT_FALSE(got[0]["id"].get<std::string>().empty());
    EXPECT_FALSE(got[0]["create_time"].get<std::string>().empty());
  }
  // The sender gets no copy of its own notice.
  EXPECT_TRUE(Received(a).empty());
}

TEST_P(NoticesTest, WithoutASocketDroppedUnlessKeptThenDeliveredOnceAcrossARestart) {
  ClientContext a = Player("uid-a");
  LoopbackBackend& backend = Backend();
  ClientContext b = backend.Custom("uid-b");  // no socket
  // Both calls answer 200, so the sender cannot tell a dropped notice from a kept one; the
  // difference shows when B connects.
  ASSERT_EQ(Notify(a, b, "gone", false).status, 200) << "the sender succeeds";
  ASSERT_EQ(Notify(a, b, "kept-1", true).status, 200);

  ASSERT_TRUE(backend.Connect(b).ok());
  ASSERT_TRUE(WaitReceived(b, 1));
  std::vector<json> first = Received(b);
  // Exactly one notice, and "kept-1": "gone" was not stored although it was sent first.
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(json::parse(first[0]["content"].get<std::string>())["data"], "kept-1");
  EXPECT_EQ(first[0]["persistent"], true);
  EXPECT_EQ(first[0]["sender_id"], a.userId);
  // Written to the socket, it is deleted: the next connection has nothing.
  ASSERT_TRUE(backend.PumpUntil([&] { return backend.Admin({{"cmd", "snapshot"}})["rows"]["notifications"] == 0; }));
  b.socket->Close();
  ASSERT_TRUE(backend.PumpUntil([&] { return b.socket->closed(); }));
  ASSERT_TRUE(backend.Connect(b).ok());

  // Kept for an online target too: delivered now, not again later.
  ASSERT_EQ(Notify(a, b, "kept-live", true).status, 200);
  ASSERT_TRUE(WaitReceived(b, 1));
  ASSERT_TRUE(backend.PumpUntil([&] { return backend.Admin({{"cmd", "snapshot"}})["rows"]["notifications"] == 0; }));
  b.socket->Close();
  // B has to be offline before "kept-2" is sent. A socket still open would take it at once, its
  // row would be deleted, and nothing would be left to survive the restart.
  ASSERT_TRUE(backend.PumpUntil([&] { return b.socket->closed(); }));

  // Kept across a restart of the server.
  ASSERT_EQ(Notify(a, b, "kept-2", true).status, 200);
  a.socket.reset();
  ASSERT_TRUE(backend.Restart().ok());
  // B uses the token from before the restart, so the new process must still accept it.
  ASSERT_TRUE(backend.Connect(b).ok());
  ASSERT_TRUE(WaitReceived(b, 1));
  // "kept-2" has to stand alone: a second delivery of "kept-live" would make this two.
  ASSERT_EQ(Received(b).size(), 1u);
  EXPECT_EQ(json::parse(Received(b)[0]["content"].get<std::string>())["data"], "kept-2");
  ASSERT_TRUE(backend.PumpUntil([&] { return backend.Admin({{"cmd", "snapshot"}})["rows"]["notifications"] == 0; }));
}

// The steps build on each other and must run in this order. The same route asks and accepts: A's
// add makes a request, B's add in return accepts it, and the delete then ends the friendship. In
// each step the actor names the told player, who must hear of the actor.
TEST_P(NoticesTest, TheFriendFlowReachesTheSocketsFromTheServer) {
  ClientContext a = Player("uid-a");
  ClientContext b = Player("uid-b");
  LoopbackBackend& backend = Backend();
  struct Step {
    const char* name;
    ClientContext* actor;
    const char* route;
    ClientContext* told;
    int code;
  } steps[] = {
      {"A asks B", &a, "/v1/friends/add", &b, -2},
      {"B accepts", &b, "/v1/friends/add", &a, -3},
      {"A removes B", &a, "/v1/friends/delete", &b, 1},
  };
  for (const Step& step : steps) {
    // Counted before the call because B is told twice: the first step takes it from 0 to 1, the
    // third from 1 to 2.
    std::size_t before = Received(*step.told).size();
    HttpReply reply = backend.Post(step.route, {{"ids", {step.told->userId}}}, step.actor->token);
    ASSERT_EQ(reply.status, 200) << step.name << ": " << reply.body.dump();
    ASSERT_TRUE(WaitReceived(*step.told, before + 1)) << step.name;
    json notice = Received(*step.told).back();
    EXPECT_EQ(notice["code"], step.code) << step.name;
    // The server sends these notices itself, so the sender is empty and the acting player is named
    // in the content instead.
    EXPECT_EQ(notice["sender_id"], "") << step.name;
    EXPECT_EQ(json::parse(notice["content"].get<std::string>())["user_id"], step.actor->userId) << step.name;
  }
}

}  // namespace
}  // namespace backend::testing
