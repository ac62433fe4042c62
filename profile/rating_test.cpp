/*
 * Checks how far a match moves the player's rating and which rank a rating falls in. The first two
 * tests feed plain numbers to the formula and the rank lookup; the others run the granter in a
 * match scene on a scripted game. There the room and the stored rating are set first, then Start
 * enters the scene and builds the game, PlayEven fills one frame, and End or Destroy brings the
 * grant about. PlayEven and End use the game that Start creates, so they can't come before it.
 */
#include "profile/rating_granter.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "profile/hosted_tuning.h"
#include "profile/progression_test_fixture.h"
#include "profile/rank_system.h"
#include "simulation/bots/ai_rank_config.h"

namespace ts {
namespace {

// Fixed numbers, so that the expected changes below don't depend on the authored rating asset.
RatingConfig TunedConfig() {
  RatingConfig c;
  c.ratingBase = 250;
  c.minMatchTime = 15;
  c.maxMatchTime = 180;
  c.maxGoalDifference = 10;
  return c;
}

// Both teams rated 1500, the player 500 of them with the local team scoring 600, 200 s played.
RatingGranter::RatingData Even(int32_t ours, int32_t theirs, int32_t playerScore) {
  // The totals have to agree with their parts: 1500 + 1500 = 3000 and 600 + 400 = 1000. A case
  // that changes one side should keep that in mind.
  RatingGranter::RatingData d;
  d.playerRating = 500;
  d.playerScore = playerScore;
  d.teamRatings = {1500, 1500};
  d.totalRating = 3000;
  d.teamScores = {600, 400};
  d.totalScore = 1000;
  d.teamGoals = {ours, theirs};
  d.totalGoals = ours + theirs;
  d.localPlayerTeam = 0;
  d.matchTime = 200;
  return d;
}

TEST(RatingChange, TheFormulasCasesExactly) {
  struct Case {
    const char* name;
    RatingGranter::RatingData data;
    int32_t change;
  };
  // 10 s is under minMatchTime (15), so the same 5-2 win is worth 1 instead of 137.
  auto shortMatch = Even(5, 2, 300);
  shortMatch.matchTime = 10;
  // The local side is rated 2000 against 1000, which still adds up to totalRating 3000. The player
  // keeps half of the side's rating and half of its score.
  auto stronger = Even(2, 5, 300);
  stronger.playerRating = 1000;
  stronger.teamRatings = {2000, 1000};
  // The 5-2 win seen from team 1: goals and scores are swapped along with localPlayerTeam. Getting
  // 137 again shows that the formula looks up its own side by index rather than taking team 0.
  auto onBlue = Even(0, 0, 0);
  onBlue.teamGoals = {2, 5};
  onBlue.teamRatings = {1500, 1500};
  onBlue.teamScores = {400, 600};
  onBlue.localPlayerTeam = 1;
  onBlue.playerScore = 300;
  auto unlinked = Even(5, 2, 300);
  unlinked.localPlayerTeam = -1;
  auto noTeamScore = Even(1, 3, 0);
  noTeamScore.teamScores = {0, 400};
  auto unratedTeam = Even(1, 3, 0);
  unratedTeam.teamRatings = {0, 1500};
  unratedTeam.totalRating = 1500;
  // With a base of 250 the win is 250 x 0.55 = 137.5, expected as 137, so the fraction is dropped.
  // The loss is 250 x -1.3 = -325 and the draw 250 x -0.5 = -125.
  const Case cases[] = {
      {"win 5-2 with 300 of 600", Even(5, 2, 300), 137},
      {"loss 2-5 with nothing", Even(2, 5, 0), -325},
      {"draw 3-3 with 100", Even(3, 3, 100), -125},
      {"the win after 10 s", shortMatch, 1},
      {"a stronger side's loss", stronger, -25},
      {"a winner's negative change", Even(1, 0, 0), 1},
      {"the blue side's win 5-2", onBlue, 137},
      {"no local character", unlinked, 0},
      {"a side that scored nothing", noTeamScore, -50},  // R alone: -1 x 0.2
      {"a side rated 0", unratedTeam, -1},                // the weakest side's loss costs nothing, C = 0: -1
  };
  for (const Case& c : cases) EXPECT_EQ(RatingGranter::CalculateRatingChange(c.data, TunedConfig()), c.change) << c.name;
}

TEST(Ranks, TheIndexStaysWithinTheRanks) {
  engine::testing::ScopedDataDir data;
  engine::Engine engine{engine::EngineOptions{engine::AudioOutput::Null}};
  RankSystem* ranks = engine::Object::Create("Ranks")->AddComponent<RankSystem>();
  ASSERT_EQ(ranks->GetRankCount(), 8);  // the authored ranks
  EXPECT_EQ(ranks->GetRank(1700).displayName, "Pro");
  // Five ranks make index 4 the last one, so 2000 / 500 = 4 just reaches it and INT32_MAX has to
  // be held there.
  ranks->_RanksConfig->ranks.resize(5);
  struct Row {
    int32_t interval, rating, index;
  };
  // 499 and 500 sit on either side of a rank's edge. Negative ratings give index 0, and so does an
  // interval of 0 or less, which can't be divided by in a useful way.
  const Row rows[] = {{500, 0, 0},    {500, 499, 0},   {500, 500, 1}, {500, 999, 1},  {500, 2000, 4},
                      {500, INT32_MAX, 4}, {500, -1, 0}, {500, -700, 0}, {0, 1700, 0}, {-5, 1700, 0}};
  for (const Row& r : rows) {
    ranks->_RanksConfig->ratingIntervalPerRank = r.interval;
    EXPECT_EQ(ranks->GetRankIndex(r.rating), r.index) << r.interval << " " << r.rating;
  }
}

const sim::AssetRef kAuthoredRatings = sim::AssetRefFromPath("bots/ranks");
const sim::AssetRef kThreeRatings = sim::AssetRefFromPath("bots/test_ranks");

// The granter on a scripted game of the authored content: slot 0 is the
// device's player on team 0; the bots' authored ratings are all 500, and
// "bots/test_ranks" holds 100, 200, 300.
class RatingTest : public test::ProgressionTest {
 protected:
  // With hosted values, the tuning store is refilled from them before the
  // keepers wake, as the progression run does with its tuning file.
  explicit RatingTest(const std::string& hostedJson = {}) {
    // The temporary stream closes at the end of its statement, so the file is complete before
    // HostTuning reads it. This block must stay ahead of AddSystems for the hosted values to be in
    // place when the systems wake.
    if (!hostedJson.empty()) {
      std::ofstream(tuningDir / "hosted.json") << hostedJson;
      auto store = HostTuning({tuningDir / "hosted.json", "modes/football", TimingsOf(FootballGameMode{})});
      EXPECT_TRUE(store.ok()) << store.error().message;
    }
    AddSystems();
    time->SetTime(TimeTrackingSystem::ETimes::InMatch, 200);
    LoadContent([](sim::AssetDB& db) {
      // With a single entry every bot gets 500, whatever its seed and name.
      db.EditAsset<AIRankConfig>(kAuthoredRatings)->ratings = {500};
      auto three = std::make_unique<AIRankConfig>();
      three->ratings = {100, 200, 300};
      // The path must match the one behind kThreeRatings, or the settings that use that reference
      // would find no ratings.
      db.Add("bots/test_ranks", "AIRankConfig", std::move(three));
    });
  }
  // Can be called again within a test for a second match: the granter is looked up anew in the
  // scene just entered, and a new game replaces the last one. The tests destroy the old game
  // first, because make_unique builds the new one before the old pointer is released. Pass false
  // to leave the rating values as the tuning store set them.
  void Start(bool tuned = true) {
    EnterMatchScene();
    granter = engine::FindObjectOfType<RatingGranter>();
    if (tuned) *granter->_RatingConfig = TunedConfig();
    game = std::make_unique<test::ScriptedGame>(0b1, &setup);
  }
  // The even match of the worked cases, on the frame.
  void PlayEven(int32_t ours, int32_t theirs, int32_t playerScore, int32_t ownRecord = 500) {
    // The player's own 500 comes from this record; with two bots at 500 the side adds up to 1500,
    // as in Even.
    game->Session().SetPlayerRecord(0, test::RecordBytes(ownRecord));
    game->Tick([=](sim::Frame& f) {
      test::MakeGame(f);
      test::MakeCharacter(f, 0, 0, playerScore);
      // This bot scores whatever the player didn't, which keeps the side at 600: for 300 the split
      // is 300 + 300 + 0.
      test::MakeCharacter(f, 0, -1, 600 - playerScore, 1);
      test::MakeCharacter(f, 0, -1, 0, 2);
      for (int i = 0; i < 3; ++i) test::MakeCharacter(f, 1, -1, 100, i);
      f.GetSingleton<Goals>().scores = {ours, theirs};
    });
  }
  void End() { game->EndMatch(); }

  engine::testing::TempDir tuningDir;
  RatingGranter* granter = nullptr;
  std::unique_ptr<test::ScriptedGame> game;
};

class HostedTuningTest : public RatingTest {
 protected:
  // The hosted values are texts even for numbers; the store parses them.
  HostedTuningTest() : RatingTest(R"({"rating_base": "300", "points_to_rank_up": "100"})") {}
};

// The formula and the ranks read the store, not their assets' authored
// values (a base of 100, 500 points a rank).
TEST_F(HostedTuningTest, TheGrantAndTheRanksFollowTheRefilledStore) {
  InPublicRoom();
  Score().rating = 500;
  Start(false);
  EXPECT_EQ(granter->_RatingConfig->ratingBase, 300);
  // This key isn't hosted, so the value is the store's default.
  EXPECT_EQ(granter->_RatingConfig->minMatchTime, 15);
  EXPECT_EQ(RankSystem::Instance()->GetRatingIntervalPerRank(), 100);
  PlayEven(5, 2, 300);
  End();
  // The 5-2 win again, with the hosted base: 500 + 165 = 665.
  EXPECT_EQ(Score().rating, 665);  // 300 x 0.55
  // 665 / 100 gives index 6; at 500 points a rank it would be 1.
  EXPECT_EQ(RankSystem::Instance()->GetLocalRankIndex(), 6);
}

TEST_F(RatingTest, APublicMatchMovesTheRatingOnceAndNeverBelowZero) {
  InPublicRoom();
  Score().rating = 500;
  Start();
  std::vector<std::pair<int32_t, int32_t>> changes;
  // Records each change as old and new value, so a second grant would show up as a second pair.
  RankSystem::Instance()->onRatingChanged.Add([&](int32_t o, int32_t n) { changes.push_back({o, n}); });
  PlayEven(5, 2, 300);
  End();
  EXPECT_EQ(Score().rating, 637);
  EXPECT_TRUE(granter->HasGranted());
  // Ending again and then destroying the game must add nothing: the list below still holds one
  // pair, and one save is written.
  End();
  game->Destroy();
  EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{500, 637}}));
  engine_.Step(0.01f);
  EXPECT_EQ(spy.Writes(UserProfile::kSaveKey), 1);

  // 40 - 325 would be -285; the stored rating stops at 0.
  Score().rating = 40;
  Start();
  PlayEven(2, 5, 0);  // -325
  game->Destroy();    // left early: granted with the data of that moment
  EXPECT_EQ(Score().rating, 0);
}

TEST_F(RatingTest, PeersClaimsAreKeptWithinBoundsAndBotsReadTheirRatingBySeedAndName) {
  InPublicRoom();
  Start();
  setup.config.aiData.RankConfig = kThreeRatings;
  setup.config.Seed = 7;
  MatchGame::Attach(game->Session(), &setup);
  // The three records cover a plain value, one above the upper bound and one below zero. They
  // count as 900, 100000 and 0.
  game->Session().SetPlayerRecord(0, test::RecordBytes(900));
  game->Session().SetPlayerRecord(1, test::RecordBytes(INT32_MAX));
  game->Session().SetPlayerRecord(2, test::RecordBytes(-1000));
  game->Tick([](sim::Frame& f) {
    test::MakeGame(f);
    test::MakeCharacter(f, 0, 0, 10);
    // The last argument is the bot's name index. Seed plus name, modulo the three ratings, picks
    // the entry: 8 % 3 = 2 is 300, and 10 % 3 = 1 is 200.
    test::MakeCharacter(f, 0, -1, 20, 1);  // 7 + 1: 300
    test::MakeCharacter(f, 0, -1, 30, 3);  // 7 + 3: 200
    test::MakeCharacter(f, 1, 1, 40);
    test::MakeCharacter(f, 1, 2, 50);
    test::MakeCharacter(f, 1, -1, 60, INT32_MAX);  // 64 bits: 7 + 2^31 - 1 = 2^31 + 6: 300
  });
  const auto d = granter->GatherMatchData(game->Session().Verified(), game->Session());
  EXPECT_EQ(d.teamRatings[0], 900 + 300 + 200);
  EXPECT_EQ(d.teamRatings[1], 100000 + 0 + 300);
  EXPECT_EQ(d.totalRating, 1400 + 100300);
  EXPECT_EQ(d.teamScores[0], 60);
  EXPECT_EQ(d.teamScores[1], 150);
  EXPECT_EQ(d.playerScore, 10);
  EXPECT_EQ(d.localPlayerTeam, 0);
  EXPECT_FLOAT_EQ(d.matchTime, 200);

  // Settings that name no ratings rate every bot 0.
  setup.config.aiData.RankConfig = {};
  // Both bots of team 0 now add 0, leaving the player's own 900.
  EXPECT_EQ(granter->GatherMatchData(game->Session().Verified(), game->Session()).teamRatings[0], 900);
}

TEST_F(RatingTest, APrivateRoomNeverGrantsAndAPlayerWithoutACharacterKeepsTheRating) {
  InPublicRoom(false);
  Score().rating = 500;
  Start();
  EXPECT_FALSE(granter->IsGrantingEnabled());
  PlayEven(5, 2, 300);
  End();
  game->Destroy();
  EXPECT_EQ(Score().rating, 500);

  InPublicRoom();
  Start();
  game->Tick([](sim::Frame& f) {
    test::MakeGame(f);
    test::MakeCharacter(f, 0, 3);  // another player's; the device's has none
    f.GetSingleton<Goals>().scores = {5, 2};
  });
  End();
  // The match counts as granted although nothing changed, which is why the character added below
  // can't earn anything.
  EXPECT_TRUE(granter->HasGranted());
  EXPECT_EQ(Score().rating, 500);
  game->Tick([](sim::Frame& f) { test::MakeCharacter(f, 0, 0, 300); });
  End();
  EXPECT_EQ(Score().rating, 500);  // the match was granted already
}

}  // namespace
}  // namespace ts
