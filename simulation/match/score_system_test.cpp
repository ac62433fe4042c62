#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulation/match/match_flow_test_fixture.h"
#include "simulation/match/score_system.h"

namespace ts {
namespace {

using test::EntityName;
using test::ScriptedMatch;
using ::testing::ElementsAre;

// The score and counter events of a tick.
std::vector<std::string> ScoreEvents(const ScriptedMatch& m) {
  std::vector<std::string> out;
  for (const std::string& s : m.Heard(m.CurrentTick()))
    if (s.rfind("event EventOnScore", 0) == 0) out.push_back(s);
  return out;
}

TEST(ScoreTest, EachBadgeRaisesItsCounterThenAddsItsPoints) {
  struct Row {
    EBadges badge;
    int32_t counter;  // -1: none
    int32_t points;
  };
  constexpr int32_t kGoals = 0, kSaves = 1, kAssists = 2, kSteals = 3;
  const Row rows[] = {
      {EBadges::Assist, kAssists, 50}, {EBadges::Goal, kGoals, 100},   {EBadges::AerialGoal, -1, 50},
      {EBadges::LobGoal, -1, 50},      {EBadges::HatTrick, -1, 100},   {EBadges::MVP, -1, 100},
      {EBadges::OvertimeGoal, -1, 50}, {EBadges::Save, kSaves, 50},    {EBadges::Steal, kSteals, 25},
      {EBadges::Win, -1, 100},         {EBadges::Lose, -1, 50},        {EBadges::Stomp, kSteals, 25},
      {EBadges::Dodge, kSteals, 25},   {EBadges::Knockback, kSteals, 25}, {EBadges::TapPass, kAssists, 25},
      {EBadges::OnFire, -1, 50},
  };
  ScriptedMatch m;
  sim::EntityRef c;
  m.Tick([&](sim::Frame& f) {
    c = test::Characters(f)[2];
    f.Remove<OnFire>(c);  // the gains would light the fire, whose own badge adds points
  });
  int32_t score = 0;
  int32_t counters[4] = {};
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.badge));
    m.Tick([&](sim::Frame& f) { signals::OnBadgeAwarded(f, c, row.badge); });
    std::vector<std::string> expected;
    if (row.counter >= 0) {
      const int32_t before = counters[row.counter]++;
      expected.push_back("event EventOnScoreboardStatChanged(" + EntityName(c) + ", " + std::to_string(row.counter) +
                         ", " + std::to_string(before) + ", " + std::to_string(before + 1) + ")");
    }
    expected.push_back("event EventOnScoreChanged(" + EntityName(c) + ", " + std::to_string(score) + ", " +
                       std::to_string(score + row.points) + ")");
    score += row.points;
    EXPECT_EQ(ScoreEvents(m), expected);
  }
  const sim::Frame& f = m.Frame();
  EXPECT_EQ(ScoreSystem::GetScore(f, c), score);
  for (int32_t stat = 0; stat < 4; ++stat)
    EXPECT_EQ(ScoreSystem::GetScoreboardStat(f, c, static_cast<EScoreboardStats>(stat)), counters[stat]);
}

TEST(ScoreTest, ClearingTheCountersReportsAllFourAndEntitiesWithoutAScoreTakeNoChange) {
  ScriptedMatch m;
  sim::EntityRef c;
  const sim::EntityRef none = sim::EntityRef::None();
  m.Tick([&](sim::Frame& f) {
    c = test::Characters(f)[0];
    ScoreSystem::ClearScoreboardStats(f, c);
    ScoreSystem::AddScore(f, none, 5);
    ScoreSystem::AddScoreboardStat(f, f.Create(), EScoreboardStats::Goals, 1);
    ScoreSystem::SetScoreboardStat(f, c, EScoreboardStats::COUNT, 1);
  });
  const std::string e = EntityName(c);
  EXPECT_THAT(ScoreEvents(m),
              ElementsAre("event EventOnScoreboardStatChanged(" + e + ", 0, 0, 0)",
                          "event EventOnScoreboardStatChanged(" + e + ", 1, 0, 0)",
                          "event EventOnScoreboardStatChanged(" + e + ", 2, 0, 0)",
                          "event EventOnScoreboardStatChanged(" + e + ", 3, 0, 0)"));
  EXPECT_EQ(ScoreSystem::GetScore(m.Frame(), none), 0);
}

TEST(ScoreTest, TheMvpIsTheFirstCharacterWithTheHighestScoreAboveZero) {
  struct Case {
    const char* what;
    std::vector<int32_t> scores;  // per character, in entity order
    int32_t mvp;                  // its position; -1 none
  };
  const Case cases[] = {
      {"all zero", {0, 0, 0, 0, 0, 0}, -1},
      {"all zero or below", {0, -5, 0, -1, 0, 0}, -1},
      {"a tie", {0, 40, 0, 40, 0, 0}, 1},
      {"strictly higher later", {0, 40, 0, 40, 41, 0}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedMatch m;
    m.Tick([&](sim::Frame& f) {
      const auto characters = test::Characters(f);
      for (size_t i = 0; i < characters.size(); ++i) ScoreSystem::SetScore(f, characters[i], c.scores[i]);
      EXPECT_EQ(ScoreSystem::GetCurrentMVP(f),
                c.mvp < 0 ? sim::EntityRef::None() : characters[static_cast<size_t>(c.mvp)]);
    });
  }
}

}  // namespace
}  // namespace ts
