/*
 * Checks which extra systems a set of options yields, and in which order, by comparing their
 * names.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulation/extras/extras_setup.h"

namespace ts {
namespace {

// The systems are built over an empty asset database and never run. Their names are copied into
// strings because the systems die with the loop. placedEntities stays empty, so ExtrasPlacement
// does not show up in these lists.
std::vector<std::string> Names(const MatchFrameOptions& options) {
  sim::AssetDB assets;
  MatchSetup match;
  match.assets = &assets;
  match.frameOptions = options;
  std::vector<std::string> out;
  for (const auto& system : CreateExtraSystems(match)) out.emplace_back(system->Name());
  return out;
}

TEST(ExtrasOrderTest, EveryFeatureTakesItsPlaceInTheFixedOrder) {
  using ::testing::ElementsAre;
  EXPECT_THAT(
      Names({.abilities = true,
             .hook = true,
             .items = true,
             .modifiers = true,
             .health = true,
             .fieldColor = true,
             .matchEvents = true,
             .combos = true}),
      ElementsAre("AbilitySystem", "AbilityDriverSystem", "HookSystem", "BrickSystem", "BananaSystem",
                  "DeployableSystem", "ModifierSystem", "PassComboSystem", "GoalComboSystem", "ActionComboSystem",
                  "SimpleComboSystem", "FieldColorSystem", "MatchEventSystem", "HealthSystem"));
  // The field's mines need the deployables' system even without items.
  EXPECT_THAT(Names({.modifiers = true, .fieldColor = true}),
              ElementsAre("DeployableSystem", "ModifierSystem", "FieldColorSystem"));
  // No option set must add nothing, which keeps an ordinary match at its fixed list.
  EXPECT_TRUE(Names({}).empty());
}

}  // namespace
}  // namespace ts
