/*
 * Runs the unlocks against a live profile with its level and rank keepers and checks which gains
 * count as rewards. The fixture puts UserUnlocks with three emotes on a systems object, adds the
 * progression keepers there, steps a frame and then initialises the unlocks. The test lets a scene
 * entry bring in the account's experience, then raises level and rating directly, and compares the
 * fresh list along the way.
 */
#include "profile/profile_unlock_progress.h"

#include <gtest/gtest.h>

#include "profile/level_system.h"
#include "profile/progression_test_fixture.h"
#include "profile/rank_system.h"
#include "profile/user_unlocks.h"

namespace ts {
namespace {

EmoteConfig Emote(const char* name, EUnlockCondition condition, int32_t requirement) {
  EmoteConfig e;
  e.displayName = name;
  e.category = EUnlockableCategory::Emote;
  e.unlockCondition = condition;
  e.unlockRequirement = requirement;
  return e;
}

class UnlockWiringTest : public test::ProgressionTest {
 protected:
  UnlockWiringTest() {
    engine::Object* o = engine::Object::Create("Systems/GameSystems");
    unlocks = o->AddComponent<UserUnlocks>();
    unlocks->assetContainerEmotes = std::make_shared<AssetContainerEmotes>();
    unlocks->assetContainerEmotes->items = {Emote("Level2", EUnlockCondition::Level, 2),
                                            Emote("Level5", EUnlockCondition::Level, 5),
                                            Emote("Rank1000", EUnlockCondition::Rank, 1000)};
    unlocks->assetContainerCrowds = std::make_shared<AssetContainerCrowds>();
    unlocks->assetContainerCharacters = std::make_shared<AssetContainerCharacters>();
    unlocks->assetContainerTrails = std::make_shared<AssetContainerTrails>();
    unlocks->assetContainerBalls = std::make_shared<AssetContainerBalls>();
    // UserUnlocks must already be on the object, because AddProgressionSystems connects the
    // unlocks only when it finds that component.
    AddProgressionSystems(*o);
    engine_.Step(0.01f);
    unlocks->InitAllUnlocks();
  }
  std::vector<std::string> Fresh() const {
    std::vector<std::string> names;
    for (const Unlockable* u : unlocks->freshUnlocks) names.push_back(u->displayName);
    return names;
  }
  UserUnlocks* unlocks = nullptr;
};

TEST_F(UnlockWiringTest, GainsFromTheMergeAreAbsorbedAndGrantsInPlayAreRewards) {
  EXPECT_EQ(UserUnlocks::level(), 0);
  // The threshold is asked of LevelSystem, so the test does not depend on the numbers of the level
  // curve.
  const int32_t level2 = LevelSystem::Instance()->GetTotalExperienceToReachLevel(2);
  facade->account[{"turfstorm", "experience"}] = level2;
  Enter("scn_startup");
  EXPECT_EQ(UserUnlocks::level(), 2);
  EXPECT_TRUE(unlocks->freshUnlocks.empty()) << "the account's level is no reward";
  EXPECT_TRUE(unlocks->assetContainerEmotes->items[0].hasBeenShown);

  // Level2 was marked as shown by the merge, so the jump from 2 to 5 adds Level5 alone.
  LevelSystem::Instance()->SetExperience(LevelSystem::Instance()->GetTotalExperienceToReachLevel(5));
  EXPECT_EQ(Fresh(), std::vector<std::string>{"Level5"});
  RankSystem::Instance()->SetRating(1000);
  // The fresh list accumulates: Level5 is still there when Rank1000 joins it.
  EXPECT_EQ(Fresh(), (std::vector<std::string>{"Level5", "Rank1000"}));
  EXPECT_EQ(UserUnlocks::rank(), 1000);
}

}  // namespace
}  // namespace ts
