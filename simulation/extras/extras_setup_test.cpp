/*
 * Checks the id CommandSetAbility gets behind the ordinary commands, and that its encoded form is
 * read back in full or refused.
 */
#include "simulation/extras/extras_setup.h"

#include <gtest/gtest.h>

#include "simulation/extras/ability_system.h"

namespace ts {
namespace {

TEST(ExtrasSetupTest, CommandSetAbilityIsId13OnlyWithAbilities) {
  // Registers in the order MakeExtrasSessionSetup uses, ordinary kinds first, so the id is the one
  // a session would give.
  auto registryOf = [](const MatchFrameOptions& o) {
    sim::CommandRegistry r;
    RegisterCommands(r);
    for (const CommandPrototype& p : CreateExtraCommands(o)) p.registerKind(r);
    return r.IdOf<CommandSetAbility>();
  };
  // Id 0 stands for a kind that is not registered.
  EXPECT_EQ(registryOf({}), 0);
  EXPECT_EQ(registryOf({.modifiers = true, .health = true}), 0);
  EXPECT_EQ(registryOf({.abilities = true}), 13);
}

// A record that cannot be read is refused as a whole; a whole one reads back.
TEST(ExtrasSetupTest, CommandSetAbilityReadsWholeOrNotAtAll) {
  sim::CommandRegistry r;
  RegisterCommands(r);
  for (const CommandPrototype& p : CreateExtraCommands({.abilities = true})) p.registerKind(r);
  const CommandSetAbility sent{{7, 3}, 1, sim::AssetRefFromPath("extras/abilities/punch")};
  std::vector<uint8_t> wire;
  ASSERT_TRUE(sim::EncodeCommand(r, sent, wire).ok());

  sim::CommandSlot slot;
  ASSERT_TRUE(sim::DecodeCommand(r, wire, sim::CommandSource::Peer, slot).ok());
  ASSERT_NE(slot.As<CommandSetAbility>(r), nullptr);
  EXPECT_EQ(*slot.As<CommandSetAbility>(r), sent);

  sim::CommandSlot untouched;
  // Three bytes are cut off the end, so the kind can still be told but its fields are incomplete.
  std::vector<uint8_t> torn(wire.begin(), wire.end() - 3);
  EXPECT_EQ(sim::DecodeCommand(r, torn, sim::CommandSource::Peer, untouched).error, sim::CommandError::BadFields);
  // A failed decode must leave the slot empty, not half filled.
  EXPECT_TRUE(untouched.Empty());
}

}  // namespace
}  // namespace ts
