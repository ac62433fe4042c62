/*
 * Drives UserUnlocks with small hand-built containers and a progress object whose values the tests
 * set directly. A test usually sets a level, calls InitAllUnlocks for the baseline, raises an
 * event and then looks at freshUnlocks or claims rewards. Setting a value notifies nobody; the
 * listeners run when the event is invoked.
 */
#include "profile/user_unlocks.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/engine/test_support.h"

namespace ts {
namespace {

// The profile side as S4b will wire it: values read live, events raised by hand.
struct FixtureProgress : UnlockProgress {
  int32_t level = 1;
  int32_t rating = 0;
  bool registered = false;
  int32_t Level() const override { return level; }
  int32_t Rating() const override { return rating; }
  bool IsRegistered() const override { return registered; }
};

// Builds an emote with just the fields the rules and name comparisons need; the requirement stays
// 0 for conditions that take no number.
EmoteConfig Emote(const char* name, EUnlockCondition condition, int32_t requirement = 0) {
  EmoteConfig e;
  e.displayName = name;
  e.category = EUnlockableCategory::Emote;
  e.unlockCondition = condition;
  e.unlockRequirement = requirement;
  return e;
}

class UnlocksTest : public engine::testing::EngineTest {
 protected:
  // Fills the containers by hand so the indexes are known: emotes 0 to 8 in the order below, two
  // characters, and no crowds, trails or balls.
  UnlocksTest() {
    unlocks->assetContainerEmotes = std::make_shared<AssetContainerEmotes>();
    unlocks->assetContainerEmotes->items = {
        Emote("Always", EUnlockCondition::Always),         Emote("Registered", EUnlockCondition::QuillfernPlusRegistered),
        Emote("Level2", EUnlockCondition::Level, 2),       Emote("Level5", EUnlockCondition::Level, 5),
        Emote("Level10", EUnlockCondition::Level, 10),     Emote("Level11", EUnlockCondition::Level, 11),
        Emote("Rank1000", EUnlockCondition::Rank, 1000),   Emote("Never", EUnlockCondition::Never),
        Emote("Unlisted", static_cast<EUnlockCondition>(2)),
    };
    unlocks->assetContainerCharacters = std::make_shared<AssetContainerCharacters>();
    unlocks->assetContainerCharacters->items.resize(2);
    // Character 1 shares the level 5 requirement with emote 3, so one grant unlocks items in two
    // containers. It has no display name and shows up as "" in the expected lists.
    unlocks->assetContainerCharacters->items[1].unlockCondition = EUnlockCondition::Level;
    unlocks->assetContainerCharacters->items[1].unlockRequirement = 5;
    unlocks->assetContainerCrowds = std::make_shared<AssetContainerCrowds>();
    unlocks->assetContainerTrails = std::make_shared<AssetContainerTrails>();
    unlocks->assetContainerBalls = std::make_shared<AssetContainerBalls>();
    unlocks->SetProgress(progress);
  }

  Unlockable& Item(int index) { return unlocks->assetContainerEmotes->items[static_cast<size_t>(index)]; }
  // The value is set before the event because the listener reads the level while the event runs.
  void GrantLevel(int32_t level) {
    progress->level = level;
    progress->onLevelChanged.Invoke();
  }
  std::vector<std::string> Names(const std::vector<Unlockable*>& items) {
    std::vector<std::string> names;
    for (const Unlockable* u : items) names.push_back(u->displayName);
    return names;
  }

  // Declared before unlocks and initialised with it before the constructor body, which passes it
  // to SetProgress.
  std::shared_ptr<FixtureProgress> progress = std::make_shared<FixtureProgress>();
  UserUnlocks* unlocks = engine::Object::Create("Unlocks")->AddComponent<UserUnlocks>();
};

TEST_F(UnlocksTest, TheRules) {
  // Level 4 and rating 999 sit one below the thresholds 5 and 1000, so emotes 3 and 6 must still
  // be locked while emote 2, which needs level 2, is open.
  progress->level = 4;
  progress->rating = 999;
  struct Case {
    int index;
    bool unlocked;
  };
  for (Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{3, false}, Case{6, false}, Case{7, false},
                 Case{8, false}})
    EXPECT_EQ(UserUnlocks::CheckEmoteUnlocked(c.index), c.unlocked) << c.index;
  progress->registered = true;
  progress->rating = 1000;
  EXPECT_TRUE(UserUnlocks::CheckEmoteUnlocked(1));
  EXPECT_TRUE(UserUnlocks::CheckUnlocked(EUnlockableCategory::Emote, 6));  // rating points, not the rank index
  EXPECT_FALSE(UserUnlocks::CheckUnlocked(EUnlockableCategory::Character, 1));
  EXPECT_FALSE(UserUnlocks::CheckUnlocked(static_cast<EUnlockableCategory>(7), 0));
  // An unlisted category gives false here, although an empty container would give true.
  EXPECT_FALSE(UserUnlocks::CheckAllDiscovered(static_cast<EUnlockableCategory>(7)));
  EXPECT_EQ(UserUnlocks::level(), 4);
  EXPECT_EQ(UserUnlocks::rank(), 1000);
}

TEST_F(UnlocksTest, AnIndexOutsideTheContainerIsLockedWithOneWarning) {
  // The two nearest indexes outside the nine emotes, whose valid range is 0 to 8.
  for (int index : {-1, 9}) {
    engine::LogCapture log;
    EXPECT_FALSE(UserUnlocks::CheckEmoteUnlocked(index));
    EXPECT_EQ(log.Count("[UserUnlocks] CheckEmoteUnlocked: index " + std::to_string(index)), 1);
  }
  EXPECT_FALSE(UserUnlocks::CheckBallUnlocked(0));
  EXPECT_FALSE(UserUnlocks::CheckUnlocked(EUnlockableCategory::Trail, 0));
}

TEST_F(UnlocksTest, AGrantMakesAFreshRewardOnce) {
  // At level 4 the baseline marks Level2 as shown but leaves Level5 and character 1 locked, ready
  // for the grant.
  progress->level = 4;
  unlocks->InitAllUnlocks();
  EXPECT_TRUE(Item(0).hasBeenShown);
  EXPECT_TRUE(Item(0).hasBeenDiscovered);
  EXPECT_TRUE(UserUnlocks::CheckAllUnlocksDiscovered());

  GrantLevel(5);
  EXPECT_EQ(Names(unlocks->freshUnlocks), (std::vector<std::string>{"Level5", ""}));
  EXPECT_FALSE(UserUnlocks::CheckAllEmotesDiscovered());
  EXPECT_FALSE(UserUnlocks::CheckAllUnlocksDiscovered());

  // Asking for another condition returns a list that is present but empty and leaves both level
  // items fresh.
  auto rank_rewards = unlocks->GetPendingRewardsForCondition(EUnlockCondition::Rank);
  ASSERT_TRUE(rank_rewards.has_value());
  EXPECT_TRUE(rank_rewards->empty());
  EXPECT_EQ(unlocks->freshUnlocks.size(), 2u);

  auto rewards = unlocks->GetPendingRewardsForCondition(EUnlockCondition::Level);
  ASSERT_TRUE(rewards.has_value());
  EXPECT_EQ(Names(*rewards), (std::vector<std::string>{"", "Level5"}));  // last fresh first: character, emote
  EXPECT_TRUE(Item(3).hasBeenShown);
  // The previous claim emptied freshUnlocks, so there is no list at all.
  EXPECT_FALSE(unlocks->GetPendingRewardsForCondition(EUnlockCondition::Level).has_value());

  GrantLevel(6);  // nothing new
  EXPECT_TRUE(unlocks->freshUnlocks.empty());
  // Claiming a reward sets hasBeenShown but not hasBeenDiscovered, so the test sets the second
  // flag itself on both items.
  Item(3).hasBeenDiscovered = true;
  unlocks->assetContainerCharacters->items[1].hasBeenDiscovered = true;
  EXPECT_TRUE(UserUnlocks::CheckAllUnlocksDiscovered());
}

TEST_F(UnlocksTest, NeverAndUnlistedConditionsAreNeverFresh) {
  // Level 1 keeps Level2 locked at the baseline, so all four level emotes can become fresh later.
  progress->level = 1;
  unlocks->InitAllUnlocks();
  // Registration and rating change silently; the level event below re-checks every item against
  // all three values.
  progress->registered = true;
  progress->rating = 100000;
  GrantLevel(100);
  for (const Unlockable* u : unlocks->freshUnlocks) {
    EXPECT_NE(u->displayName, "Never");
    EXPECT_NE(u->displayName, "Unlisted");
  }
  EXPECT_EQ(unlocks->freshUnlocks.size(), 7u);  // Registered, four Level, Rank1000, the character
}

TEST_F(UnlocksTest, AProfileChangeThatRaisesTheValuesMakesNoRewards) {
  // Both event orders must end the same. Level first makes Level5, Level10 and character 1 fresh,
  // then the profile event removes them; profile first marks them shown, so the level event finds
  // nothing.
  for (bool level_event_first : {true, false}) {
    progress->level = 2;
    // In the second pass this clears the flags left at level 11 by the first, since the level is
    // back to 2.
    unlocks->InitAllUnlocks();
    progress->level = 10;  // the account merge
    if (level_event_first) progress->onLevelChanged.Invoke();
    progress->onProfileChanged.Invoke();
    if (!level_event_first) progress->onLevelChanged.Invoke();
    EXPECT_FALSE(unlocks->GetPendingRewardsForCondition(EUnlockCondition::Level).has_value()) << level_event_first;
    EXPECT_TRUE(Item(4).hasBeenDiscovered);

    // A real grant after the merge still gives a reward, and just for the item that level 11 adds.
    GrantLevel(11);
    auto rewards = unlocks->GetPendingRewardsForCondition(EUnlockCondition::Level);
    ASSERT_TRUE(rewards.has_value());
    EXPECT_EQ(Names(*rewards), (std::vector<std::string>{"Level11"}));
  }
}

TEST_F(UnlocksTest, InitBeforeTheLevelKeepersFirstFrameMarksNoLevelItemFresh) {
  // The profile already holds level 10; the level keeper announces it on its
  // first frame, after the start-up splash ran InitAllUnlocks.
  progress->level = 10;
  unlocks->InitAllUnlocks();
  progress->onLevelChanged.Invoke();
  EXPECT_TRUE(unlocks->freshUnlocks.empty());
  EXPECT_FALSE(unlocks->GetPendingRewardsForCondition(EUnlockCondition::Level).has_value());
}

TEST_F(UnlocksTest, KeptAcrossSceneLoadsAndEmptyOnceDestroyed) {
  engine::SceneManager::SetBuildList({{"scn_startup", 1, [] {}}, {"scn_mainmenu", 2, [] {}}});
  engine::SceneManager::LoadScene("scn_startup");
  engine_.Step(1.0f / 60);
  engine::SceneManager::LoadScene("scn_mainmenu");
  engine_.Step(1.0f / 60);
  EXPECT_EQ(UserUnlocks::Instance(), unlocks);
  engine::Destroy(&unlocks->object());
  engine_.Step(1.0f / 60);
  EXPECT_EQ(UserUnlocks::Instance(), nullptr);
  // Emote 0 was open to everyone, but without an instance the check returns false before it looks
  // at an item.
  EXPECT_FALSE(UserUnlocks::CheckEmoteUnlocked(0));
  // The test still owns progress, so its event can fire after the component is gone; a listener
  // left behind would use a destroyed object.
  progress->onLevelChanged.Invoke();  // no longer subscribed
}

}  // namespace
}  // namespace ts
