#include "simulation/extras/extras_setup.h"

#include <gtest/gtest.h>

#include "simulation/extras/ability_system.h"

namespace ts {
namespace {

TEST(ExtrasSetupTest, CommandSetAbilityIsId13OnlyWithAbilities) {
  auto registryOf = [](const MatchFrameOptions& o) {
    sim::CommandRegistry r;
    RegisterCommands(r);
    for (const CommandPrototype& p : CreateExtraCommands(o)) p.registerKind(r);
    return r.IdOf<CommandSetAbility>();
  };
  EXPECT_EQ(registryOf({}), 0);
  EXPECT_EQ(registryOf({.modifiers = true, .health = true}), 0);
  EXPECT_EQ(registryOf({.abilities = true}), 13);
}

}  // namespace
}  // namespace ts
