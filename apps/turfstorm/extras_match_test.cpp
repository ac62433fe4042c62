// A developer match with abilities, the hook, items, modifiers and health on
// the authored extras content: every ability kind in turn, for 3,000 ticks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "apps/turfstorm/dev_match_test_fixture.h"
#include "apps/turfstorm/match_content.h"
#include "apps/turfstorm/match_runner.h"
#include "platform/sim/asset_ref.h"
#include "simulation/events/events.h"
#include "simulation/extras/ability_system.h"
#include "simulation/extras/extras_options.h"
#include "simulation/extras/extras_setup.h"
#include "simulation/match/game_mode.h"
#include "simulation/match/game_system.h"

namespace runner {
namespace {

constexpr std::array<const char*, 9> kKinds = {
    "extras/abilities/brick",      "extras/abilities/shockwave", "extras/abilities/banana",
    "extras/abilities/frost_beam", "extras/abilities/deployable", "extras/abilities/punch",
    "extras/abilities/adrenaline", "extras/abilities/wall_jump",  "extras/abilities/hook"};

TEST(ExtrasMatch, EveryKindPlaysThreeThousandTicksTheSameWayWithinItsCapacities) {
  std::string error;
  auto match = PrepareMatch(DefaultContentFolder(), "modes/football", 5, false, error);
  ASSERT_TRUE(match) << error;
  ASSERT_TRUE(ApplyExtras(*match, "extras/options", error)) << error;

  // The behaviours activated, on verified frames. Every 90 ticks each human
  // puts the next kind into one of its slots.
  using Activated = std::set<uint64_t>;
  test::DevHooks<Activated> hooks;
  hooks.started = [](sim::LocalSession& s, Activated& activated) {
    s.Events().Listen<ts::EventOnAbilityActivated>(
        [&](const ts::EventOnAbilityActivated& e) { activated.insert(e.ability.behaviour.id); });
  };
  hooks.afterTick = [](sim::LocalSession& session, Activated&) {
    const sim::Frame& f = session.Verified();
    const int32_t tick = session.VerifiedTick();
    if (tick % 90 != 0) return;
    const int32_t round = tick / 90;
    for (int32_t slot = 0; slot < 6; ++slot) {
      sim::EntityRef character;
      if (!ts::GameSystem::TryGetPlayerEntity(f, slot, character)) continue;
      const ts::CommandSetAbility set{character, (round + slot) % 2,
                                      sim::AssetRefFromPath(kKinds[static_cast<size_t>(round + slot) % kKinds.size()])};
      EXPECT_TRUE(session.SendCommand(slot, set).ok());
    }
  };
  const auto first = test::PlayDevMatchThreeTimes(*match, 5, hooks, "developer match");

  // Every kind but the wall jump, which never activates.
  for (const char* kind : kKinds) {
    const bool activated = first.notes.count(sim::AssetRefFromPath(kind).id) != 0;
    EXPECT_EQ(activated, std::string(kind) != "extras/abilities/wall_jump") << kind;
  }
}

// Every options asset the content ships plays a long match of scripted
// humans, whose abilities throw, to the end of its ticks: the frame has
// slots for what its characters carry and for every item they make.
TEST(ExtrasMatch, EveryShippedOptionSetPlaysOn) {
  std::string error;
  auto content = PrepareMatch(DefaultContentFolder(), "modes/football", 1, false, error);
  ASSERT_TRUE(content) << error;
  std::vector<std::string> shipped;
  for (size_t i = 0; i < content->assets.Count(); ++i)
    if (dynamic_cast<const ts::ExtrasOptions*>(&content->assets.At(i)) != nullptr)
      shipped.push_back(content->assets.At(i).Path());
  EXPECT_THAT(shipped, ::testing::Contains("extras/options_all"));
  for (const std::string& path : shipped) {
    SCOPED_TRACE(path);
    auto match = PrepareMatch(DefaultContentFolder(), "modes/football", 1, false, error);
    ASSERT_TRUE(match) << error;
    ASSERT_TRUE(ApplyExtras(*match, path, error)) << error;
    MatchLog log(match->assets.FindAsset<ts::FootballGameMode>(match->setup.config.gameMode)->matchDuration);
    LocalOptions o;
    o.maxTicks = 6000;
    const LocalRun run = RunLocal(*match, Humans(1, 6, std::nullopt, false), o, log);
    EXPECT_EQ(run.error, "");
    EXPECT_TRUE(run.finished || run.ticks == 6000) << run.ticks;
  }
}

// An ordinary match keeps its 23 systems and commands 1 to 12; the options
// append the extra systems in their order and register id 13.
TEST(ExtrasMatch, TheOptionsAppendTheSystemsAndTheCommand) {
  std::string error;
  auto match = PrepareMatch(DefaultContentFolder(), "modes/football", 5, false, error);
  ASSERT_TRUE(match) << error;
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& system : ts::MakeExtrasSessionSetup(match->setup).systems) out.emplace_back(system->Name());
    return out;
  };
  const std::vector<std::string> ordinary = names();
  EXPECT_EQ(ordinary.size(), 23u);
  EXPECT_EQ(ts::MakeExtrasSessionSetup(match->setup).commands->Count(), 12);

  EXPECT_FALSE(ApplyExtras(*match, "extras/none", error));
  EXPECT_EQ(error, "the content has no ExtrasOptions at extras/none");
  ASSERT_TRUE(ApplyExtras(*match, "extras/options", error)) << error;
  std::vector<std::string> expected = ordinary;
  for (const char* extra : {"AbilitySystem", "AbilityDriverSystem", "HookSystem", "BrickSystem", "BananaSystem",
                            "DeployableSystem", "ModifierSystem", "HealthSystem"})
    expected.push_back(extra);
  EXPECT_EQ(names(), expected);
  const auto commands = ts::MakeExtrasSessionSetup(match->setup).commands;
  EXPECT_EQ(commands->Count(), 13);
  EXPECT_EQ(commands->IdOf<ts::CommandSetAbility>(), 13);
}

}  // namespace
}  // namespace runner
