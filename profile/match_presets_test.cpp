/*
 * Checks that a selected preset reaches the client as an independent copy, that refused selections
 * change nothing, and that authored paths, decimals and region names convert as expected. The
 * fixture fills the preset list by hand with finished RuntimeConfig values, so its tests do not go
 * through OnLoaded; the conversion test calls ToRuntimeConfig directly and needs no engine.
 */
#include "profile/match_presets.h"

#include <gtest/gtest.h>

#include "client/local_turfstorm_client.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/test_support.h"
#include "profile/region_config.h"

namespace ts {
namespace {

class PresetsTest : public engine::testing::EngineTest {
 protected:
  PresetsTest() {
    // The member initializers at the end of the class run before this body, so presets already
    // points at its component.
    presets->config = std::make_shared<MatchPresetsConfig>();
    MatchPreset a;
    a.displayName = "A";
    a.config.Seed = 11;
    a.config.gameMode = sim::AssetRefFromPath("modes/football");
    a.config.aiData.BotPersonalities = {sim::AssetRefFromPath("bots/calm")};
    // B shares A's mode and bots and differs in name and seed, 22 against 11, which tells the two
    // apart.
    MatchPreset b = a;
    b.displayName = "B";
    b.config.Seed = 22;
    presets->config->presets = {a, b};
  }
  LocalTurfstormClient* client = engine::Object::Create("Client")->AddComponent<LocalTurfstormClient>();
  MatchPresets* presets = engine::Object::Create("Presets")->AddComponent<MatchPresets>();
};

TEST_F(PresetsTest, ASelectedPresetsCopyStaysIndependent) {
  EXPECT_EQ(presets->GetSelectedPreset(), nullptr);
  ASSERT_TRUE(presets->SelectPreset(1));
  EXPECT_EQ(presets->GetSelectedPreset()->displayName, "B");
  EXPECT_EQ(client->runtimeConfig, presets->GetPresets()[1].config);

  client->runtimeConfig.Seed = 99;
  // A list is changed as well as a number, to show that the copy does not share the list's
  // storage.
  client->runtimeConfig.aiData.BotPersonalities.push_back(sim::AssetRefFromPath("bots/wild"));
  EXPECT_EQ(presets->GetPresets()[1].config.Seed, 22);
  EXPECT_EQ(presets->GetPresets()[1].config.aiData.BotPersonalities.size(), 1u);

  // Now the other way round: an edit to the preset must not reach the client.
  presets->config->presets[1].config.IsPrivateMatch = true;
  EXPECT_FALSE(client->runtimeConfig.IsPrivateMatch);
  EXPECT_EQ(client->runtimeConfig.Seed, 99);
}

TEST_F(PresetsTest, RefusedSelectionsLeaveEverythingAsItWas) {
  ASSERT_TRUE(presets->SelectPreset(0));
  const RuntimeConfig before = client->runtimeConfig;
  // With two presets the valid indexes are 0 and 1, so 2 is the first one past the end.
  EXPECT_FALSE(presets->SelectPreset(2));
  EXPECT_FALSE(presets->SelectPreset(-1));

  // More personalities than the copy's 8192 bytes hold.
  MatchPreset huge = presets->GetPresets()[1];
  huge.displayName = "Huge";
  huge.config.aiData.BotPersonalities.assign(1100, sim::AssetRefFromPath("bots/calm"));
  // Capturing starts before the call, so that the refusal's message is caught.
  engine::LogCapture log;
  EXPECT_FALSE(presets->SelectPreset(huge));
  EXPECT_TRUE(log.Contains("[MatchPresets] preset \"Huge\" not applied"));
  // Huge was made from B, seed 22, while the client holds A, seed 11: even a partly applied preset
  // would show here.
  EXPECT_EQ(client->runtimeConfig, before);
  EXPECT_EQ(presets->GetSelectedPreset()->displayName, "A");
}

TEST(AuthoredPreset, PathsBecomeAssetIdsAndTheMultiplierIsExact) {
  AuthoredRuntimeConfig authored;
  authored.gameMode = "modes/short";
  authored.onFireScoreMultiplier = 1.1;
  authored.aiData.BotPersonalities = {"bots/calm", ""};
  auto made = authored.ToRuntimeConfig();
  ASSERT_TRUE(made.ok());
  EXPECT_EQ(made->gameMode, sim::AssetRefFromPath("modes/short"));
  EXPECT_TRUE(made->Map.IsEmpty());
  // One is 65536 raw units, and 1.1 * 65536 = 72089.6; rounding would have given 72090.
  EXPECT_EQ(made->onFireScoreMultiplier.raw, 72089);  // 1.1 truncated, from its digits
  ASSERT_EQ(made->aiData.BotPersonalities.size(), 2u);
  EXPECT_EQ(made->aiData.BotPersonalities[0], sim::AssetRefFromPath("bots/calm"));
  EXPECT_TRUE(made->aiData.BotPersonalities[1].IsEmpty());
  authored.onFireScoreMultiplier = 1e300;
  EXPECT_FALSE(authored.ToRuntimeConfig().ok());
}

TEST(RegionConfig, CodeByDisplayName) {
  RegionConfig config;
  // Europe is listed twice to fix that the first entry wins; the lookups below also show that case
  // matters and that an unknown name gives an empty code.
  config.regions = {{"Europe", "eu"}, {"US West", "usw"}, {"Europe", "eu2"}};
  EXPECT_EQ(config.GetRegionCode("US West"), "usw");
  EXPECT_EQ(config.GetRegionCode("Europe"), "eu");
  EXPECT_EQ(config.GetRegionCode("Atlantis"), "");
  EXPECT_EQ(config.GetRegionCode("europe"), "");
}

}  // namespace
}  // namespace ts
