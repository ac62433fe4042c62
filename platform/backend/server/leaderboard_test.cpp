// Leaderboards: the operators, exact 64-bit scores, owner lists, pages and
// the window around an owner.
#include <gtest/gtest.h>

#include "platform/backend/server/test_fixture.h"

namespace backend::server {
namespace {

using nlohmann::json;
using testing::Fixture;

// Checks the leaderboard routes on each engine with a server whose four boards are set up by
// Boards. Write posts one score and insists on success; refused writes are posted directly so that
// their error code can be compared. One test follows a single player's scores through the
// operators, the other ranks nine players and reads them by page, by owner and by window.
class LeaderboardTest : public testing::EngineTest {};
INSTANTIATE_TEST_SUITE_P(Engines, LeaderboardTest, ::testing::Values(testing::Engine::Sqlite, testing::Engine::Postgres),
                         testing::EngineName);

// The boards cover the three operators; "best" and "fastest" differ only in direction, which shows
// that the better score depends on the sort.
Fixture Boards(testing::Engine engine) {
  return Fixture(engine, [](BackendSettings& s) {
    s.boards = {{"best", {SortOrder::Descending, ScoreOperator::Best}},
                {"sum", {SortOrder::Descending, ScoreOperator::Increment}},
                {"fastest", {SortOrder::Ascending, ScoreOperator::Best}},
                {"last", {SortOrder::Descending, ScoreOperator::Set}}};
  });
}

json Write(Fixture& f, const std::string& board, const Fixture::Login& who, const std::string& score,
           const std::string& subscore = "0") {
  auto reply = f.Post("/v1/leaderboards/" + board + "/write", {{"score", score}, {"subscore", subscore}}, who.token);
  EXPECT_EQ(reply.status, 200) << reply.body.dump();
  return reply.body;
}

TEST_P(LeaderboardTest, OperatorsAndExactScores) {
  Fixture f = Boards(GetParam());
  auto a = f.Device("turfstorm-a");
  // The cases run in order for one player on one server, so records carry over: the second "last"
  // case finds three earlier writes and expects num_score 4.
  struct Case {
    const char* board;
    std::vector<std::string> writes;
    const char* score;
    int numScore;
  } cases[] = {
      {"best", {"10", "30", "20"}, "30", 3},
      {"fastest", {"10", "30", "5"}, "5", 3},
      {"sum", {"10", "30", "-5"}, "35", 3},
      {"last", {"10", "30", "20"}, "20", 3},
      // 2^53 + 1 is the first integer a double cannot hold.
      {"last", {"9007199254740993"}, "9007199254740993", 4},
  };
  for (const Case& c : cases) {
    json record;
    // Keeps only the reply to the last write, which must already reflect those before it.
    for (const std::string& score : c.writes) record = Write(f, c.board, a, score);
    EXPECT_EQ(record["score"], c.score) << c.board;
    // Each write counts, also the 20 that does not beat the 30 on "best".
    EXPECT_EQ(record["num_score"], c.numScore) << c.board;
    EXPECT_EQ(record["rank"], "1") << c.board;
    EXPECT_EQ(record["owner_id"], a.userId);
  }
  // The board held 35, so it now stands at 9223372036854775035. That still fits, but another 1000
  // would pass the 64-bit maximum by 228.
  Write(f, "sum", a, "9223372036854775000");
  EXPECT_EQ(f.Post("/v1/leaderboards/sum/write", {{"score", "1000"}}, a.token).code(), "BAD_REQUEST");
  EXPECT_EQ(f.Post("/v1/leaderboards/best/write", {{"score", "1.5"}}, a.token).code(), "BAD_REQUEST");
  EXPECT_EQ(f.Post("/v1/leaderboards/best/write", {{"score", "1"}, {"metadata", "{"}}, a.token).code(), "BAD_REQUEST");
  // One byte more than kRecordMetadataBytes.
  EXPECT_EQ(f.Post("/v1/leaderboards/best/write", {{"score", "1"}, {"metadata", std::string(2049, ' ')}}, a.token).code(),
            "BAD_REQUEST");
  EXPECT_EQ(f.Post("/v1/leaderboards/nope/write", {{"score", "1"}}, a.token).code(), "NOT_FOUND");
}

TEST_P(LeaderboardTest, PagesOwnersAndTheWindowAroundOne) {
  Fixture f = Boards(GetParam());
  std::vector<Fixture::Login> players;
  for (int i = 0; i < 9; ++i) {
    players.push_back(f.Device("turfstorm-p" + std::to_string(i)));
    // Scores fall from 100 to 20 in steps of ten, so player i has rank i + 1; the expectations
    // below rest on that.
    Write(f, "best", players.back(), std::to_string(100 - i * 10));  // p0 first ... p8 last
  }
  auto& me = players[0];
  auto page = f.Post("/v1/leaderboards/best/list", {{"limit", 4}}, me.token).body;
  ASSERT_EQ(page["records"].size(), 4u);
  EXPECT_EQ(page["records"][0]["owner_id"], players[0].userId);
  EXPECT_EQ(page["prev_cursor"], "");
  // The first page held positions 0 to 3, so this one opens with player 4 at rank 5.
  auto next = f.Post("/v1/leaderboards/best/list", {{"limit", 4}, {"cursor", page["next_cursor"]}}, me.token).body;
  EXPECT_EQ(next["records"][0]["owner_id"], players[4].userId);
  EXPECT_EQ(next["records"][0]["rank"], "5");
  auto back = f.Post("/v1/leaderboards/best/list", {{"limit", 4}, {"cursor", next["prev_cursor"]}}, me.token).body;
  // Going back must give the very same records, ranks included.
  EXPECT_EQ(back["records"], page["records"]);
  EXPECT_EQ(f.Post("/v1/leaderboards/best/list", {{"cursor", "forged"}}, me.token).code(), "BAD_REQUEST");

  // The unknown owner is skipped without an error, and player 6 shows the rank on the whole board,
  // not within the listed owners.
  auto owners = f.Post("/v1/leaderboards/best/list", {{"owner_ids", {players[6].userId, "nobody"}}}, me.token).body;
  ASSERT_EQ(owners["owner_records"].size(), 1u);
  EXPECT_EQ(owners["owner_records"][0]["rank"], "7");
  EXPECT_TRUE(owners["records"].empty());
  // An empty list differs from a missing one: it must not fall back to the first page.
  auto none = f.Post("/v1/leaderboards/best/list", {{"owner_ids", json::array()}}, me.token).body;
  EXPECT_TRUE(none["owner_records"].empty());
  EXPECT_TRUE(none["records"].empty());

  // In turn: an owner in the middle, one at the top and one at the bottom, where the window shifts
  // to stay full, and a limit larger than the board.
  struct Case {
    int owner, limit;
    std::vector<int> ranks;
  } windows[] = {{4, 3, {4, 5, 6}}, {0, 3, {1, 2, 3}}, {8, 3, {7, 8, 9}}, {4, 20, {1, 2, 3, 4, 5, 6, 7, 8, 9}}};
  for (const Case& c : windows) {
    auto around = f.Post("/v1/leaderboards/best/around", {{"owner_id", players[c.owner].userId}, {"limit", c.limit}},
                         me.token)
                      .body;
    std::vector<int> ranks;
    for (const json& record : around["records"]) ranks.push_back(std::stoi(record["rank"].get<std::string>()));
    EXPECT_EQ(ranks, c.ranks) << "owner " << c.owner << " limit " << c.limit;
  }
}

}  // namespace
}  // namespace backend::server
