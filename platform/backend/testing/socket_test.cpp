// The socket itself on a real server: who may upgrade, pings, frame and
// rate limits, the admin's faults, and the ends of a socket (log-out,
// account deletion, a second socket of the same session).
#include <gtest/gtest.h>

#include <thread>

#include "platform/backend/testing/loopback_test.h"

namespace backend::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

std::string CodeOf(const json& reply) {
  if (reply.contains("ok")) return "ok";
  return reply.contains("error") ? reply["error"].value("code", "?") : "no reply";
}

class SocketTest : public LoopbackTest {
 protected:
  // The upgrade's outcome: "ok" or the refusal's status.
  std::string Upgrade(const std::string& token, const std::string& query = "") {
    auto socket = WireSocket::Connect(Backend().loop(), WireTarget{.port = Backend().port(), .token = token, .query = query});
    if (socket.ok()) {
      socket.value()->Close();
      return "ok";
    }
    const std::string& message = socket.error().message;
    return message.rfind("upgrade refused: ", 0) == 0 ? message.substr(17, 3) : message;
  }
};
INSTANTIATE_TEST_SUITE_P(Engines, SocketTest, ::testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

TEST_P(SocketTest, TheUpgradeChecksTheSessionAsEveryCallDoes) {
  LoopbackBackend& backend = Backend();
  ClientContext a = backend.Custom("uid-a");
  ClientContext out = backend.Custom("uid-out");
  ASSERT_EQ(backend.Post("/v1/session/logout", json::object(), out.token).status, 200);
  // The signature's first character (its last one may carry unused bits).
  std::string tampered = a.token;
  char& mark = tampered[tampered.rfind('.') + 1];
  mark = mark == 'A' ? 'B' : 'A';
  struct Case {
    const char* name;
    std::string token, query, outcome;
  } cases[] = {
      {"a live session", a.token, "", "ok"},
      {"no token", "", "", "401"},
      {"a tampered token", tampered, "", "401"},
      {"a refresh token", a.refreshToken, "", "401"},
      {"a logged-out session", out.token, "", "401"},
      {"appear_online neither true nor false", a.token, "appear_online=maybe", "400"},
      {"a language over 32 bytes", a.token, "lang=" + std::string(33, 'x'), "400"},
      {"both parameters", a.token, "appear_online=false&lang=pt", "ok"},
  };
  for (const Case& c : cases) EXPECT_EQ(Upgrade(c.token, c.query), c.outcome) << c.name;

  // An expired session is refused at the upgrade.
  ASSERT_TRUE(backend.Admin({{"cmd", "clock"}, {"offset_seconds", 8 * 24 * 3600}}).value("ok", false));
  EXPECT_EQ(Upgrade(a.token), "401");
  ASSERT_TRUE(backend.Admin({{"cmd", "clock"}, {"offset_seconds", 0}}).value("ok", false));

  // Refusing for a while: 503, then in again.
  ASSERT_TRUE(backend.Admin({{"cmd", "socket_refuse"}, {"seconds", 0.4}}).value("ok", false));
  EXPECT_EQ(Upgrade(a.token), "503");
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(Upgrade(a.token), "ok");
}

TEST_P(SocketTest, ADeviceSessionConnectsAndCreatesAParty) {
  LoopbackBackend& backend = Backend();
  ClientContext device = backend.Device("device-1");
  ASSERT_TRUE(backend.Connect(device).ok());
  json reply = backend.Request(device, "party_create", {{"open", true}, {"max_size", 3}});
  ASSERT_EQ(CodeOf(reply), "ok") << reply.dump();
  EXPECT_EQ(reply["ok"]["party"]["leader"], device.Presence());
}

TEST_P(SocketTest, PingsKeepAnIdleSocketAndLimitsHold) {
  LoopbackBackend& backend = Backend({{"socket_ping_ms", 200}});
  ClientContext a = Player("uid-a");
  // Idle for 15 intervals, answering only the pings.
  std::this_thread::sleep_for(3s);
  EXPECT_FALSE(a.socket->closed()) << a.socket->closeReason();
  EXPECT_EQ(CodeOf(backend.Request(a, "status_update", {{"status", "awake"}})), "ok");

  // A frame that is not a request gets an error event; the socket stays.
  a.socket->Send("not json");
  ASSERT_TRUE(backend.PumpUntil([&] { return !a.Events("error").empty(); }));
  EXPECT_EQ(a.Events("error")[0]["error"]["code"], "BAD_REQUEST");

  // 50 messages a second with a burst of 100: a flood is cut, not closed.
  std::vector<std::int64_t> rids;
  for (int i = 0; i < 150; ++i) rids.push_back(a.socket->Call("status_update", {{"status", "flood"}}));
  ASSERT_TRUE(backend.PumpUntil([&] { return a.socket->Reply(rids.back()).has_value(); }));
  int limited = 0;
  for (std::int64_t rid : rids) limited += CodeOf(*a.socket->Reply(rid)) == "RATE_LIMITED";
  EXPECT_GE(limited, 30);
  EXPECT_GE(150 - limited, 99) << "the burst (less the one call before) passes";
  EXPECT_FALSE(a.socket->closed());

  // A frame over 262,144 bytes closes the socket (1009: too big).
  a.socket->Send(std::string(262145, ' '));
  ASSERT_TRUE(backend.PumpUntil([&] { return a.socket->closed(); }));
  EXPECT_EQ(a.socket->closeReason(), "closed 1009") << a.socket->closeReason();
}

TEST_P(SocketTest, AdminFaultsPerSessionAndCall) {
  LoopbackBackend& backend = Backend();
  ClientContext a = Player("uid-a"), b = Player("uid-b");
  auto set = [&](json command) {
    command["cmd"] = "socket_switch";
    ASSERT_EQ(backend.Admin(command).value("ok", false), true) << command.dump();
  };
  // An error answer, for that session and call only.
  set({{"session_id", a.sessionId}, {"call", "party_create"}, {"mode", "error"}, {"code", "INTERNAL"},
       {"message", "the storage is down"}, {"count", 1}});
  json refused = backend.Request(a, "party_create", {{"max_size", 2}});
  EXPECT_EQ(CodeOf(refused), "INTERNAL");
  EXPECT_EQ(refused["error"]["message"], "the storage is down");
  EXPECT_EQ(CodeOf(backend.Request(b, "party_create", {{"max_size", 2}})), "ok");
  EXPECT_EQ(CodeOf(backend.Request(a, "party_create", {{"max_size", 2}})), "ok") << "the count ran out";

  // Never answered, until the switches are cleared.
  set({{"session_id", a.sessionId}, {"call", "status_update"}, {"mode", "never"}});
  std::int64_t held = a.socket->Call("status_update", {{"status", "x"}});
  EXPECT_EQ(CodeOf(backend.Request(a, "status_follow", {{"user_ids", {b.userId}}})), "ok");
  EXPECT_FALSE(a.socket->Reply(held).has_value());
  ASSERT_TRUE(backend.Admin({{"cmd", "socket_clear"}}).value("ok", false));
  EXPECT_EQ(CodeOf(backend.Request(a, "status_update", {{"status", "x"}})), "ok");

  // Late: the reply after the delay.
  set({{"session_id", a.sessionId}, {"call", "*"}, {"mode", "delay"}, {"delay_ms", 300}});
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(CodeOf(backend.Request(a, "status_update", {{"status", "y"}})), "ok");
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);

  // Closed before replying.
  set({{"session_id", a.sessionId}, {"call", "*"}, {"mode", "close"}});
  std::int64_t lost = a.socket->Call("status_update", {{"status", "z"}});
  ASSERT_TRUE(backend.PumpUntil([&] { return a.socket->closed(); }));
  EXPECT_FALSE(a.socket->Reply(lost).has_value());
  EXPECT_EQ(a.socket->closeReason(), "closed 1000");

  // A raw frame, exactly as given, and one of a given size.
  ASSERT_TRUE(backend.Admin({{"cmd", "socket_inject"}, {"session_id", b.sessionId}, {"text", R"({"event":"odd"})"}})
                  .value("ok", false));
  ASSERT_TRUE(backend.PumpUntil([&] { return !b.Events("odd").empty(); }));
  ClientContext c = backend.Custom("uid-c");
  auto small = WireSocket::Connect(backend.loop(), WireTarget{.port = backend.port(), .token = c.token, .frameLimit = 262144});
  ASSERT_TRUE(small.ok());
  c.socket = small.value();
  ASSERT_TRUE(backend.PumpUntil([&] { return backend.Admin({{"cmd", "socket_snapshot"}})["sessions"].size() == 2; }));
  ASSERT_TRUE(backend.Admin({{"cmd", "socket_inject"}, {"session_id", c.sessionId}, {"bytes", 262145}}).value("ok", false));
  ASSERT_TRUE(backend.PumpUntil([&] { return c.socket->closed(); }));
  EXPECT_NE(c.socket->closeReason(), "closed 1000") << "a frame over the client's limit is an error";
  // The capture holds what each session was sent, in order.
  json captured = backend.Admin({{"cmd", "socket_capture"}, {"session_id", b.sessionId}})["sessions"][b.sessionId];
  ASSERT_FALSE(captured.empty());
  EXPECT_EQ(captured.back(), json({{"event", "odd"}}));
}

TEST_P(SocketTest, LogOutDeletionAndASecondSocketEndASocket) {
  LoopbackBackend& backend = Backend();
  ClientContext a = Player("uid-a"), b = Player("uid-b"), c = Player("uid-c");
  json created = backend.Request(a, "party_create", {{"max_size", 4}});
  std::string id = created["ok"]["party"]["party_id"];
  for (ClientContext* joiner : {&b, &c}) ASSERT_EQ(CodeOf(backend.Request(*joiner, "party_join", {{"party_id", id}})), "ok");
  ASSERT_TRUE(backend.PumpUntil([&] { return a.Events("party_presence").size() == 2; }));

  // A second socket of B's session takes the first one's place: B leaves
  // the party as a disconnect does.
  std::shared_ptr<WireSocket> first = b.socket;
  ASSERT_TRUE(backend.Connect(b).ok());
  ASSERT_TRUE(backend.PumpUntil([&] { return first->closed() && a.Events("party_presence").size() == 3; }));
  EXPECT_EQ(a.Events("party_presence").back()["leaves"], json::array({b.Presence()}));
  EXPECT_EQ(CodeOf(backend.Request(b, "party_data", {{"party_id", id}, {"op_code", 1}, {"data", ""}})), "NOT_MEMBER");

  // Log-out closes that session's socket.
  ASSERT_EQ(backend.Post("/v1/session/logout", json::object(), b.token).status, 200);
  ASSERT_TRUE(backend.PumpUntil([&] { return b.socket->closed(); }));

  // Deleting an account closes its sockets; they leave their parties.
  ASSERT_EQ(backend.Call("DELETE", "/v1/account", nullptr, c.token).status, 200);
  ASSERT_TRUE(backend.PumpUntil([&] { return c.socket->closed() && a.Events("party_presence").size() == 4; }));
  EXPECT_EQ(a.Events("party_presence").back()["leaves"], json::array({c.Presence()}));
  json snapshot = backend.Admin({{"cmd", "socket_snapshot"}});
  EXPECT_EQ(snapshot["sessions"].size(), 1u) << snapshot.dump();
  EXPECT_EQ(snapshot["parties"][0]["members"], json::array({a.Presence()}));
}

}  // namespace
}  // namespace backend::testing
