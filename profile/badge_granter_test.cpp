/*
 * Plays scripted matches with a BadgeGranter in the scene and checks the totals, the match's
 * counts, the statistics record and the saved profile. Start enters a scene and builds a game with
 * a local player, another device's player and a bot, and Award gives them badges. End finishes the
 * match while game->Destroy ends the game, so the tests can tell a grant at the match end from one
 * made at the game end.
 */
#include "profile/badge_granter.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "profile/badge_count_system.h"
#include "profile/progression_test_fixture.h"

namespace ts {
namespace {

using test::LastEvent;

int32_t Parameter(const Analytics::Event& e, const std::string& name) {
  // For whole-number parameters; std::get throws when the value holds another type.
  return std::get<int32_t>(test::ParameterOf(e, name));
}

// Slot 0 is the device's player; slot 1 another device's.
class BadgesTest : public test::ProgressionTest {
 protected:
  BadgesTest() {
    AddSystems();
    LoadContent();
    InPublicRoom();
  }
  void Start(const char* scene = "scn_field_basic") {
    // The scene comes first because the granter is looked up in it, and the listener is added
    // before the game exists so that no grant is missed.
    EnterMatchScene(scene);
    granter = engine::FindObjectOfType<BadgeGranter>();
    granter->onGrantedBadges.Add([this](const BadgeGranter::Counts& c) { granted.push_back(c); });
    game = std::make_unique<test::ScriptedGame>(0b1, &setup);
    game->Tick([this](sim::Frame& f) {
      test::MakeGame(f);
      me = test::MakeCharacter(f, 0, 0);
      other = test::MakeCharacter(f, 1, 1);
      bot = test::MakeCharacter(f, 1, -1);
    });
  }
  void Award(sim::EntityRef e, EBadges badge) { game->Award(e, badge); }
  void End() { game->EndMatch(); }
  int32_t Total(EBadges b) { return BadgeCountSystem::Instance()->GetBadgeCount(b); }

  BadgeGranter* granter = nullptr;
  std::unique_ptr<test::ScriptedGame> game;
  std::vector<BadgeGranter::Counts> granted;
  sim::EntityRef me, other, bot;
};

TEST_F(BadgesTest, TheDevicesBadgesGoToTheTotalsOnceWithTheirStatisticsAndCustomValues) {
  Score().badgesEarned[static_cast<size_t>(EBadges::Goal)] = 5;
  Start();
  int changes = 0;
  BadgeCountSystem::Instance()->onBadgeCountChanged.Add([&](EBadges, int32_t, int32_t) { ++changes; });
  Award(me, EBadges::Goal);
  Award(me, EBadges::Goal);
  Award(me, EBadges::Assist);
  Award(other, EBadges::Goal);  // another human's: heard here, not this device's
  Award(bot, EBadges::Save);
  engine::LogCapture log;
  End();
  // The 5 already in the profile plus the 2 earned here; the other player's goal is not in it.
  EXPECT_EQ(Total(EBadges::Goal), 7);
  EXPECT_EQ(Total(EBadges::Assist), 1);
  EXPECT_EQ(Total(EBadges::Save), 0);
  // One change per badge, including the fourteen that were not earned.
  EXPECT_EQ(changes, 16);
  ASSERT_EQ(granted.size(), 1u);
  EXPECT_EQ(granted[0][static_cast<size_t>(EBadges::Goal)], 2);
  EXPECT_EQ(granter->BadgesEarnedInMatch(), BadgeGranter::Counts{});
  EXPECT_EQ(log.Count("Badge granted: "), 16);
  EXPECT_TRUE(log.Contains("Badge granted: Goal 7"));
  // The custom values appear in the preferences under the badge's name, unearned ones as "0".
  EXPECT_EQ(engine::Preferences::GetString("Goal"), "7");
  EXPECT_EQ(engine::Preferences::GetString("HatTrick"), "0");

  const Analytics::Event* stats = LastEvent(*analytics, "player_match_stats");
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(Parameter(*stats, "goals"), 2);
  EXPECT_EQ(Parameter(*stats, "assists"), 1);
  EXPECT_EQ(Parameter(*stats, "match_id"), 12);
  EXPECT_EQ(Parameter(*stats, "total_xp"), 2 * 100 + 50);  // the authored experience, without bonuses

  // A badge after the grant, and the game's end after the match's end, must not grant a second
  // time.
  Award(me, EBadges::Goal);
  game->Destroy();
  EXPECT_EQ(Total(EBadges::Goal), 7);
  EXPECT_EQ(granted.size(), 1u);
  engine_.Step(0.01f);
  // Counted after a frame step: sixteen changed totals still make one write of the profile.
  EXPECT_EQ(spy.Writes(UserProfile::kSaveKey), 1);
  // The array is in EBadges order, so Assist's 1 stands before Goal's 7.
  EXPECT_NE(Stored().find("\"badgesEarned\":[1,7,"), std::string::npos) << Stored();
}

TEST_F(BadgesTest, TheTutorialCountsButNeverGrantsAndAResyncOrRestartDropsTheCounts) {
  Start("scn_onboarding");
  Award(me, EBadges::Goal);
  EXPECT_EQ(granter->BadgesEarnedInMatch()[static_cast<size_t>(EBadges::Goal)], 1);
  End();
  // The count survives the match end because it is a grant that empties it, and this scene does
  // not grant.
  EXPECT_EQ(granter->BadgesEarnedInMatch()[static_cast<size_t>(EBadges::Goal)], 1);
  game->Destroy();
  EXPECT_EQ(Total(EBadges::Goal), 0);
  EXPECT_TRUE(granted.empty());

  game = std::make_unique<test::ScriptedGame>(0b1, &setup);  // the tutorial again
  game->Tick();
  EXPECT_EQ(granter->BadgesEarnedInMatch(), BadgeGranter::Counts{}) << "dropped at the next game start";
  game->Destroy();
  EXPECT_EQ(Total(EBadges::Goal), 0);

  Start();
  // A copy from before the goal, so resyncing to it goes back to a point where the badge was not
  // yet earned.
  const sim::Frame snapshot(game->Session().Verified());
  Award(me, EBadges::Goal);
  ASSERT_TRUE(game->Session().Resync(snapshot));
  EXPECT_EQ(granter->BadgesEarnedInMatch(), BadgeGranter::Counts{});
  // Earned before the restart and therefore dropped; the Dodge after it belongs to the new match
  // and is granted.
  Award(me, EBadges::Stomp);
  game->Tick([](sim::Frame& f) { events::OnMatchRestart(f); });
  Award(me, EBadges::Dodge);
  End();
  EXPECT_EQ(Total(EBadges::Goal), 0);
  EXPECT_EQ(Total(EBadges::Stomp), 0);
  EXPECT_EQ(Total(EBadges::Dodge), 1);
}

TEST_F(BadgesTest, WithoutTheTotalsKeeperNothingIsGrantedAndTheGameEndTriesAgain) {
  Start();
  engine::Destroy(systems->GetComponent<BadgeCountSystem>());
  engine_.Step(0.01f);
  Award(me, EBadges::Goal);
  End();
  EXPECT_FALSE(granter->HasGranted());
  EXPECT_EQ(LastEvent(*analytics, "player_match_stats"), nullptr);
  // The totals are back before the game ends. The failed grant kept its count, so the second
  // attempt still finds the one goal.
  systems->AddComponent<BadgeCountSystem>();
  game->Destroy();
  EXPECT_TRUE(granter->HasGranted());
  EXPECT_EQ(Total(EBadges::Goal), 1);
}

TEST_F(BadgesTest, QuittingMidMatchGrantsEverythingInOneSaveBeforeTheQuitCompletes) {
  Start();
  game->Tick([this](sim::Frame& f) { events::OnPlayerLinkedToCharacter(f, me, 0); });
  Award(me, EBadges::Goal);
  Award(me, EBadges::Stomp);
  engine_.RaiseQuit();
  // Checked with no frame step after the quit, so the write must have happened while the quit was
  // being handled.
  EXPECT_EQ(spy.Writes(UserProfile::kSaveKey), 1);
  // Goal is at index 1 and Stomp at index 11.
  EXPECT_NE(Stored().find("\"badgesEarned\":[0,1,0,0,0,0,0,0,0,0,0,1,"), std::string::npos) << Stored();
  EXPECT_NE(Stored().find("\"experience\":125"), std::string::npos) << Stored();  // 100 + 25
  // The game's end and another frame come after the quit and must not write the profile again.
  game->Destroy();
  engine_.Step(0.01f);
  EXPECT_EQ(spy.Writes(UserProfile::kSaveKey), 1);
}

}  // namespace
}  // namespace ts
