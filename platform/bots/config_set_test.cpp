#include "platform/bots/config_set.h"

#include <gtest/gtest.h>

namespace bots {
namespace {

using sim::FP;
using namespace sim::literals;

ConfigEntry Entry(const char* name, AIValue value) { return {name, AIKey::FromName(name), value}; }

TEST(ConfigSet, TypedLookupWithDefaults) {
  ConfigSet set;
  ASSERT_EQ(set.Build({Entry("Protective", AIValue::Of(0.8_fp)), Entry("Weight", AIValue::Of(int32_t{3})),
                       Entry("Brave", AIValue::Of(true))}),
            "");
  EXPECT_EQ(set.GetFP("Protective", 0.5_fp), 0.8_fp);
  EXPECT_EQ(set.GetInt("Weight", 0), 3);
  EXPECT_TRUE(set.Get<bool>("Brave", false));
  // Missing, and present with another type: both read as the caller's default.
  EXPECT_EQ(set.GetFP("ReactionTime", 1_fp), 1_fp);
  EXPECT_EQ(set.GetFP("Weight", 0.25_fp), 0.25_fp);
  EXPECT_EQ(set.GetInt("Protective", -7), -7);
  // No set at all, as for an agent without configuration.
  EXPECT_EQ(ConfigValue<FP>(nullptr, AIKey::FromName("Protective"), 0.5_fp), 0.5_fp);
}

TEST(ConfigSet, RefusesDuplicateKeys) {
  ConfigSet set;
  EXPECT_EQ(set.Build({Entry("Weight", AIValue::Of(int32_t{1})), Entry("Weight", AIValue::Of(int32_t{2}))}),
            "key \"Weight\" appears twice");
  EXPECT_TRUE(set.Entries().empty());
  EXPECT_EQ(set.GetInt("Weight", 9), 9);
}

TEST(AIKey, StableHash) {
  // Pinned: keys are compared by hash on every device, so the hash never changes.
  static_assert(AIKey::FromName("").hash == 14695981039346656037ULL);
  static_assert(AIKey::FromName("a").hash == 0xaf63dc4c8601ec8cULL);
  EXPECT_NE(AIKey::FromName("TeamSense"), AIKey::FromName("Teamsense"));
}

}  // namespace
}  // namespace bots
