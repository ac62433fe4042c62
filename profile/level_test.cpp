#include "profile/level_config.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "profile/experience_granter.h"
#include "profile/kick_off_system.h"
#include "profile/level_system.h"
#include "profile/progression_test_fixture.h"
#include "profile/turfstorm_remote_config.h"
#include "simulation/match/badges_config.h"

namespace ts {
namespace {

LevelConfig Table(int32_t baseXp, int32_t increment, float multiplier, int32_t maxLevel) {
  LevelConfig c;
  c.baseXp = baseXp;
  c.baseIncrement = increment;
  c.incrementMultiplier = multiplier;
  c.maxLevel = maxLevel;
  return c;
}

TEST(LevelConfig, TheTableAndTheLevelsItGives) {
  const LevelConfig flat = Table(100, 0, 1, 3);
  EXPECT_EQ(flat.GetRequiredXp(), (std::vector<int32_t>{100, 100, 100}));
  struct Level {
    int32_t experience, level;
  };
  for (Level c : {Level{-5, 0}, Level{99, 0}, Level{100, 1}, Level{299, 2}, Level{300, 3}, Level{INT32_MAX, 3}})
    EXPECT_EQ(flat.GetLevelFromExperience(c.experience), c.level) << c.experience;
  EXPECT_EQ(flat.GetTotalExperienceToReachLevel(3), 300);
  EXPECT_EQ(flat.GetTotalExperienceToReachLevel(7), 300);
  EXPECT_EQ(flat.GetTotalExperienceToReachLevel(-1), 0);
  EXPECT_EQ(flat.GetExperienceInLevel(2), 100);
  EXPECT_EQ(flat.GetExperienceInLevel(3), 0);
  EXPECT_EQ(flat.GetExperienceInLevel(-1), 0);

  EXPECT_EQ(Table(333, 0, 1.5f, 2).GetRequiredXp(), (std::vector<int32_t>{333, 500}));
  const std::vector<int32_t> authored = Table(500, 250, 1.1f, 5).GetRequiredXp();
  EXPECT_EQ(authored, (std::vector<int32_t>{500, 800, 1130, 1490, 1880}));
}

TEST(LevelConfig, LoadingRefusesATableBeyond32Bits) {
  struct Case {
    LevelConfig config;
    const char* error;  // null: loads
  };
  const Case cases[] = {
      {Table(500, 250, 1.1f, 50), nullptr},
      {Table(500, 250, 1.1f, 0), "maxLevel 0 is outside 1 to 100000"},
      {Table(500, 250, 1.1f, 100001), "maxLevel 100001 is outside"},
      {Table(2000000000, 0, 1, 2), "the experience to reach level 2 is 4000000000, beyond 32 bits"},
      {Table(1000, 0, 1e9f, 3), "level 1 needs 999999979520 experience, beyond 32 bits"},
      {Table(500, 0, std::numeric_limits<float>::quiet_NaN(), 3), "not a finite number"},
  };
  for (const Case& c : cases) {
    const auto loaded = c.config.OnLoaded();
    if (!c.error) {
      EXPECT_TRUE(loaded.ok()) << loaded.error().message;
      continue;
    }
    ASSERT_FALSE(loaded.ok()) << c.error;
    EXPECT_NE(loaded.error().message.find(c.error), std::string::npos) << loaded.error().message << " / " << c.error;
    // Changed in memory past the limits, the table still answers within 32 bits.
    EXPECT_GE(c.config.GetTotalExperienceToReachLevel(INT32_MAX), 0);
    EXPECT_LE(c.config.GetLevelFromExperience(INT32_MAX), std::max(c.config.maxLevel, 0));
  }

  engine::Resources::UnloadAll();
  auto content = engine::Resources::Load<LevelConfig>("Systems/LevelConfig");
  ASSERT_TRUE(content.ok()) << content.error().message;
  EXPECT_EQ(content.value()->maxLevel, 50);
  EXPECT_EQ(content.value()->GetRequiredXp()[4], 1880);
}

class LevelsTest : public test::ProgressionTest {
 protected:
  LevelsTest() {
    AddSystems();
    levels = LevelSystem::Instance();
    levels->_LevelConfig = std::make_shared<LevelConfig>(Table(100, 0, 1, 3));
    levels->onExperienceChanged.Add([this](int32_t o, int32_t n) { experienceEvents.push_back({o, n}); });
    levels->onLevelChanged.Add([this](int32_t o, int32_t n) { levelEvents.push_back({o, n}); });
  }
  LevelSystem* levels = nullptr;
  std::vector<std::pair<int32_t, int32_t>> experienceEvents, levelEvents;
};

TEST_F(LevelsTest, SettingExperienceCapsLogsAndMovesTheLevel) {
  engine::LogCapture log;
  levels->SetExperience(250);
  levels->SetExperience(250);
  levels->SetExperience(1000);
  levels->SetExperience(-40);
  EXPECT_EQ(experienceEvents, (std::vector<std::pair<int32_t, int32_t>>{{0, 250}, {250, 250}, {250, 300}, {300, -40}}));
  EXPECT_EQ(levelEvents, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {2, 3}, {3, 0}}));
  EXPECT_TRUE(log.Contains("[LevelSystem] Experience changed: old => 250, new => 300, change => 50"));
  EXPECT_EQ(levels->GetExperienceInLevel(3), 0);
  EXPECT_EQ(levels->GetExperienceInLevel(1), 100);
  EXPECT_EQ(levels->GetExperienceRelativeToLevel(1, 250), 150);
  EXPECT_EQ(spy.Writes(UserProfile::kSaveKey), 0);  // nothing saves here
}

TEST_F(LevelsTest, AProfileChangeSetsTheProfilesOwnExperienceAndItsLevel) {
  Score().experience = 120;
  UserProfileManager::Instance()->userProfile->onLoaded.Invoke();
  EXPECT_EQ(experienceEvents.back(), (std::pair<int32_t, int32_t>{120, 120}));
  EXPECT_EQ(levelEvents, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}}));
  EXPECT_EQ(levels->Level(), 1);
}

// The experience granter on a scripted game: the local player (slot 0)
// plays character `me`; slot 1 is another device's player.
class ExperienceTest : public test::ProgressionTest {
 protected:
  ExperienceTest() {
    AddSystems();
    LoadContent([](sim::AssetDB& db) {
      db.EditAsset<BadgeConfig>(sim::AssetRefFromPath("badges/assist"))->experience = 40;
      db.EditAsset<BadgeConfig>(sim::AssetRefFromPath("badges/stomp"))->experience = 1;
    });
  }
  void Start(const char* scene = "scn_field_basic") {
    EnterMatchScene(scene);
    granter = engine::FindObjectOfType<ExperienceGranter>();
    game = std::make_unique<test::ScriptedGame>(0b1, &setup);
    game->Tick([this](sim::Frame& f) {
      test::MakeGame(f);
      me = test::MakeCharacter(f, 0, 0);
      other = test::MakeCharacter(f, 1, 1);
      bot = test::MakeCharacter(f, 1, -1);
      events::OnPlayerLinkedToCharacter(f, me, 0);
      events::OnPlayerLinkedToCharacter(f, other, 1);
    });
  }
  void Award(sim::EntityRef e, EBadges badge, bool onFire = false) {
    game->Tick([=](sim::Frame& f) {
      f.Get<OnFire>(e).Charge = onFire ? sim::FP::FromInt(100) : sim::FP{};
      test::Award(f, e, badge);
    });
  }
  void End() { game->EndMatch(); }

  ExperienceGranter* granter = nullptr;
  std::unique_ptr<test::ScriptedGame> game;
  sim::EntityRef me, other, bot;
};

TEST_F(ExperienceTest, BonusesAddUpAndOnlyTheLocalCharactersBadgesCount) {
  Start();
  ExperienceConfig& c = *granter->_ExperienceConfig;
  c.kickOffExperienceMultiplier = 2.0f;
  c.inPartyExperienceMultiplier = 1.5f;
  c.onFireExperienceMultiplier = 1.25f;
  Award(me, EBadges::Assist);  // 40, no bonus
  EXPECT_FLOAT_EQ(granter->GatheredExperience(), 40);
  KickOffSystem::Instance()->IsRunning = true;
  party->Join("p", "leader", {"leader", party->userId});
  Award(me, EBadges::Assist);  // 40 x (1 + 1 + 0.5)
  EXPECT_FLOAT_EQ(granter->GatheredExperience(), 140);
  Award(me, EBadges::Assist, true);  // on fire in the award's frame: + 0.25
  EXPECT_FLOAT_EQ(granter->GatheredExperience(), 250);
  Award(other, EBadges::Goal);
  Award(bot, EBadges::Goal);
  EXPECT_FLOAT_EQ(granter->GatheredExperience(), 250);

  game->Tick([this](sim::Frame& f) { events::OnPlayerUnlinkedFromCharacter(f, me, 0); });
  Award(me, EBadges::Goal);  // no longer the local player's character
  EXPECT_FLOAT_EQ(granter->GatheredExperience(), 250);
}

TEST_F(ExperienceTest, TheGrantTruncatesHappensOnceAndAsksForTheSave) {
  Start();
  Score().experience = 1000;
  granter->_ExperienceConfig->kickOffExperienceMultiplier = 37.9f;
  KickOffSystem::Instance()->IsRunning = true;
  Award(me, EBadges::Stomp);  // worth 1, x 37.9
  End();
  EXPECT_TRUE(granter->HasGranted());
  EXPECT_EQ(Score().experience, 1037);
  EXPECT_EQ(LevelSystem::Instance()->Level(), LevelSystem::Instance()->GetLevelFromExperience(1037));
  EXPECT_TRUE(UserProfileManager::Instance()->SavePending());
  engine_.Step(0.01f);
  EXPECT_EQ(spy.Writes(UserProfile::kSaveKey), 1);

  Award(me, EBadges::Stomp);
  End();
  game->Destroy();
  engine_.Step(0.01f);
  EXPECT_EQ(Score().experience, 1037);
  EXPECT_EQ(spy.Writes(UserProfile::kSaveKey), 1);
}

TEST_F(ExperienceTest, LeavingEarlyKeepsWhatWasGatheredAndAResyncDropsIt) {
  Start();
  Award(me, EBadges::Goal);  // 100
  const sim::Frame snapshot(game->Session().Verified());
  Award(me, EBadges::Assist);  // 40
  ASSERT_TRUE(game->Session().Resync(snapshot));
  EXPECT_FLOAT_EQ(granter->GatheredExperience(), 0);
  Award(me, EBadges::Assist);
  game->Destroy();  // the player left before MatchEnding
  EXPECT_EQ(Score().experience, 40);
  engine_.Step(0.01f);
  EXPECT_EQ(spy.Writes(UserProfile::kSaveKey), 1);
}

TEST_F(ExperienceTest, TheTutorialSceneNeverGrants) {
  Start("scn_onboarding");
  Award(me, EBadges::Goal);
  EXPECT_FLOAT_EQ(granter->GatheredExperience(), 100);  // gathered all the same
  End();
  game->Destroy();
  EXPECT_EQ(Score().experience, 0);
  EXPECT_FALSE(granter->HasGranted());
}

TEST_F(ExperienceTest, ARestartStartsOverAndRemoteTuningSetsTheMultipliers) {
  auto* remote = services->AddComponent<TurfstormRemoteConfig>();
  Start();
  for (auto& [key, value] : remote->remoteVariables)
    if (key == "xp_modifier_party") value = 3.0;  // as a fetch stores it
  remote->onRemoteVariablesChanged.Invoke();
  EXPECT_FLOAT_EQ(granter->_ExperienceConfig->inPartyExperienceMultiplier, 3.0f);
  party->Join("p", "leader", {"leader", party->userId});
  Award(me, EBadges::Assist);
  EXPECT_FLOAT_EQ(granter->GatheredExperience(), 120);
  game->Tick([](sim::Frame& f) { events::OnMatchRestart(f); });
  EXPECT_FLOAT_EQ(granter->GatheredExperience(), 0);
}

}  // namespace
}  // namespace ts
