/*
 * Follows bot set-up from authored text to a running bot. Configuration sets are first loaded as
 * JSON to see which are refused, then built in memory to see how keys map to personality slots and
 * defaults. The last test attaches bot logic to one entity twice, the second time over changed
 * state, to show what a fresh attach resets and what it keeps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bots/blackboard.h"
#include "platform/bots/components.h"
#include "platform/bots/state_machine.h"
#include "platform/content/content_loader.h"
#include "simulation/match/bot_config.h"
#include "simulation/match/bot_names.h"
#include "simulation/match/bot_setup.h"
#include "simulation/state/component_setup.h"
#include "simulation/session/content_test_fixture.h"

namespace ts {
namespace {

using sim::FP;
using sim::operator""_fp;
using ::testing::HasSubstr;

// The toolkit's own asset types are registered next to the game's.
sim::AssetRegistry BotTypes() {
  sim::AssetRegistry r;
  bots::RegisterAssetTypes(r);
  RegisterBotAssets(r);
  return r;
}


// Each case loads one file into its own database, so an error cannot carry over to the next.
// Errors are matched by the path of the offending field: a wrong type points at "type", a negative
// weight at "value", and the index shows which entry was meant.
TEST(BotContent, ConfigurationRulesRefuseBadKeys) {
  struct Case {
    const char* values;
    const char* error;  // empty: loads
  };
  const Case cases[] = {
      {R"([{"key": "Weight", "type": "Int", "value": 0}])", ""},
      {R"([{"key": "Weight", "type": "Int", "value": -1}])", "values[0].value"},
      {R"([{"key": "Protective", "type": "FP", "value": 0.2}, {"key": "Weight", "type": "FP", "value": 2}])",
       "values[1].type"},
      {R"([{"key": "ReactionTime", "type": "Int", "value": 1}])", "values[0].type"},
      // Not a personality key: any type goes.
      {R"([{"key": "Reactivity", "type": "Int", "value": 1}])", ""},
  };
  for (const Case& c : cases) {
    sim::AssetDB db;
    const std::string text = std::string(R"({"$type": "BotConfig", "values": )") + c.values + "}";
    const std::string errors = test::Joined(content::LoadContentFiles({{"bots/p.json", text}}, BotTypes(), db));
    // The empty marker is handled apart because every string contains the empty string, so
    // HasSubstr would pass whatever the errors were.
    if (*c.error == '\0') {
      EXPECT_EQ(errors, "") << c.values;
    } else {
      EXPECT_THAT(errors, HasSubstr("bots/p.json")) << c.values;
      EXPECT_THAT(errors, HasSubstr(c.error)) << c.values;
    }
  }
}

TEST(BotContent, PersonalityReadsKeysInSlotOrderWithDefaults) {
  bots::ConfigSet set;
  // Mixes values that are read with two that must not be: a key spelled like its slot, and a
  // Protective stored as an integer. Slot 5 therefore expects the default 0.5 and not 1, and slot
  // 6 expects 1 and not 0.125.
  set.values = {
      bots::NamedValue::Of("Accuracy", 0.25_fp),     bots::NamedValue::Of("Chaotic", 0.75_fp),
      bots::NamedValue::Of("Reactivity", 0.125_fp),  // spelled like the slot: not read
      bots::NamedValue::Of("TeamSense", 2_fp),       bots::NamedValue::Of("Protective", int32_t{1}),  // wrong type
  };
  const PersonalityValues values = ReadPersonality(&set);
  const FP expected[8] = {0.25_fp, 0.5_fp, 0.75_fp, 0.5_fp, 0.5_fp, 0.5_fp, 1_fp, 2_fp};
  for (int32_t slot = 0; slot < 8; ++slot) EXPECT_EQ(values[slot], expected[slot]) << slot;

  // The spelling that does count: "ReactionTime" fills the Reactivity slot.
  bots::ConfigSet reaction;
  reaction.values = {bots::NamedValue::Of("ReactionTime", 0.3_fp)};
  EXPECT_EQ(ReadPersonality(&reaction)[static_cast<int32_t>(EPersonalityID::Reactivity)], 0.3_fp);
  EXPECT_EQ(ReadWeight(&set), 0);
  EXPECT_EQ(ReadWeight(nullptr), 0);
}

// Covers both sides of the valid range: with three names, index 2 is the last one and index 3
// already gives the default, as does index 0 of an empty list.
TEST(BotNamesTest, OutOfRangeGivesTheDefaultName) {
  BotNames none;
  BotNames one;
  one.Names = {"Mika"};
  BotNames three;
  three.Names = {"A", "B", "C"};
  EXPECT_EQ(none.GetName(0), "Bot");
  EXPECT_EQ(one.GetName(0), "Mika");
  EXPECT_EQ(three.GetName(-1), "Bot");
  EXPECT_EQ(three.GetName(3), "Bot");
  EXPECT_EQ(three.GetName(2), "C");
  EXPECT_EQ(BotNames::GetDefaultName(), "Bot");
}

// Builds the smallest working set-up: a state machine with one state, a blackboard with one entry
// and a personality with one key. The references handed to AttachBotLogic are those returned by
// Add, and the database is frozen before use.
TEST(AttachBotLogicTest, FillsAndReplacesAgentBlackboardAndPersonality) {
  sim::AssetDB db;
  auto root = std::make_unique<bots::StateMachineRoot>();
  root->initial = "Idle";
  root->states.emplace_back().name = "Idle";
  auto init = std::make_unique<bots::BlackboardInitializer>();
  init->entries = {bots::NamedValue::Of("Count", int32_t{4})};
  auto keeper = std::make_unique<BotConfig>();
  keeper->values = {bots::NamedValue::Of("Protective", 0.9_fp)};
  AIRuntimeConfigData ai;
  ai.Circuit = db.Add("bots/root", "StateMachineRoot", std::move(root));
  ai.BlackboardInitializer = db.Add("bots/blackboard", "BlackboardInitializer", std::move(init));
  const sim::AssetRef keeperRef = db.Add("bots/keeper", "BotConfig", std::move(keeper));
  ASSERT_EQ(test::Joined(db.Freeze()), "");

  sim::Frame f(MatchFrameLayout());
  const sim::EntityRef e = f.Create();
  AttachBotLogic(db, ai, f, e, keeperRef);
  ASSERT_TRUE(f.Has<Controller>(e));
  Bot& bot = f.Get<Bot>(e);
  EXPECT_TRUE(bot.Enabled);
  EXPECT_EQ(GetPersonalityValue(bot, EPersonalityID::Protective), 0.9_fp);
  EXPECT_EQ(GetPersonalityValue(bot, EPersonalityID::Teamsense), 1_fp);
  const auto& agent = f.Get<bots::StateMachineAgent>(e);
  EXPECT_EQ(agent.root, ai.Circuit);
  EXPECT_EQ(agent.config, keeperRef);
  EXPECT_EQ(agent.levelCount, 1);

  // The bot changes hands: the human wrote to its blackboard and input, and
  // the default configuration (none here) takes over.
  bots::Blackboard board = bots::BlackboardOf(f, e);
  board.Set<int32_t>(bots::AIKey::FromName("Count"), 9);
  board.Set<bool>(bots::AIKey::FromName("Extra"), true);
  bot.Enabled = false;
  bot.NameIndex = 5;
  // Measured after "Extra" was written, so it includes the board about to be replaced. If that
  // board stayed allocated next to the new one, the final figure would be higher.
  const uint32_t heap = f.HeapBytesInUse();
  AttachBotLogic(db, ai, f, e, {});
  // The reference taken earlier still serves, since AttachBotLogic reuses a Bot that is already
  // there.
  EXPECT_TRUE(bot.Enabled);
  EXPECT_EQ(bot.NameIndex, 5);
  EXPECT_EQ(GetPersonalityValue(bot, EPersonalityID::Protective), 0.5_fp);
  EXPECT_EQ(agent.config, sim::AssetRef{});
  // The board is fetched again because the attach put a new one in place of the one held before.
  // "Extra" is gone and "Count" is back from 9 to its initial 4.
  board = bots::BlackboardOf(f, e);
  EXPECT_EQ(board.Count(), 1);
  EXPECT_EQ(board.Get<int32_t>(bots::AIKey::FromName("Count")), 4);
  EXPECT_LE(f.HeapBytesInUse(), heap) << "the old blackboard is released";
}

}  // namespace
}  // namespace ts
