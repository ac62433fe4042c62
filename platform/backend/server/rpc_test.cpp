// The game's four procedures with their golden payloads, who may call them,
// and the relay ticket.
#include <gtest/gtest.h>

#include "platform/backend/server/test_fixture.h"
#include "platform/relay/relay_ticket.h"

namespace backend::server {
namespace {

using nlohmann::json;
using testing::Fixture;

// The four tests below run once per engine, eight runs in all.
class RpcTest : public testing::EngineTest {};
INSTANTIATE_TEST_SUITE_P(Engines, RpcTest, ::testing::Values(testing::Engine::Sqlite, testing::Engine::Postgres),
                         testing::EngineName);

// One server with friends a and b, a stranger who is nobody's friend, and a device session without
// a custom id.
struct Players {
  explicit Players(testing::Engine engine) : f(engine) {
    // The friendship takes both calls: a adds b, then b adds a.
    f.Post("/v1/friends/add", {{"ids", {b.userId}}}, a.token);
    f.Post("/v1/friends/add", {{"ids", {a.userId}}}, b.token);
    // Takes away the notices the friend calls caused, so later checks count just those of the test
    // itself.
    f.Notices();
  }
  // Must stay the first member: the logins below are initialized through it, in declaration order,
  // before the constructor's body runs.
  Fixture f;
  Fixture::Login a = f.Custom("uid-a");
  Fixture::Login b = f.Custom("uid-b");
  Fixture::Login stranger = f.Custom("uid-c");
  Fixture::Login device = f.Device("turfstorm-dev");
  // Takes the payload as raw text rather than json, so that a test can fix the exact bytes or send
  // a broken body.
  testing::Reply Rpc(const std::string& id, const std::string& payload, const Fixture::Login& as) {
    net::HttpRequest request;
    request.method = "POST";
    request.url = f.base + "/v1/rpc/" + id;
    request.body = payload;
    request.headers = {{"Authorization", "Bearer " + as.token}};
    auto response = f.http.SendNow(request);
    testing::Reply reply;
    reply.status = response->status;
    // With exceptions off, a body that is not JSON becomes a discarded value instead of ending the
    // test with a throw.
    reply.body = json::parse(response->body, nullptr, false);
    return reply;
  }
};

// The payloads carry the sender's own user_id, which the route accepts, and a member the
// procedures never read.
TEST_P(RpcTest, GoldenPayloadsOfTheFourProcedures) {
  Players p(GetParam());
  // Payloads as the game writes them.
  auto nakama = p.Rpc("RPC_QUERY_NAKAMA_ID",
                      R"({"user_id":")" + p.device.userId + R"(","custom_id":"uid-b","quillfern_plus":true})", p.device);
  // Compares the whole body, so an additional member in the reply would fail too. The caller is a
  // device session: this lookup needs no custom id.
  EXPECT_EQ(nakama.body, json({{"nakama_id", p.b.userId}}));

  // Works because a and b are friends; the same call about the stranger is refused in the next
  // test.
  auto custom = p.Rpc("RPC_ID_QUERY_CUSTOM_ID",
                      R"({"user_id":")" + p.a.userId + R"(","query_user_id":")" + p.b.userId +
                          R"(","quillfern_plus":true})",
                      p.a);
  EXPECT_EQ(custom.body, json({{"custom_id", "uid-b"}}));

  auto metadata = p.Rpc("RPC_ID_SET_METADATA",
                        R"({"user_id":")" + p.device.userId +
                            R"(","games":[{"game_name":"turfstorm","time_played":100.7},{"game_name":"other","time_played":3}],"quillfern_plus":true})",
                        p.device);
  EXPECT_EQ(metadata.status, 200) << metadata.body.dump();
  // Reads the result back through the account route, where metadata is a string holding JSON. The
  // time sent as 100.7 is expected there as 100.
  json account = p.f.Call("GET", "/v1/account", nullptr, p.device.token).body;
  EXPECT_EQ(account["user"]["metadata"],
            R"({"games":[{"game_name":"turfstorm","time_played":100},{"game_name":"other","time_played":3}]})");

  auto sent = p.Rpc("RPC_SEND_NOTIFICATION",
                    R"({"user_id":")" + p.a.userId + R"(","quillfern_plus":true,"target_user_id":")" + p.b.userId +
                        R"(","subject":"PartySystem","content":[{"key":"z","value":"1"},{"key":"data","value":"{\"p\":2}"}],"code":12,"persistent":true})",
                    p.a);
  EXPECT_EQ(sent.status, 200) << sent.body.dump();
  json notices = p.f.Notices();
  // ASSERT, not EXPECT: the lines below index the first notice and must not run on an empty list.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]["user_id"], p.b.userId);
  EXPECT_EQ(notices[0]["sender_id"], p.a.userId);
  EXPECT_EQ(notices[0]["subject"], "PartySystem");
  EXPECT_EQ(notices[0]["code"], 12);
  EXPECT_EQ(notices[0]["persistent"], true);
  // The pairs in the order sent, not sorted.
  EXPECT_EQ(notices[0]["content"], R"({"z":"1","data":"{\"p\":2}"})");
}

// Each case breaks one rule and expects that rule's error code. Afterwards the test checks that
// the refused calls left no metadata and no notices behind.
TEST_P(RpcTest, RefusalsOfEachProcedure) {
  Players p(GetParam());
  auto payload = [](json body) { return body.dump(); };
  struct Case {
    const char* name;
    std::string id;
    std::string payload;
    // Points into p, which outlives the table.
    const Fixture::Login* as;
    const char* code;
  } cases[] = {
      {"another user's id", "RPC_QUERY_NAKAMA_ID", payload({{"user_id", p.b.userId}, {"custom_id", "uid-b"}}), &p.a,
       "SENDER_MISMATCH"},
      {"an unknown custom id", "RPC_QUERY_NAKAMA_ID", payload({{"custom_id", "uid-nobody"}}), &p.a, "NOT_FOUND"},
      {"a non-friend's custom id", "RPC_ID_QUERY_CUSTOM_ID", payload({{"query_user_id", p.stranger.userId}}), &p.a,
       "NOT_FOUND"},
      {"custom ids from a device session", "RPC_ID_QUERY_CUSTOM_ID", payload({{"query_user_id", p.a.userId}}),
       &p.device, "PERMISSION_DENIED"},
      {"a code of 1", "RPC_SEND_NOTIFICATION",
       payload({{"target_user_id", p.b.userId}, {"subject", "s"}, {"code", 1}}), &p.a, "BAD_REQUEST"},
      {"a code of 0", "RPC_SEND_NOTIFICATION",
       payload({{"target_user_id", p.b.userId}, {"subject", "s"}, {"code", 0}}), &p.a, "BAD_REQUEST"},
      {"an unknown target", "RPC_SEND_NOTIFICATION",
       payload({{"target_user_id", "nobody"}, {"subject", "s"}, {"code", 12}}), &p.a, "NOT_FOUND"},
      {"a long subject", "RPC_SEND_NOTIFICATION",
       payload({{"target_user_id", p.b.userId}, {"subject", std::string(65, 's')}, {"code", 12}}), &p.a,
       "BAD_REQUEST"},
      {"notices from a device session", "RPC_SEND_NOTIFICATION",
       payload({{"target_user_id", p.b.userId}, {"subject", "s"}, {"code", 12}}), &p.device, "PERMISSION_DENIED"},
      {"a negative time", "RPC_ID_SET_METADATA",
       payload({{"games", {{{"game_name", "g"}, {"time_played", -1}}}}}), &p.a, "BAD_REQUEST"},
      {"a procedure the server does not run", "RPC_REGISTER_LEADERBOARD", payload({{"leaderboard_id", "x"}}), &p.a,
       "FUNCTION_NOT_FOUND"},
      {"not JSON", "RPC_QUERY_NAKAMA_ID", "{\"custom_id\":", &p.a, "BAD_REQUEST"},
  };
  for (const Case& c : cases) {
    // The case's name is printed on failure, since all the cases share this line.
    EXPECT_EQ(p.Rpc(c.id, c.payload, *c.as).code(), c.code) << c.name;
  }
  json many = json::array();
  // 65 entries, one above the limit of 64. The times run from 0 to 64 and are valid, so the count
  // alone causes the refusal.
  for (int i = 0; i < 65; ++i) many.push_back({{"game_name", "g"}, {"time_played", i}});
  EXPECT_EQ(p.Rpc("RPC_ID_SET_METADATA", payload({{"games", many}}), p.a).code(), "BAD_REQUEST");

  // Metadata sent under another user's id changes nobody.
  EXPECT_EQ(p.Rpc("RPC_ID_SET_METADATA",
                  payload({{"user_id", p.b.userId}, {"games", {{{"game_name", "g"}, {"time_played", 5}}}}}), p.a)
                .code(),
            "SENDER_MISMATCH");
  // Both accounts still hold "{}", so neither the caller nor the user named in the payload was
  // written to, by this call or by the refused ones before it.
  for (const auto* who : {&p.a, &p.b}) {
    EXPECT_EQ(p.f.Call("GET", "/v1/account", nullptr, who->token).body["user"]["metadata"], "{}");
  }
  // The constructor of Players emptied the list, so a notice found here would come from a refused
  // call.
  EXPECT_TRUE(p.f.Notices().empty());
}

TEST_P(RpcTest, NotificationsAreRateLimitedPerSender) {
  // A limit of 2 makes the third call the first one refused.
  Fixture f(GetParam(), [](BackendSettings& s) { s.notificationsPerSenderPerMinute = 2; });
  auto a = f.Custom("ua");
  auto b = f.Custom("ub");
  // Leaves out "content" and "persistent", which are optional: the content becomes {} and the
  // notice is not stored.
  json body = {{"target_user_id", b.userId}, {"subject", "s"}, {"code", 34}};
  EXPECT_EQ(f.Post("/v1/rpc/RPC_SEND_NOTIFICATION", body, a.token).status, 200);
  EXPECT_EQ(f.Post("/v1/rpc/RPC_SEND_NOTIFICATION", body, a.token).status, 200);
  EXPECT_EQ(f.Post("/v1/rpc/RPC_SEND_NOTIFICATION", body, a.token).code(), "RATE_LIMITED");
  // b still gets through after a is refused, as the count is kept per sender and not per target;
  // here b sends to itself.
  EXPECT_EQ(f.Post("/v1/rpc/RPC_SEND_NOTIFICATION", body, b.token).status, 200);
}

// A device session is enough to get a ticket, and the empty payload shows that the user comes from
// the session.
TEST_P(RpcTest, RelayTicketNamesTheSessionsUserOnly) {
  Fixture f(GetParam());
  auto device = f.Device("turfstorm-relay");
  auto reply = f.Post("/v1/relay/ticket", json::object(), device.token);
  ASSERT_EQ(reply.status, 200) << reply.body.dump();
  std::string ticket = reply.body["ticket"];
  std::int64_t expires = reply.body["expires_ms"];
  // The ticket lasts 600000 ms, ten minutes, by the server's own clock. The 5000 ms of tolerance
  // covers the time between issuing it and this line.
  EXPECT_NEAR(static_cast<double>(expires - f.server->NowMs()), 600000.0, 5000.0);
  auto check = relay::VerifyRelayTicket(f.settings.relayTicketKey.reveal(), ticket, f.server->NowMs());
  EXPECT_EQ(check.status, relay::TicketStatus::Valid);
  EXPECT_EQ(check.userId, device.userId);
  // The same ticket under another key of 32 bytes must fail on its signature, which shows that the
  // check above depends on the key.
  EXPECT_EQ(relay::VerifyRelayTicket(std::string(32, 'x'), ticket, f.server->NowMs()).status,
            relay::TicketStatus::BadSignature);
  // Without a session token no ticket is issued.
  EXPECT_EQ(f.Post("/v1/relay/ticket", json::object()).code(), "UNAUTHENTICATED");
}

}  // namespace
}  // namespace backend::server
