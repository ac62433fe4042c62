// The runner on the authored content: the same match gives the same frames
// however it is run, and the comparisons that prove it catch a difference.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "apps/turfstorm/match_content.h"
#include "apps/turfstorm/match_runner.h"
#include "simulation/match/game_mode.h"

namespace runner {
namespace {

// A failure is reported here with its message, but EXPECT does not stop the calling test: it gets
// a null pointer back.
std::unique_ptr<PreparedMatch> Prepared(int32_t seed, bool privateMatch = false) {
  std::string error;
  auto match = PrepareMatch(DefaultContentFolder(), "modes/football", seed, privateMatch, error);
  EXPECT_TRUE(match) << error;
  return match;
}

// Each run gets a fresh log, so runs on one prepared match share only the content, the set-up and
// the humans, and their checksums can be compared directly.
LocalRun PlayLocal(const PreparedMatch& match, const Humans& humans, int32_t ticks, int32_t syncTest = 0,
                    std::FILE* trace = nullptr, bool checksums = true) {
  MatchLog log(match.assets.FindAsset<ts::FootballGameMode>(match.setup.config.gameMode)->matchDuration);
  LocalOptions o;
  o.maxTicks = ticks;
  o.syncTest = syncTest;
  o.trace = trace;
  o.checksums = checksums;
  return RunLocal(match, humans, o, log);
}

TEST(PrepareMatch, NamesTheContentsMatchAndItsColliders) {
  const auto match = Prepared(77, true);
  ASSERT_TRUE(match);
  // The set-up must point at the asset database inside this same PreparedMatch, not at a copy of
  // it.
  EXPECT_EQ(match->setup.assets, &match->assets);
  EXPECT_TRUE(match->assets.IsFrozen());
  EXPECT_FALSE(match->setup.mapColliders.empty()) << "the pitch's walls reach the physics system";
  EXPECT_EQ(match->setup.config.Seed, 77);
  EXPECT_TRUE(match->setup.config.IsPrivateMatch);
  EXPECT_EQ(match->setup.config.onFireScoreMultiplier, sim::fp::One);
  EXPECT_EQ(match->setup.config.Map, sim::AssetRefFromPath("maps/pitch"));

  // `error` is a fragment looked for anywhere in the message, so the wording around it may change
  // freely.
  struct Case {
    const char* folder;
    const char* mode;
    const char* error;
  };
  const std::string content = DefaultContentFolder();
  // The cases fail at successive stages: the folder is missing, the mode is not in the content,
  // and the path names an asset of another type.
  for (const Case& c : {Case{"/nonexistent", "modes/football", "no content folder at /nonexistent"},
                        Case{content.c_str(), "modes/none", "game mode 'modes/none': RuntimeConfig.gameMode:"},
                        Case{content.c_str(), "maps/pitch", "is not a FootballGameMode"}}) {
    SCOPED_TRACE(c.mode);
    std::string error;
    EXPECT_FALSE(PrepareMatch(c.folder, c.mode, 1, false, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(RunLocal, TheSameMatchGivesTheSameFramesAlsoUnderTheSyncTest) {
  const auto match = Prepared(5);
  const Humans humans(5, 6, std::nullopt, false);
  std::FILE* trace = std::tmpfile();
  const LocalRun plain = PlayLocal(*match, humans, 900, 0, trace);
  const LocalRun again = PlayLocal(*match, humans, 900);
  const LocalRun synced = PlayLocal(*match, humans, 900, 8);
  // The errors are asserted before the lists are compared, since a run that stopped early would
  // have a shorter list and hide the real reason.
  ASSERT_EQ(plain.error, "");
  ASSERT_EQ(synced.error, "") << "every tick re-simulated 8 ticks back";
  EXPECT_EQ(plain.ticks, 900);
  ASSERT_EQ(plain.checksums.size(), 900u);
  // The last entry and the final checksum are taken by different paths, the per-tick callback and
  // the closing read of the verified frame, so their equality ties the two together.
  EXPECT_EQ(plain.checksums.back(), plain.checksum);
  EXPECT_EQ(plain.checksums, again.checksums);
  EXPECT_EQ(plain.checksums, synced.checksums);
  // A run that keeps no checksums still ends with the last frame's.
  const LocalRun bare = PlayLocal(*match, humans, 900, 0, nullptr, false);
  EXPECT_TRUE(bare.checksums.empty());
  EXPECT_EQ(bare.checksum, plain.checksum);

  // The humans' inputs reach the frames: another seed, other frames.
  const LocalRun otherHumans = PlayLocal(*match, Humans(6, 6, std::nullopt, false), 900);
  // Comparing the first tick shows that both runs start from the same frame, so the later
  // difference comes from the humans' seed alone.
  EXPECT_EQ(otherHumans.checksums[0], plain.checksums[0]) << "nobody sends anything on the first tick";
  EXPECT_NE(otherHumans.checksum, plain.checksum);

  // The trace holds every tick with its checksum.
  std::rewind(trace);
  char line[64];
  int32_t lines = 0;
  std::string last;
  // A line such as "900 " with 16 hex digits and its newline is 21 characters, well within the
  // buffer, so each fgets reads one whole line and the count equals the ticks traced.
  while (std::fgets(line, sizeof line, trace) != nullptr) {
    ++lines;
    last = line;
  }
  std::fclose(trace);
  EXPECT_EQ(lines, 900);
  char expected[64];
  std::snprintf(expected, sizeof expected, "900 %016llx\n", static_cast<unsigned long long>(plain.checksum));
  // fgets keeps the newline, which is why the expected text ends with one.
  EXPECT_EQ(last, expected);
}

TEST(RunPredictive, DevicesVerifyTheLocalRunsFramesWhateverTheHumans) {
  struct Case {
    int32_t humans;
    bool privateMatch;
    int32_t devices;
  };
  // The expected device counts follow the clamp to two or three: 0 and 1 human give two devices, 4
  // and 6 give three.
  for (const Case& c : {Case{0, false, 2}, Case{1, false, 2}, Case{4, false, 3}, Case{6, true, 3}}) {
    SCOPED_TRACE(std::to_string(c.humans) + " humans" + (c.privateMatch ? ", private" : ""));
    const auto match = Prepared(21, c.privateMatch);
    const Humans humans(21, c.humans, std::nullopt, c.privateMatch);
    const LocalRun local = PlayLocal(*match, humans, 600);
    ASSERT_EQ(local.error, "");
    PredictOptions o;
    o.seed = 21;
    const PredictRun predicted = RunPredictive(*match, humans, local, o);
    ASSERT_EQ(predicted.error, "");
    EXPECT_EQ(predicted.devices, c.devices);
    EXPECT_EQ(predicted.comparedTicks, 600);
    EXPECT_EQ(predicted.mismatchTick, 0) << "device " << predicted.mismatchDevice;
    // Without humans no device has remote inputs to guess wrong, so rollbacks are expected only
    // when someone plays.
    if (c.humans > 0) {
      EXPECT_GT(predicted.rollbacks, 10) << "the network made the devices predict and correct";
    }
  }
}

TEST(RunLocal, SixScriptedHumansPlayAWholeMatchTheSameWayEverywhere) {
  const auto match = Prepared(7);
  ASSERT_TRUE(match);
  const Humans humans(7, 6, std::nullopt, false);
  // The cap is 108,000 ticks, the runner's default; a match that reaches it has not ended by play
  // and fails the checks below.
  const int32_t cap = 30 * 60 * 60;
  MatchLog log(match->assets.FindAsset<ts::FootballGameMode>(match->setup.config.gameMode)->matchDuration);
  LocalOptions o;
  o.maxTicks = cap;
  const LocalRun local = RunLocal(*match, humans, o, log);
  ASSERT_EQ(local.error, "");
  // `finished` is set only by the MatchFinished state, so this tells a played-out match from one
  // that was cut off.
  EXPECT_TRUE(local.finished) << "ended by play, not by the cap";
  EXPECT_LT(local.ticks, cap);
  EXPECT_GE(log.Counts().goals, 2);
  EXPECT_GE(log.Counts().passes, 2);
  EXPECT_GE(log.Counts().tackles, 2);

  // The humans read verified frames only: rolled back and re-simulated, or
  // predicted on devices over a network, the frames stay the local run's.
  const LocalRun synced = PlayLocal(*match, humans, local.ticks, 4);
  ASSERT_EQ(synced.error, "");
  // The second run is capped at the first one's length, so both lists have the same size and
  // equality covers every tick up to the final one.
  EXPECT_EQ(synced.checksums, local.checksums);
  PredictOptions p;
  p.seed = 7;
  const PredictRun predicted = RunPredictive(*match, humans, local, p);
  ASSERT_EQ(predicted.error, "");
  EXPECT_EQ(predicted.comparedTicks, local.ticks);
  EXPECT_EQ(predicted.mismatchTick, 0) << "device " << predicted.mismatchDevice;
}

// Alters the local list instead of a device's, so both devices disagree with it at the same ticks
// and the choice between them is tested too.
TEST(RunPredictive, NamesTheFirstTickThatDiffersFromTheLocalRun) {
  const auto match = Prepared(3);
  const Humans humans(3, 2, std::nullopt, false);
  LocalRun local = PlayLocal(*match, humans, 300);
  // Index 211 holds tick 212 and index 250 holds tick 251. Two changes show that the earliest is
  // reported, not the latest.
  local.checksums[211] ^= 1;
  local.checksums[250] ^= 1;
  const PredictRun predicted = RunPredictive(*match, humans, local, {});
  EXPECT_EQ(predicted.mismatchTick, 212);
  // Both devices differ at tick 212; device 0 is tallied first and a tie does not replace it.
  EXPECT_EQ(predicted.mismatchDevice, 0);
}

}  // namespace
}  // namespace runner
