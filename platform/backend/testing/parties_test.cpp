// Parties on real sockets with three and four players: who hears what, in
// which order, the leader's rights, closed parties' requests, party data and
// its limits, and a disconnect as a leave.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/backend/testing/loopback_test.h"
#include "platform/engine/base64.h"

namespace backend::testing {
namespace {

using nlohmann::json;

// Sums up a reply in one word for comparing: "ok", the refusal's code, "?" for an error without
// one, or "no reply" for the null that Request gives when nothing came.
std::string CodeOf(const json& reply) {
  if (reply.contains("ok")) return "ok";
  return reply.contains("error") ? reply["error"].value("code", "?") : "no reply";
}

// The index of the first frame of `who`'s socket for which `match` holds, or -1.
template <class Match>
int IndexOf(const ClientContext& who, Match match) {
  // Replies and pushes share this list in the order they came, so comparing two indexes tells
  // which arrived first. A missing frame gives -1, which is smaller than any index, so a caller
  // must make sure the earlier frame exists.
  auto frames = who.socket->Frames();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (match(frames[i])) return static_cast<int>(i);
  }
  return -1;
}

class PartiesTest : public LoopbackTest {
 protected:
  // The party id of a create's reply.
  std::string Create(ClientContext& leader, bool open, int maxSize) {
    // A failure is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
    // value. The test goes on with an empty id.
    json reply = Backend().Request(leader, "party_create", {{"open", open}, {"max_size", maxSize}});
    EXPECT_EQ(CodeOf(reply), "ok") << reply.dump();
    return reply.contains("ok") ? reply["ok"]["party"].value("party_id", "") : "";
  }
  // Counts pushes since the socket was opened; nothing is consumed by reading. Wait therefore
  // takes a running total, not a number of new pushes.
  std::size_t Count(const ClientContext& who, const std::string& event) { return who.Events(event).size(); }
  bool Wait(const ClientContext& who, const std::string& event, std::size_t count) {
    return Backend().PumpUntil([&] { return Count(who, event) >= count; });
  }
};
// Both engines run the same tests, though what they look at is mostly socket traffic and the
// server's snapshot.
INSTANTIATE_TEST_SUITE_P(Engines, PartiesTest, ::testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

// Follows one party of three seats from creation to closing, each part relying on the state the
// last one left. A creates, B and C join and fill it, and D is refused. Then A leaves, B leads and
// removes C, and D takes a free seat before B closes the party.
TEST_P(PartiesTest, OpenPartyJoinsDataLeaderChangeRemoveAndClose) {
  ClientContext a = Player("uid-a"), b = Player("uid-b"), c = Player("uid-c"), d = Player("uid-d");
  LoopbackBackend& backend = Backend();

  json created = backend.Request(a, "party_create", {{"open", true}, {"max_size", 3}});
  ASSERT_EQ(CodeOf(created), "ok") << created.dump();
  json party = created["ok"]["party"];
  std::string id = party["party_id"];
  // The creator is leader and sole member at once, and learns this from the reply instead of a
  // push.
  EXPECT_EQ(party["leader"], a.Presence());
  EXPECT_EQ(party["self"], a.Presence());
  EXPECT_EQ(party["presences"], json::array({a.Presence()}));
  EXPECT_EQ(party["max_size"], 3);

  // A join: the reply, then the party to the joiner, the presence to the others.
  ASSERT_EQ(CodeOf(backend.Request(b, "party_join", {{"party_id", id}})), "ok");
  // The reply to B says nothing about when the pushes reach either socket, so both are waited for
  // before they are read.
  ASSERT_TRUE(Wait(b, "party", 1) && Wait(a, "party_presence", 1));
  EXPECT_EQ(b.Events("party")[0]["party"]["presences"], json::array({a.Presence(), b.Presence()}));
  EXPECT_EQ(b.Events("party")[0]["party"]["self"], b.Presence());
  EXPECT_EQ(a.Events("party_presence")[0]["joins"], json::array({b.Presence()}));
  // A answers the newcomer with its data, which B hears after its party.
  std::string memberData = R"({"Username":"ann","CharacterModel":3})";
  ASSERT_EQ(CodeOf(backend.Request(a, "party_data", {{"party_id", id}, {"op_code", 222222},
                                                     {"data", engine::Base64::Encode(memberData)}})),
            "ok");
  ASSERT_TRUE(Wait(b, "party_data", 1));
  // The order counts because data from a member means little to B before it knows the party. Both
  // frames are known to be there from the checks above, so neither index is -1.
  EXPECT_LT(IndexOf(b, [](const json& f) { return f.value("event", "") == "party"; }),
            IndexOf(b, [](const json& f) { return f.value("event", "") == "party_data"; }));
  EXPECT_EQ(engine::Base64::DecodeToString(b.Events("party_data")[0]["data"].get<std::string>()).value(), memberData);

  ASSERT_EQ(CodeOf(backend.Request(c, "party_join", {{"party_id", id}})), "ok");
  // With A, B and C inside, the three seats are taken.
  EXPECT_EQ(CodeOf(backend.Request(d, "party_join", {{"party_id", id}})), "FULL");
  // A has now heard two joins, B's and C's; B has heard C's alone.
  ASSERT_TRUE(Wait(a, "party_presence", 2) && Wait(b, "party_presence", 1));

  // Data reaches the others with the exact op code, stamped with the sender.
  const std::int64_t op = (std::int64_t{1} << 40) + 222222;
  // The largest data accepted: one byte more is refused further down.
  std::string bytes(4096, '\x7f');
  // The op code is 1099511849998, beyond 32 bits, and travels as text so that no digit is lost. C
  // also claims A's presence, which the server must replace with C's own.
  ASSERT_EQ(CodeOf(backend.Request(c, "party_data", {{"party_id", id}, {"op_code", std::to_string(op)},
                                                     {"data", engine::Base64::Encode(bytes)},
                                                     {"presence", a.Presence()}})),
            "ok");
  // B waits for two because it already holds A's earlier data; back() below then picks C's for
  // both players.
  ASSERT_TRUE(Wait(a, "party_data", 1) && Wait(b, "party_data", 2));
  for (const ClientContext* other : {&a, &b}) {
    json data = other->Events("party_data").back();
    EXPECT_EQ(data["op_code"], std::to_string(op));
    EXPECT_EQ(data["presence"], c.Presence()) << "the server names the sender";
    EXPECT_EQ(engine::Base64::DecodeToString(data["data"].get<std::string>()).value(), bytes);
  }
  // C joined after A's earlier data was sent, so a single push here would be C's own coming back.
  EXPECT_EQ(Count(c, "party_data"), 0u) << "data is not echoed";
  // The limit counts decoded bytes: 4096 and 4097 bytes both take 5464 Base64 characters, yet the
  // first passed and this one is refused.
  EXPECT_EQ(CodeOf(backend.Request(c, "party_data", {{"party_id", id}, {"op_code", 1},
                                                     {"data", engine::Base64::Encode(std::string(4097, 'x'))}})),
            "TOO_LARGE");
  EXPECT_EQ(CodeOf(backend.Request(d, "party_data", {{"party_id", id}, {"op_code", 1}, {"data", ""}})), "NOT_MEMBER");

  // The leader leaves: the others hear it, and the earliest-joined left leads.
  ASSERT_EQ(CodeOf(backend.Request(a, "party_leave", {{"party_id", id}})), "ok");
  ASSERT_TRUE(Wait(b, "party_leader", 1) && Wait(c, "party_leader", 1));
  EXPECT_EQ(b.Events("party_presence").back()["leaves"], json::array({a.Presence()}));
  EXPECT_EQ(c.Events("party_leader")[0]["presence"], b.Presence());
  // Asking for oneself does not help: the right to promote lies with B now.
  EXPECT_EQ(CodeOf(backend.Request(c, "party_promote", {{"party_id", id}, {"presence", c.Presence()}})), "NOT_LEADER");

  // A removed member hears party_close; the rest hear it leave.
  std::size_t bPresence = Count(b, "party_presence");
  ASSERT_EQ(CodeOf(backend.Request(b, "party_remove", {{"party_id", id}, {"presence", c.Presence()}})), "ok");
  // The count taken beforehand makes this wait for a new push, as B already holds earlier
  // presences.
  ASSERT_TRUE(Wait(c, "party_close", 1) && Wait(b, "party_presence", bPresence + 1));
  EXPECT_EQ(b.Events("party_presence").back()["leaves"], json::array({c.Presence()}));
  EXPECT_EQ(c.Events("party_close")[0]["party_id"], id);

  // Close reaches every member, the caller too, before the caller's reply.
  ASSERT_EQ(CodeOf(backend.Request(d, "party_join", {{"party_id", id}})), "ok");
  ASSERT_EQ(CodeOf(backend.Request(d, "party_close", {{"party_id", id}})), "NOT_LEADER");
  // Call is used instead of Request so that one wait covers both B's reply and D's push. The rid
  // is kept to find the reply among the frames.
  std::int64_t rid = b.socket->Call("party_close", {{"party_id", id}});
  ASSERT_TRUE(backend.PumpUntil([&] { return b.socket->Reply(rid) && Count(d, "party_close") == 1; }));
  int closeAt = IndexOf(b, [&](const json& f) { return f.value("event", "") == "party_close"; });
  int replyAt = IndexOf(b, [&](const json& f) { return f.contains("rid") && f["rid"] == rid; });
  // closeAt is checked against -1 first, since a missing push would otherwise pass as earlier than
  // the reply.
  EXPECT_TRUE(closeAt >= 0 && closeAt < replyAt) << closeAt << " " << replyAt;
  EXPECT_EQ(backend.Admin({{"cmd", "socket_snapshot"}})["parties"], json::array());
  // No creator ever heard a party event for its own party.
  EXPECT_EQ(Count(a, "party"), 0u);
}

// A closed party with two seats: a join makes a request that the leader accepts or removes. A and
// B come to fill it, C asks when it is full, and D drops out while its request waits.
TEST_P(PartiesTest, ClosedPartyRequestsReachTheLeaderAndAcceptJoins) {
  ClientContext a = Player("uid-a"), b = Player("uid-b"), c = Player("uid-c"), d = Player("uid-d");
  LoopbackBackend& backend = Backend();
  std::string id = Create(a, false, 2);
  // B is a member elsewhere too: several memberships stay possible.
  std::string other = Create(b, true, 4);

  // "ok" here means that the request was taken, not that B is in. The leader is told both times,
  // though one request remains.
  ASSERT_EQ(CodeOf(backend.Request(b, "party_join", {{"party_id", id}})), "ok");
  ASSERT_EQ(CodeOf(backend.Request(b, "party_join", {{"party_id", id}})), "ok");  // replaces its request
  ASSERT_TRUE(Wait(a, "party_join_request", 2));
  EXPECT_EQ(a.Events("party_join_request")[0]["presences"], json::array({b.Presence()}));
  json snapshot = backend.Admin({{"cmd", "socket_snapshot"}});
  json closed;
  // B's own party is in the snapshot too, so the closed one has to be found by its id.
  for (const json& p : snapshot["parties"]) {
    if (p["party_id"] == id) closed = p;
  }
  EXPECT_EQ(closed["requests"], json::array({b.Presence()})) << snapshot.dump();
  EXPECT_EQ(closed["members"], json::array({a.Presence()}));
  // B made a party of its own, but a creator gets no "party" push, so the count is 0 until A
  // accepts.
  EXPECT_EQ(Count(b, "party"), 0u) << "a request is no membership";

  // C is outside the party and is refused for that, before leadership comes into question.
  EXPECT_EQ(CodeOf(backend.Request(c, "party_accept", {{"party_id", id}, {"presence", b.Presence()}})), "NOT_MEMBER");
  ASSERT_EQ(CodeOf(backend.Request(a, "party_accept", {{"party_id", id}, {"presence", b.Presence()}})), "ok");
  ASSERT_TRUE(Wait(b, "party", 1) && Wait(a, "party_presence", 1));
  EXPECT_EQ(b.Events("party")[0]["party"]["party_id"], id);
  EXPECT_EQ(b.Events("party")[0]["party"]["open"], false);
  EXPECT_EQ(a.Events("party_presence")[0]["joins"], json::array({b.Presence()}));
  // Memberships are listed by session id; B's two are the party it created and the one it was
  // accepted into.
  EXPECT_EQ(backend.Admin({{"cmd", "socket_snapshot"}})["memberships"][b.sessionId].size(), 2u);

  // The party is full now: a request is kept, its acceptance refused.
  ASSERT_EQ(CodeOf(backend.Request(c, "party_join", {{"party_id", id}})), "ok");
  ASSERT_TRUE(Wait(a, "party_join_request", 3));
  EXPECT_EQ(Count(b, "party_join_request"), 0u) << "requests reach the leader only";
  // A and B hold both seats. The refusal leaves the request in place, which is why removing it
  // below still succeeds.
  EXPECT_EQ(CodeOf(backend.Request(a, "party_accept", {{"party_id", id}, {"presence", c.Presence()}})), "FULL");
  // Removing a request drops it and tells nobody.
  std::size_t aFrames = a.socket->Frames().size(), bFrames = b.socket->Frames().size(),
              cFrames = c.socket->Frames().size();
  // Removing a member sends party_close and a presence, but C is a requester here, so the frame
  // totals taken just before must not grow except by A's reply.
  ASSERT_EQ(CodeOf(backend.Request(a, "party_remove", {{"party_id", id}, {"presence", c.Presence()}})), "ok");
  EXPECT_EQ(a.socket->Frames().size(), aFrames + 1) << "only the reply";
  EXPECT_EQ(b.socket->Frames().size(), bFrames);
  EXPECT_EQ(c.socket->Frames().size(), cFrames);
  // The second removal finds neither a member nor a request, which shows that the first one took
  // it away.
  EXPECT_EQ(CodeOf(backend.Request(a, "party_remove", {{"party_id", id}, {"presence", c.Presence()}})), "NOT_FOUND");

  // A requester's disconnect drops its request.
  ASSERT_EQ(CodeOf(backend.Request(d, "party_join", {{"party_id", id}})), "ok");
  // Abort drops the connection while D's request is pending, so the server has to clear it without
  // a leave call.
  d.socket->Abort();
  ASSERT_TRUE(backend.PumpUntil([&] {
    json now = backend.Admin({{"cmd", "socket_snapshot"}});
    // Three sessions are A, B and C. The count also guards against an error answer, whose missing
    // "requests" would look empty too.
    return now["requests"].empty() && now["sessions"].size() == 3;
  }));
  EXPECT_FALSE(other.empty());
}

// Covers three ways for a socket to end: dropped by the server, closed by the client and aborted.
// Each must have the effect of party_leave.
TEST_P(PartiesTest, DisconnectIsALeaveAndEmptyPartiesGo) {
  ClientContext a = Player("uid-a"), b = Player("uid-b"), c = Player("uid-c");
  LoopbackBackend& backend = Backend();
  std::string id = Create(a, true, 4);
  // The joins run one after the other, as Request waits for each reply; this fixes B as the
  // earlier member, which decides who leads next.
  for (ClientContext* joiner : {&b, &c}) ASSERT_EQ(CodeOf(backend.Request(*joiner, "party_join", {{"party_id", id}})), "ok");
  // B's one presence is C's join. Waiting for it keeps that push apart from the leave that
  // follows.
  ASSERT_TRUE(Wait(b, "party_presence", 1));

  // The leader's socket drops: a leave, and B (joined first) leads.
  ASSERT_EQ(backend.Admin({{"cmd", "socket_drop"}, {"session_id", a.sessionId}}).value("ok", false), true);
  ASSERT_TRUE(Wait(b, "party_leader", 1) && Wait(c, "party_leader", 1));
  EXPECT_EQ(c.Events("party_presence").back()["leaves"], json::array({a.Presence()}));
  EXPECT_EQ(c.Events("party_leader")[0]["presence"], b.Presence());
  // The last members go: the party and its requests with them.
  b.socket->Close();
  c.socket->Abort();
  // No reply tells when the server has noticed the two closings, so its snapshot is asked until
  // the party is gone.
  ASSERT_TRUE(backend.PumpUntil([&] { return backend.Admin({{"cmd", "socket_snapshot"}})["parties"].empty(); }));
  EXPECT_TRUE(backend.Admin({{"cmd", "socket_snapshot"}})["memberships"].empty());
}

// Runs refused calls against one party whose single member is A, then checks that nothing moved.
// Since no case may change the state, a new one can be added at any place in the table.
TEST_P(PartiesTest, RefusedCallsChangeNothing) {
  ClientContext a = Player("uid-a"), b = Player("uid-b");
  LoopbackBackend& backend = Backend();
  std::string id = Create(a, true, 2);
  // who decides which refusal can be reached: B is outside the party, so its leave fails on
  // membership, while A leads it and gets as far as the checks on the target and the data.
  struct Case {
    const char* name;
    ClientContext* who;
    const char* call;
    json members;
    const char* code;
  } cases[] = {
      {"max size 0", &a, "party_create", {{"max_size", 0}}, "BAD_REQUEST"},
      {"max size 17", &a, "party_create", {{"max_size", 17}}, "BAD_REQUEST"},
      {"no max size", &a, "party_create", {{"open", true}}, "BAD_REQUEST"},
      {"unknown party", &b, "party_join", {{"party_id", "no-such-party"}}, "NOT_FOUND"},
      {"no party id", &b, "party_join", json::object(), "BAD_REQUEST"},
      {"leave, not a member", &b, "party_leave", {{"party_id", id}}, "NOT_MEMBER"},
      {"promote a stranger", &a, "party_promote", {{"party_id", id}, {"presence", b.Presence()}}, "NOT_FOUND"},
      {"remove oneself", &a, "party_remove", {{"party_id", id}, {"presence", a.Presence()}}, "BAD_REQUEST"},
      {"a presence that is no object", &a, "party_promote", {{"party_id", id}, {"presence", "b"}}, "BAD_REQUEST"},
      {"data not Base64", &a, "party_data", {{"party_id", id}, {"op_code", 1}, {"data", "***"}}, "BAD_REQUEST"},
      {"no op code", &a, "party_data", {{"party_id", id}, {"data", ""}}, "BAD_REQUEST"},
      {"op code not a number", &a, "party_data", {{"party_id", id}, {"op_code", "12x"}, {"data", ""}}, "BAD_REQUEST"},
      {"unknown call", &a, "party_dance", {{"party_id", id}}, "BAD_REQUEST"},
  };
  for (const Case& c : cases) {
    // An unknown or malformed call must still be answered with a code. Silence would cost the full
    // wait and show up as "no reply".
    EXPECT_EQ(CodeOf(backend.Request(*c.who, c.call, c.members)), c.code) << c.name;
  }
  json snapshot = backend.Admin({{"cmd", "socket_snapshot"}});
  // One party means that none of the refused creates left one behind, and its member list shows
  // that neither the promotion nor the removal touched A.
  ASSERT_EQ(snapshot["parties"].size(), 1u);
  EXPECT_EQ(snapshot["parties"][0]["members"], json::array({a.Presence()}));
  // B's failed join must not have sent it a party either.
  EXPECT_EQ(Count(b, "party"), 0u);
}

}  // namespace
}  // namespace backend::testing
