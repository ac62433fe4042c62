// The combos' quick-regain rule in a developer match of the combos played by
// bots: a red holder loses the ball, and a blue character takes it some ticks later. The
// owner signals go through the whole system list, where BallSignalsSystem
// hands the ball over (and restarts its Timer) before the combos hear of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "apps/turfstorm/humans.h"
#include "apps/turfstorm/match_content.h"
#include "apps/turfstorm/match_log.h"
#include "apps/turfstorm/match_runner.h"
#include "platform/sim/transform.h"
#include "simulation/extras/combo_system.h"
#include "simulation/match/game_mode.h"
#include "simulation/events/signals.h"
#include "simulation/match/turfstorm_helper.h"

namespace runner {
namespace {

using sim::EntityRef;

// Once the round runs and a red character has the ball: it loses the ball
// (or, with 0 loose ticks, a blue character takes it from its feet). The
// loose ball is kept still high above the pitch, out of everyone's reach,
// until a blue character outside its goal area takes it.
class LooseBall final : public sim::System {
 public:
  // `counted` outlives the session: the blue team's multiplier total gained
  // by the regain, -1 until it came.
  LooseBall(int32_t looseTicks, int32_t& counted) : System("LooseBall"), looseTicks_(looseTicks), counted_(counted) {}

  void Update(sim::Frame& f) override {
    if (counted_ >= 0) return;
    EntityRef ball;
    ts::Ball* b = nullptr;
    for (auto [e, component] : f.Filter<ts::Ball>()) {
      ball = e;
      b = component;
    }
    if (b == nullptr) return;
    if (lostAt_ < 0) {
      const EntityRef holder = b->playerHeld;
      const bool red = f.Exists(holder) && ts::TurfstormHelper::IsInTeam(f, holder, ts::TurfstormHelper::TEAM_RED);
      if (!red || b->lastPlayerHeld != holder) return;
      lostAt_ = f.Tick();
      if (looseTicks_ == 0) {
        Regain(f, ball, holder);
        return;
      }
      ts::signals::OnBallChangeOwner(f, ball, holder, EntityRef::None());
    }
    if (f.Tick() - lostAt_ < looseTicks_) {
      *f.TryGet<sim::Transform2D>(ball) = {{sim::fp::Zero, sim::FP::FromInt(30)}, sim::fp::Zero};
      f.TryGet<sim::Transform2DVertical>(ball)->position = sim::FP::FromInt(40);
      if (auto* v = f.TryGet<ts::Velocity>(ball)) *v = {};
      return;
    }
    Regain(f, ball, EntityRef::None());
  }

 private:
  void Regain(sim::Frame& f, EntityRef ball, EntityRef from) {
    for (auto [e, character, link] : f.Filter<ts::Character, ts::TeamLink>()) {
      if (link->team != ts::TurfstormHelper::TEAM_BLU || character->InGoalArea) continue;
      const int32_t before = ts::ComboSystem::GetMultiplierTotal(f, ts::TurfstormHelper::TEAM_BLU);
      ts::signals::OnBallChangeOwner(f, ball, from, e);
      counted_ = ts::ComboSystem::GetMultiplierTotal(f, ts::TurfstormHelper::TEAM_BLU) - before;
      return;
    }
  }

  int32_t looseTicks_;
  int32_t& counted_;
  int32_t lostAt_ = -1;
};

TEST(ComboRegainMatch, ARegainCountsWhenItComesWithinASecondOfTheLoss) {
  struct Row {
    int32_t looseTicks;
    int32_t counted;  // the pass, goal and action combos each count it once
  };
  for (const Row r : {Row{0, 3}, Row{30, 3}, Row{150, 0}}) {
    SCOPED_TRACE(r.looseTicks);
    std::string error;
    auto match = PrepareMatch(DefaultContentFolder(), "modes/football", 1, false, error);
    ASSERT_TRUE(match) << error;
    ASSERT_TRUE(ApplyExtras(*match, "extras/options_combos", error)) << error;
    MatchLog log(match->assets.FindAsset<ts::FootballGameMode>(match->setup.config.gameMode)->matchDuration);
    LocalOptions o;
    o.maxTicks = 3000;
    int32_t counted = -1;
    o.setUp = [&](sim::SessionSetup& s) { s.systems.push_back(std::make_unique<LooseBall>(r.looseTicks, counted)); };
    const LocalRun run = RunLocal(*match, Humans(1, 0, std::nullopt, false), o, log);
    ASSERT_EQ(run.error, "");
    EXPECT_EQ(counted, r.counted);
  }
}

}  // namespace
}  // namespace runner
