// Friend requests, acceptances and removals: both sides' rows and the
// notices each change sends, pages and their cursors, races between two
// users.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "platform/backend/server/test_fixture.h"

namespace backend::server {
namespace {

using nlohmann::json;
using testing::Fixture;

// Plays friend scenarios over HTTP against a server on each engine, with a new Fixture per test.
// Users log in through the fixture and act with their own token; StateIn then reads either side's
// list, so a change is checked from both ends. In these lists 0 is a friend, 1 a request sent and
// 2 a request received. Notices are collected with f.Notices(), and the tests count on each call
// giving only what arrived since the one before.
class FriendsTest : public testing::EngineTest {};
INSTANTIATE_TEST_SUITE_P(Engines, FriendsTest, ::testing::Values(testing::Engine::Sqlite, testing::Engine::Postgres),
                         testing::EngineName);

// The friend state of `of` in `who`'s list, or -1 without a row.
int StateIn(Fixture& f, const Fixture::Login& who, const Fixture::Login& of) {
  // No cursor is followed, so this sees one page of the list; enough here, as the users it is
  // asked about have one row at most.
  auto reply = f.Post("/v1/friends/list", json::object(), who.token);
  for (const json& entry : reply.body["friends"]) {
    if (entry["user"]["id"] == of.userId) return entry["state"];
  }
  return -1;
}

// The steps form one story about a single pair: each starts from the rows the step before left
// behind. Inserting, dropping or reordering a step changes what the later ones should expect.
TEST_P(FriendsTest, EveryTransitionWithBothRowsAndItsNotice) {
  Fixture f(GetParam());
  auto a = f.Custom("uid-a");
  auto b = f.Custom("uid-b");
  // Drops whatever logging in may have produced, so that the first step's count is exact.
  f.Notices();
  struct Step {
    const char* name;
    const Fixture::Login* actor;
    const char* route;
    const Fixture::Login* target;
    // An open request reads 1 for the one who asked and 2 for the one asked; acceptance turns both
    // to 0, and a removal takes away both rows.
    int actorState, targetState;  // afterwards, -1 for no row
    // -2 is a request, -3 an acceptance and 1 a decline or removal. Without a value the step
    // repeats something already done, and must succeed silently.
    std::optional<int> noticeCode;  // to the target
  } steps[] = {
      {"A asks B", &a, "/v1/friends/add", &b, 1, 2, -2},
      {"A asks again", &a, "/v1/friends/add", &b, 1, 2, std::nullopt},
      {"B declines", &b, "/v1/friends/delete", &a, -1, -1, 1},
      {"B asks A", &b, "/v1/friends/add", &a, 1, 2, -2},
      {"A accepts", &a, "/v1/friends/add", &b, 0, 0, -3},
      {"A adds a friend again", &a, "/v1/friends/add", &b, 0, 0, std::nullopt},
      {"B removes A", &b, "/v1/friends/delete", &a, -1, -1, 1},
      {"B removes again", &b, "/v1/friends/delete", &a, -1, -1, std::nullopt},
  };
  for (const Step& step : steps) {
    auto reply = f.Post(step.route, {{"ids", {step.target->userId}}}, step.actor->token);
    ASSERT_EQ(reply.status, 200) << step.name << ": " << reply.body.dump();
    EXPECT_EQ(StateIn(f, *step.actor, *step.target), step.actorState) << step.name;
    EXPECT_EQ(StateIn(f, *step.target, *step.actor), step.targetState) << step.name;
    // Read after every step, also the silent ones, so a stray notice is charged to the step that
    // caused it.
    json notices = f.Notices();
    if (!step.noticeCode) {
      EXPECT_TRUE(notices.empty()) << step.name << ": " << notices.dump();
      continue;
    }
    ASSERT_EQ(notices.size(), 1u) << step.name;
    EXPECT_EQ(notices[0]["user_id"], step.target->userId) << step.name;
    EXPECT_EQ(notices[0]["code"], *step.noticeCode) << step.name;
    EXPECT_EQ(notices[0]["sender_id"], "") << step.name;
    // The content is JSON text inside a string and needs a second parse. It names the actor, since
    // sender_id stays empty.
    json content = json::parse(notices[0]["content"].get<std::string>());
    EXPECT_EQ(content["user_id"], step.actor->userId) << step.name;
    EXPECT_TRUE(content.contains("message") && content.contains("user_name")) << step.name;
  }
  // Oneself, an unknown id, a device session.
  EXPECT_EQ(f.Post("/v1/friends/add", {{"ids", {a.userId}}}, a.token).code(), "BAD_REQUEST");
  EXPECT_EQ(f.Post("/v1/friends/add", {{"ids", {"no-such-user"}}}, a.token).code(), "NOT_FOUND");
  auto device = f.Device("turfstorm-anon");
  EXPECT_EQ(f.Post("/v1/friends/add", {{"ids", {a.userId}}}, device.token).code(), "PERMISSION_DENIED");
}

TEST_P(FriendsTest, AddingEachOtherAtOnceAlwaysEndsAsFriends) {
  Fixture f(GetParam());
  // Each round takes a new pair, as a race can only be run from the state without rows.
  for (int round = 0; round < 50; ++round) {
    auto a = f.Custom("race-a-" + std::to_string(round));
    auto b = f.Custom("race-b-" + std::to_string(round));
    // Sends B's request with a client of its own while the main thread posts A's through the
    // fixture.
    std::thread other([&] {
      net::HttpClient http;
      net::HttpRequest request;
      request.method = "POST";
      request.url = f.base + "/v1/friends/add";
      request.headers = {{"Authorization", "Bearer " + b.token}};
      request.body = json{{"ids", {a.userId}}}.dump();
      auto response = http.SendNow(request);
      EXPECT_TRUE(response.ok() && response->status == 200);
    });
    EXPECT_EQ(f.Post("/v1/friends/add", {{"ids", {b.userId}}}, a.token).status, 200);
    // Both requests must be finished before the states are read, and the thread holds references
    // to this round's a and b.
    other.join();
    // Whichever request comes first leaves 1 and 2, and the other must then count as the
    // acceptance. Two requests that missed each other would not end at 0 on both sides.
    ASSERT_EQ(StateIn(f, a, b), 0) << "round " << round;
    ASSERT_EQ(StateIn(f, b, a), 0) << "round " << round;
  }
}

TEST_P(FriendsTest, PagesOfAHundredWithACheckedCursor) {
  Fixture f(GetParam());
  auto me = f.Custom("popular");
  std::set<std::string> expected;
  // 150 requests make one full page of 100 and a rest of 50.
  for (int i = 0; i < 150; ++i) {
    auto other = f.Custom("fan-" + std::to_string(i));
    ASSERT_EQ(f.Post("/v1/friends/add", {{"ids", {me.userId}}}, other.token).status, 200);
    expected.insert(other.userId);
  }
  // No limit is sent, so this also fixes the default page size.
  auto first = f.Post("/v1/friends/list", {{"state", 2}}, me.token);
  ASSERT_EQ(first.body["friends"].size(), 100u);
  std::string cursor = first.body["cursor"];
  ASSERT_FALSE(cursor.empty());
  // Adding one more does not move the next page.
  auto late = f.Custom("fan-late");
  f.Post("/v1/friends/add", {{"ids", {me.userId}}}, late.token);
  auto second = f.Post("/v1/friends/list", {{"state", 2}, {"cursor", cursor}}, me.token);
  ASSERT_EQ(second.body["friends"].size(), 50u);
  // An empty cursor marks the last page.
  EXPECT_EQ(second.body["cursor"], "");
  std::set<std::string> seen;
  for (const auto* page : {&first, &second}) {
    for (const json& entry : page->body["friends"]) seen.insert(entry["user"]["id"].get<std::string>());
  }
  // 100 and 50 entries that together give 150 different ids leave no room for a repeat or a gap,
  // nor for the late fan.
  EXPECT_EQ(seen, expected);
  // Nobody was accepted, so the filter for friends finds nothing among the requests.
  EXPECT_EQ(f.Post("/v1/friends/list", {{"state", 0}}, me.token).body["friends"].size(), 0u);

  for (const std::string& bad : std::vector<std::string>{"garbage", "a.b", cursor + "x", std::string("';--\0", 4)}) {
    EXPECT_EQ(f.Post("/v1/friends/list", {{"cursor", bad}}, me.token).code(), "BAD_REQUEST") << bad;
  }
  // A cursor is its owner's.
  EXPECT_EQ(f.Post("/v1/friends/list", {{"cursor", cursor}}, late.token).code(), "BAD_REQUEST");
  EXPECT_EQ(f.Post("/v1/friends/list", {{"limit", 101}}, me.token).code(), "BAD_REQUEST");
}

TEST_P(FriendsTest, DeletingAnAccountTellsFriendsAndRequesters) {
  Fixture f(GetParam());
  auto leaver = f.Custom("leaver");
  auto friendOf = f.Custom("friend-of");
  auto asker = f.Custom("asker");
  // The second add answers the first and makes the two friends; the asker's request stays open.
  // The deletion thus meets one row of each kind.
  f.Post("/v1/friends/add", {{"ids", {friendOf.userId}}}, leaver.token);
  f.Post("/v1/friends/add", {{"ids", {leaver.userId}}}, friendOf.token);
  f.Post("/v1/friends/add", {{"ids", {leaver.userId}}}, asker.token);
  f.Notices();
  ASSERT_EQ(f.Call("DELETE", "/v1/account", nullptr, leaver.token).status, 200);
  std::set<std::string> told;
  // The deletion sends the same code as an ordinary removal.
  for (const json& notice : f.Notices()) {
    EXPECT_EQ(notice["code"], 1);
    told.insert(notice["user_id"].get<std::string>());
  }
  EXPECT_EQ(told, (std::set<std::string>{friendOf.userId, asker.userId}));
  EXPECT_EQ(StateIn(f, friendOf, leaver), -1);
  EXPECT_EQ(StateIn(f, asker, leaver), -1);
}

}  // namespace
}  // namespace backend::server
