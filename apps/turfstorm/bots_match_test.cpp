// Bots-only matches on the default match settings: six bots of the authored
// bot content, no human, on the short test game mode. Each seed plays a whole
// match in which the bots score, pass, tackle, dodge and celebrate, and the
// first seed's match is the same however often and however it is run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "apps/turfstorm/match_content.h"
#include "apps/turfstorm/match_runner.h"
#include "simulation/match/game_mode.h"

namespace runner {
namespace {

// The test game mode's 120 s of play and its delays, with room for overtime.
constexpr int32_t kMaxTicks = 60 * 60 * 6;

struct BotsMatch {
  LocalRun run;
  PlayCounts counts;
  bool fullTime = false;
  bool onlyBots = true;
  std::string summary;
};

BotsMatch PlayBots(int32_t seed, int32_t syncTest = 0) {
  BotsMatch m;
  std::string error;
  const auto match = PrepareMatch(DefaultContentFolder(), "modes/test", seed, false, error);
  EXPECT_TRUE(match) << error;
  if (!match) return m;
  MatchLog log(match->assets.FindAsset<ts::FootballGameMode>(match->setup.config.gameMode)->matchDuration);
  LocalOptions o;
  o.maxTicks = kMaxTicks;
  o.syncTest = syncTest;
  m.run = RunLocal(*match, Humans(seed, 0, std::nullopt, false), o, log);
  m.counts = log.Counts();
  for (const Moment& moment : log.Timeline()) m.fullTime = m.fullTime || moment.what == "full time";
  for (const PlayerLine& p : log.Players()) m.onlyBots = m.onlyBots && p.human < 0;
  m.summary = "seed " + std::to_string(seed) + ": " + std::to_string(m.counts.goals) + " goals, " +
              std::to_string(m.counts.passes) + " passes, " + std::to_string(m.counts.tackles) + " tackles, " +
              std::to_string(m.counts.dodges) + " dodges, " + std::to_string(m.counts.emotes) + " emotes, score " +
              std::to_string(log.Score()[0]) + "-" + std::to_string(log.Score()[1]) + " after " +
              std::to_string(m.run.ticks) + " ticks";
  return m;
}

TEST(BotsMatch, EachSeedEndsWithGoalsPassesTacklesDodgesAndEmotes) {
  for (const int32_t seed : {1, 2, 3}) {
    const BotsMatch m = PlayBots(seed);
    SCOPED_TRACE(m.summary);
    ASSERT_EQ(m.run.error, "");
    EXPECT_TRUE(m.fullTime) << "the match reached MatchEnding";
    EXPECT_TRUE(m.run.finished);
    EXPECT_TRUE(m.onlyBots);
    EXPECT_GE(m.counts.goals, 1);
    EXPECT_GE(m.counts.passes, 1);
    EXPECT_GE(m.counts.tackles, 1);
    EXPECT_GE(m.counts.dodges, 1);
    EXPECT_GE(m.counts.emotes, 1);
  }
}

TEST(BotsMatch, TheFirstSeedPlaysTheSameMatchEveryRunAndUnderTheSyncTest) {
  const BotsMatch plain = PlayBots(1);
  const BotsMatch again = PlayBots(1);
  const BotsMatch synced = PlayBots(1, 8);
  ASSERT_EQ(plain.run.error, "");
  ASSERT_EQ(synced.run.error, "") << "every tick re-simulated 8 ticks back gives the same checksum";
  ASSERT_TRUE(plain.run.finished);
  EXPECT_EQ(plain.run.checksums, again.run.checksums);
  EXPECT_EQ(plain.run.checksums, synced.run.checksums);

  const BotsMatch other = PlayBots(2);
  ASSERT_FALSE(other.run.checksums.empty());
  EXPECT_NE(other.run.checksums, plain.run.checksums) << "another seed, another match";
}

}  // namespace
}  // namespace runner
