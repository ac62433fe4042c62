// Status and follows on real sockets: what a follower hears of each change,
// what a follow answers, when follows end, and the users' "online".
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/backend/testing/loopback_test.h"

namespace backend::testing {
namespace {

using nlohmann::json;

// Each test runs twice, once per engine, through the suite instantiation below. Expected events
// are built from the contexts themselves, so nothing here depends on the ids the backend hands
// out.
class PresenceTest : public LoopbackTest {
 protected:
  // The user's "online" as GET-style reads of users give it.
  bool Online(const ClientContext& reader, const ClientContext& user) {
    // Asks for one user with the reader's token. A status other than 200 gives false, but the
    // EXPECT has by then failed the test, so a wait for "not online" cannot pass on a broken
    // reply. A 200 with no users counts as offline.
    HttpReply reply = Backend().Post("/v1/users", {{"ids", {user.userId}}}, reader.token);
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    return reply.status == 200 && !reply.body["users"].empty() && reply.body["users"][0].value("online", false);
  }
  // The presence object a follower should see: the user's own presence plus the status text. Joins
  // and leaves are compared whole, so an extra or absent member fails the test too.
  json Status(const ClientContext& who, const std::string& status) {
    json presence = who.Presence();
    presence["status"] = status;
    return presence;
  }
};
INSTANTIATE_TEST_SUITE_P(Engines, PresenceTest, ::testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

TEST_P(PresenceTest, FollowersHearFirstStatusChangeNoneAndDrop) {
  ClientContext a = Player("uid-a");
  ClientContext b = Player("uid-b");
  LoopbackBackend& backend = Backend();
  // A and B are not friends: any existing user may be followed.
  json followed = backend.Request(a, "status_follow", {{"user_ids", {b.userId}}});
  ASSERT_TRUE(followed.contains("ok")) << followed.dump();
  // B has set no status yet, so there is nothing to report even though the follow succeeded.
  EXPECT_EQ(followed["ok"]["presences"], json::array());

  struct Step {
    const char* name;
    json status;  // null: none
    // A change carries both lists in one event: going from "in menu" to "in match" joins with the
    // new status and leaves with the old. Setting a first status only joins, and clearing one only
    // leaves.
    json joins, leaves;
  } steps[] = {
      {"first status", "in menu", json::array({Status(b, "in menu")}), json::array()},
      {"a change is one event", "in match", json::array({Status(b, "in match")}), json::array({Status(b, "in menu")})},
      {"none", nullptr, json::array(), json::array({Status(b, "in match")})},
      {"again", "back", json::array({Status(b, "back")}), json::array()},
  };
  std::size_t heard = 0;
  for (const Step& step : steps) {
    json reply = backend.Request(b, "status_update", {{"status", step.status}});
    ASSERT_TRUE(reply.contains("ok")) << step.name << ": " << reply.dump();
    // The count must match exactly. If a change came as two events, either this wait or the next
    // step's would overshoot and fail.
    ASSERT_TRUE(backend.PumpUntil([&] { return a.Events("status_presence").size() == heard + 1; })) << step.name;
    // Reads the newest event, then advances: step 0 reads index 0, and after the four steps heard
    // is 4.
    json event = a.Events("status_presence")[heard++];
    EXPECT_EQ(event["joins"], step.joins) << step.name;
    EXPECT_EQ(event["leaves"], step.leaves) << step.name;
  }
  // B's own socket hears nothing of its own status.
  EXPECT_TRUE(b.Events("status_presence").empty());

  // A second follower learns the status from its follow's reply.
  ClientContext a2 = Player("uid-a2");
  json late = backend.Request(a2, "status_follow", {{"user_ids", {b.userId}}});
  EXPECT_EQ(late["ok"]["presences"], json::array({Status(b, "back")})) << late.dump();

  // A drop is a leave, to every follower.
  ASSERT_EQ(backend.Admin({{"cmd", "socket_drop"}, {"session_id", b.sessionId}}).value("ok", false), true);
  ASSERT_TRUE(backend.PumpUntil([&] {
    // A reaches five events, four from the steps and one for the drop. A2 followed after the last
    // update and got that status in its reply, so the drop is its only event.
    return a.Events("status_presence").size() == heard + 1 && a2.Events("status_presence").size() == 1;
  }));
  EXPECT_EQ(a.Events("status_presence").back()["leaves"], json::array({Status(b, "back")}));
  EXPECT_EQ(a.Events("status_presence").back()["joins"], json::array());
  EXPECT_EQ(a2.Events("status_presence").back()["leaves"], json::array({Status(b, "back")}));
}

TEST_P(PresenceTest, FollowsAnswerOnlineStatusesAndEndWithTheSocket) {
  ClientContext a = Player("uid-a");
  ClientContext b = Player("uid-b");
  LoopbackBackend& backend = Backend();
  // C has an account but no socket; D's id names nobody.
  ClientContext c = backend.Custom("uid-c");
  ASSERT_TRUE(backend.Request(b, "status_update", {{"status", "here"}}).contains("ok"));
  json reply = backend.Request(a, "status_follow", {{"user_ids", {c.userId, b.userId, "no-such-user"}}});
  ASSERT_TRUE(reply.contains("ok")) << reply.dump();
  EXPECT_EQ(reply["ok"]["presences"], json::array({Status(b, "here")}));
  json offline = backend.Request(a, "status_follow", {{"user_ids", {c.userId}}});
  EXPECT_EQ(offline["ok"]["presences"], json::array());

  json snapshot = backend.Admin({{"cmd", "socket_snapshot"}});
  std::vector<std::string> follows = snapshot["follows"][a.sessionId];
  // C was followed twice, in the first request and again alone, yet is expected once. The ids are
  // sorted because their order is not known beforehand and the snapshot is expected to list them
  // sorted.
  std::vector<std::string> expected = {b.userId, c.userId};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(follows, expected) << "an unknown id is not followed";
  // The reverse map: follows goes from a session to user ids, followers from a user to session
  // ids. The end of a follow has to show in both.
  EXPECT_EQ(snapshot["followers"][b.userId], json::array({a.sessionId}));

  // Unfollowed, B's changes no longer reach A.
  ASSERT_TRUE(backend.Request(a, "status_unfollow", {{"user_ids", {b.userId}}}).contains("ok"));
  ASSERT_TRUE(backend.Request(b, "status_update", {{"status", "moved"}}).contains("ok"));
  // A's follow of C ends when A's socket does.
  a.socket->Close();
  // Close only queues the closing, so the snapshot is polled until the server has dropped the
  // session from both maps.
  ASSERT_TRUE(backend.PumpUntil([&] {
    json now = backend.Admin({{"cmd", "socket_snapshot"}});
    return !now["follows"].contains(a.sessionId) && !now["followers"].contains(c.userId);
  }));
  // Zero over the whole test: "here" was set before the follow and "moved" after the unfollow.
  EXPECT_TRUE(a.Events("status_presence").empty());
}

TEST_P(PresenceTest, OnlineWhileConnectedAndAppearingOnline) {
  LoopbackBackend& backend = Backend();
  ClientContext reader = backend.Custom("uid-reader");
  ClientContext b = backend.Custom("uid-b");
  EXPECT_FALSE(Online(reader, b)) << "no socket";
  ASSERT_TRUE(backend.Connect(b).ok());
  ASSERT_TRUE(backend.PumpUntil([&] { return Online(reader, b); }));
  EXPECT_TRUE(backend.Post("/v1/friends/list", json::object(), b.token).status == 200);
  // Abort cuts the connection without a closing handshake, so the server has to notice the loss by
  // itself; hence the poll that follows.
  b.socket->Abort();
  ASSERT_TRUE(backend.PumpUntil([&] { return !Online(reader, b); }));

  // Hidden at connection until a status shows it; none hides it again.
  ASSERT_TRUE(backend.Connect(b, "appear_online=false&lang=de").ok());
  // Waits on the session count because Online is false both before and after a hidden connection
  // and could not tell them apart. The reader has no socket, so B's is the only session.
  ASSERT_TRUE(backend.PumpUntil([&] { return backend.Admin({{"cmd", "socket_snapshot"}})["sessions"].size() == 1; }));
  EXPECT_FALSE(Online(reader, b));
  ASSERT_TRUE(backend.Request(b, "status_update", {{"status", "hello"}}).contains("ok"));
  // Read once without polling: the update has been answered, so its effect must already show.
  EXPECT_TRUE(Online(reader, b));
  ASSERT_TRUE(backend.Request(b, "status_update", {{"status", nullptr}}).contains("ok"));
  EXPECT_FALSE(Online(reader, b));
  json sessions = backend.Admin({{"cmd", "socket_snapshot"}})["sessions"];
  EXPECT_EQ(sessions[0]["lang"], "de");
  EXPECT_EQ(sessions[0]["appear_online"], false);
}

TEST_P(PresenceTest, CapsOnFollowsAndStatuses) {
  ClientContext a = Player("uid-a");
  LoopbackBackend& backend = Backend();
  // One id more than the cap of 1,000, so that the last one can be refused.
  json made = backend.Admin({{"cmd", "bulk_friends"}, {"user_id", a.userId}, {"count", 1001}, {"state", 0}});
  ASSERT_EQ(made["ids"].size(), 1001u) << made.dump();
  std::vector<std::string> ids = made["ids"];
  auto codeOf = [](const json& reply) { return reply.contains("error") ? reply["error"].value("code", "") : "ok"; };

  // 101 ids, one over what a single request may carry.
  std::vector<std::string> tooMany(ids.begin(), ids.begin() + 101);
  EXPECT_EQ(codeOf(backend.Request(a, "status_follow", {{"user_ids", tooMany}})), "TOO_LARGE");
  // Ten requests of 100, starting at 0, 100 and so on up to 900, fill the cap exactly and leave
  // ids[1000] unused.
  for (std::size_t from = 0; from < 1000; from += 100) {
    std::vector<std::string> chunk(ids.begin() + static_cast<long>(from), ids.begin() + static_cast<long>(from) + 100);
    ASSERT_EQ(codeOf(backend.Request(a, "status_follow", {{"user_ids", chunk}})), "ok") << from;
  }
  // Following one already followed adds nothing; the 1,001st is refused.
  EXPECT_EQ(codeOf(backend.Request(a, "status_follow", {{"user_ids", {ids[0]}}})), "ok");
  EXPECT_EQ(codeOf(backend.Request(a, "status_follow", {{"user_ids", {ids[1000]}}})), "LIMIT_REACHED");

  // Both sides of the limit: 1,024 bytes pass and 1,025 do not. The wrong types after it, a number
  // as status and a string as id list, are refused as malformed rather than converted.
  EXPECT_EQ(codeOf(backend.Request(a, "status_update", {{"status", std::string(1024, 's')}})), "ok");
  EXPECT_EQ(codeOf(backend.Request(a, "status_update", {{"status", std::string(1025, 's')}})), "TOO_LARGE");
  EXPECT_EQ(codeOf(backend.Request(a, "status_update", {{"status", 7}})), "BAD_REQUEST");
  EXPECT_EQ(codeOf(backend.Request(a, "status_follow", {{"user_ids", "everyone"}})), "BAD_REQUEST");
  // The refused status left the last one in place.
  EXPECT_EQ(backend.Admin({{"cmd", "socket_snapshot"}})["statuses"][a.sessionId], std::string(1024, 's'));
}

}  // namespace
}  // namespace backend::testing
