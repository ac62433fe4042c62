// A match with goals scripted from the tick number alone: the same checksums
// on every run, and the sync test re-simulates it without a difference.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "simulation/match/match_flow_test_fixture.h"

namespace ts {
namespace {

// Goals now and then, the ball passed around, a short match with a fast
// restart: rounds, the end of time, overtime or the last chance, and a restart.
void Script(sim::Frame& f) {
  const int32_t t = f.Tick();
  Game& game = f.GetSingleton<Game>();
  if (game.state != EGameState::RoundRunning) return;
  const std::vector<sim::EntityRef> characters = test::Characters(f);
  if (t % 61 == 0) test::GiveBall(f, characters[static_cast<size_t>(t / 61) % characters.size()]);
  if (t % 397 == 0) test::ScoreInto(f, (t / 397) % 2);
}

std::vector<uint64_t> Play(int32_t syncTestTicks) {
  test::MatchOptions options;
  options.syncTestTicks = syncTestTicks;
  options.everyTick = Script;
  options.tune = [](FootballGameMode& mode) {
    mode.matchDuration = sim::FP::FromInt(40);
    mode.matchRestartDelay = sim::FP::FromInt(2);
  };
  test::ScriptedMatch m(options);
  std::vector<uint64_t> sums;
  for (int32_t t = 1; t <= 7000; ++t) {
    m.Tick();
    if (::testing::Test::HasFatalFailure()) break;
    sums.push_back(m.Frame().Checksum());
  }
  EXPECT_FALSE(m.Events("EventOnGoal(").empty());
  EXPECT_FALSE(m.Events("EventOnMatchRestart").empty());
  return sums;
}

TEST(MatchDeterminismTest, ScriptedGoalsGiveTheSameChecksumsAndPassTheSyncTest) {
  const std::vector<uint64_t> first = Play(0);
  const std::vector<uint64_t> second = Play(0);
  ASSERT_EQ(first.size(), 7000u);
  EXPECT_EQ(first, second);
  EXPECT_EQ(Play(8), first);
}

}  // namespace
}  // namespace ts
