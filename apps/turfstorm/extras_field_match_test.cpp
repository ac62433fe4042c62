// A developer match of field colour (options_field) on the arena laid out
// from the world origin, played by bots: the ball paints the field.
#include <gtest/gtest.h>

#include <string>

#include "apps/turfstorm/humans.h"
#include "apps/turfstorm/match_content.h"
#include "apps/turfstorm/match_log.h"
#include "apps/turfstorm/match_runner.h"
#include "simulation/events.h"
#include "simulation/game_mode.h"

namespace runner {
namespace {

constexpr int32_t kColumns = 40;
constexpr int32_t kCells = 720;

struct FieldRun {
  LocalRun run;
  int32_t refreshes = 0;
  // Cells in the other team's colour than the match start gave them: team
  // 1's left of column 20, team 0's from it on.
  int32_t repainted[2] = {0, 0};
};

FieldRun Play(const PreparedMatch& match, int32_t syncTest) {
  FieldRun out;
  MatchLog log(match.assets.FindAsset<ts::FootballGameMode>(match.setup.config.gameMode)->matchDuration);
  LocalOptions o;
  o.maxTicks = 4000;
  o.syncTest = syncTest;
  sim::LocalSession* session = nullptr;
  o.started = [&](sim::LocalSession& s) {
    session = &s;
    s.Events().Listen<ts::EventOnFieldRefresh>([&](const auto&) { ++out.refreshes; });
  };
  ts::FieldCells cells{};
  o.afterTick = [&] {
    // Filter walks a frame it may change; this one is only read.
    sim::Frame& f = const_cast<sim::Frame&>(session->Verified());
    for (auto [e, field] : f.Filter<ts::FieldColor>()) {
      (void)e;
      cells = field->Map;
    }
  };
  out.run = RunLocal(match, Humans(3, 0, std::nullopt, false), o, log);
  for (int32_t cell = 0; cell < kCells; ++cell) {
    const int32_t team = static_cast<int32_t>(cells[static_cast<size_t>(cell / 64)] >> (cell % 64) & 1u);
    const int32_t startTeam = cell % kColumns < kColumns / 2 ? 0 : 1;
    if (team != startTeam) ++out.repainted[team];
  }
  return out;
}

TEST(ExtrasFieldMatch, TheBallPaintsTheArenaInBothColoursTheSameWayUnderTheSyncTest) {
  std::string error;
  auto match = PrepareMatch(DefaultContentFolder(), "modes/football", 3, false, error);
  ASSERT_TRUE(match) << error;
  ASSERT_TRUE(ApplyExtras(*match, "extras/options_field", error)) << error;

  const FieldRun first = Play(*match, 0);
  ASSERT_EQ(first.run.error, "");
  ASSERT_EQ(first.run.ticks, 4000);
  // The reset at the match start, then the ball's trail, bounces and splashes.
  EXPECT_GT(first.refreshes, 1);
  EXPECT_GT(first.repainted[0], 0);
  EXPECT_GT(first.repainted[1], 0);

  const FieldRun synced = Play(*match, 4);
  ASSERT_EQ(synced.run.error, "");
  EXPECT_EQ(synced.run.checksums, first.run.checksums);
  EXPECT_EQ(synced.refreshes, first.refreshes);
}

}  // namespace
}  // namespace runner
