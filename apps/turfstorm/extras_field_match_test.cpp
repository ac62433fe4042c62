// A developer match of field colour (options_field) on the arena laid out
// from the world origin, played by bots: the ball paints the field, and
// shots score into both of the arena's goals.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "apps/turfstorm/humans.h"
#include "apps/turfstorm/match_content.h"
#include "apps/turfstorm/match_log.h"
#include "apps/turfstorm/match_runner.h"
#include "platform/sim/transform.h"
#include "simulation/state/components.h"
#include "simulation/events/events.h"
#include "simulation/match/game_mode.h"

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

// In a running round, a free ball goes to the arena's blue goal mouth
// (x = 70) and flies in, until red has scored; then to the red one (x = 10).
// Both shots start past the ordinary pitch's bounds (x 60, and 35 across
// is left alone): only the arena's own bounds keep the ball in play.
class Shooter final : public sim::System {
 public:
  Shooter() : System("Shooter") {}
  void Update(sim::Frame& f) override {
    const ts::Game* game = f.TryGetSingleton<ts::Game>();
    const ts::Goals* goals = f.TryGetSingleton<ts::Goals>();
    const ts::BallManager* balls = f.TryGetSingleton<ts::BallManager>();
    if (game == nullptr || goals == nullptr || balls == nullptr || game->state != ts::EGameState::RoundRunning) return;
    const sim::EntityRef ball = balls->ballEntity;
    const ts::Ball* b = f.TryGet<ts::Ball>(ball);
    if (b == nullptr || (b->CurrentState != ts::EBallState::Idle && b->CurrentState != ts::EBallState::Kick)) return;
    const bool atBlue = goals->scores[0] == 0;
    if (!atBlue && goals->scores[1] != 0) return;
    sim::Transform2D& place = f.Get<sim::Transform2D>(ball);
    // Once placed, the ball flies on its own.
    if (atBlue ? place.position.x >= kBlueShot.x : place.position.x <= kRedShot.x) return;
    place.position = atBlue ? kBlueShot : kRedShot;
    f.Get<sim::Transform2DVertical>(ball).position = {};
    ts::Velocity& v = f.Get<ts::Velocity>(ball);
    v.setHorizontalVelocity({sim::FP::FromInt(atBlue ? 30 : -30), {}});
    v.setVerticalVelocity({});
  }

 private:
  static constexpr sim::FPVector2 kBlueShot{sim::FP::FromInt(64), sim::FP::FromInt(18)};
  static constexpr sim::FPVector2 kRedShot{sim::FP::FromInt(16), sim::FP::FromInt(18)};
};

TEST(ExtrasFieldMatch, ShotsScoreIntoBothOfTheArenasGoals) {
  std::string error;
  auto match = PrepareMatch(DefaultContentFolder(), "modes/football", 3, false, error);
  ASSERT_TRUE(match) << error;
  ASSERT_TRUE(ApplyExtras(*match, "extras/options_field", error)) << error;
  MatchLog log(match->assets.FindAsset<ts::FootballGameMode>(match->setup.config.gameMode)->matchDuration);
  LocalOptions o;
  o.maxTicks = 6000;
  o.setUp = [](sim::SessionSetup& s) { s.systems.push_back(std::make_unique<Shooter>()); };
  sim::LocalSession* session = nullptr;
  int32_t goals[2] = {0, 0};
  o.started = [&](sim::LocalSession& s) {
    session = &s;
    s.Events().Listen<ts::EventOnGoal>([&](const ts::EventOnGoal& e) {
      const ts::Goal* goal = session->Verified().TryGet<ts::Goal>(e.goalEntity);
      ASSERT_NE(goal, nullptr);
      ++goals[goal->scoringTeam];
    });
  };
  const LocalRun run = RunLocal(*match, Humans(3, 0, std::nullopt, false), o, log);
  ASSERT_EQ(run.error, "");
  EXPECT_GE(goals[0], 1) << "into the blue goal at x = 70";
  EXPECT_GE(goals[1], 1) << "into the red goal at x = 10";
}

}  // namespace
}  // namespace runner
