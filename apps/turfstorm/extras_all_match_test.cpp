// A developer match with every extra on (options_all): abilities with the
// hook and the banana, items, field colour with its mines, both match
// events, the four combos, health and modifiers, for 3,000 ticks.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "apps/turfstorm/dev_match_test_fixture.h"
#include "apps/turfstorm/match_content.h"
#include "simulation/events/events.h"
#include "simulation/extras/ability_system.h"
#include "simulation/match/game_mode.h"
#include "simulation/match/game_system.h"

namespace runner {
namespace {

TEST(ExtrasAllMatch, EveryExtraPlaysThreeThousandTicksTheSameWayWithinItsCapacities) {
  std::string error;
  auto match = PrepareMatch(DefaultContentFolder(), "modes/football", 7, false, error);
  ASSERT_TRUE(match) << error;
  ASSERT_TRUE(ApplyExtras(*match, "extras/options_all", error)) << error;

  // Events by kind, on verified frames.
  using Seen = std::map<std::string, int32_t>;
  test::DevHooks<Seen> hooks;
  hooks.started = [](sim::LocalSession& s, Seen& seen) {
    sim::EventDispatcher& d = s.Events();
    d.Listen<ts::EventOnAbilityActivated>([&](const auto&) { ++seen["ability"]; });
    d.Listen<ts::EventOnFieldRefresh>([&](const auto&) { ++seen["field"]; });
    d.Listen<ts::EventOnMatchEventActivated>([&](const auto&) { ++seen["match event"]; });
    d.Listen<ts::EventOnDeployableStateChanged>([&](const auto&) { ++seen["deployable"]; });
    d.Listen<ts::EventOnTempScoreChanged>([&](const auto&) { ++seen["combo"]; });
  };
  const auto first = test::PlayDevMatchThreeTimes(*match, 7, hooks, "every extra");

  for (const char* kind : {"ability", "field", "match event", "deployable"}) {
    EXPECT_GT(first.notes.count(kind), 0u) << kind;
  }
  for (const auto& [kind, count] : first.notes) std::printf("  %s events: %d\n", kind.c_str(), count);
}

}  // namespace
}  // namespace runner
