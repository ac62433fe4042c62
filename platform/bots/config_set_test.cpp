#include "platform/bots/config_set.h"

#include <gtest/gtest.h>

#include "platform/bots/blackboard.h"
#include "platform/bots/test_fixture.h"

namespace bots::testing {
namespace {

using sim::FP;
using namespace sim::literals;

TEST(ConfigSet, TypedLookupWithDefaults) {
  ConfigSet set;
  set.values = {NamedValue::Of("Protective", 0.8_fp), NamedValue::Of("Weight", int32_t{3}),
                NamedValue::Of("Brave", true), NamedValue::Of("Home", sim::FPVector2{1_fp, -2_fp})};
  EXPECT_EQ(set.GetFP("Protective", 0.5_fp), 0.8_fp);
  EXPECT_EQ(set.GetInt("Weight", 0), 3);
  EXPECT_TRUE(set.Get<bool>("Brave", false));
  EXPECT_EQ(set.Get<sim::FPVector2>("Home", {}), (sim::FPVector2{1_fp, -2_fp}));
  // Missing, and present with another type: both read as the caller's default.
  EXPECT_EQ(set.GetFP("ReactionTime", 1_fp), 1_fp);
  EXPECT_EQ(set.GetFP("Weight", 0.25_fp), 0.25_fp);
  EXPECT_EQ(set.GetInt("Protective", -7), -7);
  // No set at all, as for an agent without configuration.
  EXPECT_EQ(ConfigValue<FP>(nullptr, AIKey::FromName("Protective"), 0.5_fp), 0.5_fp);
}

TEST(ConfigSet, ValidationRefusesDuplicateAndUntypedEntries) {
  Content content;
  auto& set = content.Add<ConfigSet>("cfg");
  NamedValue untyped;
  untyped.name = "Loose";
  untyped.key = AIKey::FromName("Loose");
  set.values = {NamedValue::Of("Weight", int32_t{1}), NamedValue::Of("Weight", 2_fp), untyped};
  auto& init = content.Add<BlackboardInitializer>("init");
  init.entries = {NamedValue::Of("A", true), NamedValue::Of("A", true)};
  EXPECT_EQ(content.Freeze(),
            "cfg.json: values[1].key: \"Weight\" appears twice\n"
            "cfg.json: values[2].type: holds 0, which is no value of its enumeration\n"
            "init.json: entries[1].key: \"A\" appears twice");
}

TEST(AIKey, StableHash) {
  // Pinned: keys are compared by hash on every device, so the hash never changes.
  static_assert(AIKey::FromName("").hash == 14695981039346656037ULL);
  static_assert(AIKey::FromName("a").hash == 0xaf63dc4c8601ec8cULL);
  EXPECT_NE(AIKey::FromName("TeamSense"), AIKey::FromName("Teamsense"));
}

}  // namespace
}  // namespace bots::testing
