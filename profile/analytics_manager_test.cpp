/*
 * Drives an AnalyticsManager through scripted matches, pauses and quits, and checks the records
 * collected by a LocalAnalytics component and the counters in sessionData. Play builds a match,
 * then Finish ends it from inside the simulation or Leave ends it through the match client;
 * together they must still give one record per match. Other tests call the senders directly, step
 * the engine to add up time, or replace the manager to follow a stored session into the next run.
 */
#include "profile/analytics_manager.h"

#include <gtest/gtest.h>

#include "platform/engine/json_record.h"
#include "platform/engine/preferences.h"
#include "platform/engine/time.h"
#include "profile/progression_test_fixture.h"
#include "profile/user_unlocks.h"

namespace ts {
namespace {

int Count(const LocalAnalytics& a, const std::string& name) {
  int n = 0;
  // The comparison adds 1 for an equal name and 0 otherwise. Records pile up during a test, so
  // repeated checks compare with a count taken before.
  for (const Analytics::Event& e : a.recorded) n += e.name == name;
  return n;
}
const Analytics::Event* Last(const LocalAnalytics& a, const std::string& name) { return test::LastEvent(a, name); }
Analytics::ParameterValue Get(const Analytics::Event& e, const std::string& name) { return test::ParameterOf(e, name); }

// Slot 0 is the device's player.
class AnalyticsTest : public test::ProgressionTest {
 protected:
  AnalyticsTest() {
    services->AddComponent<UserUnlocks>();  // the character's name
    AddSystems();
    manager = AnalyticsManager::Instance();
    // Tests begin inside a room; those that need to be outside one clear client->room.inRoom
    // themselves.
    InPublicRoom();
  }
  // A match with the device's player on `team` (a spectator without a
  // character for -1), `humans` per team in all, the goals, and the clock.
  void Play(int32_t team, int32_t playerGoals, std::array<int32_t, 2> goals, int32_t seconds = 95) {
    // One bit per local player slot: 0b1 makes slot 0 local. The new game is built before the
    // assignment destroys the one from an earlier Play, so both exist for a moment.
    game = std::make_unique<test::ScriptedGame>(0b1);
    game->Tick([=](sim::Frame& f) {
      test::MakeGame(f);
      if (team >= 0) {
        const sim::EntityRef me = test::MakeCharacter(f, team, 0);
        // The player's own goals are set apart from the team scores below, so the two can differ,
        // as with 2 of the team's 3.
        f.Get<ts::Score>(me).scoreboardStats[static_cast<size_t>(EScoreboardStats::Goals)] = playerGoals;
      } else {
        f.Add<PlayerLink>(f.Create())->Player = 0;  // in the match, without a character
      }
      // Slot 3 joins the player's team, slots 1 and 2 the other, and -1 adds a bot to each. With
      // team 1 that puts slots 0 and 3 on team 1 and slots 1 and 2 on team 0; a spectator's -1
      // gives the same layout as team 0.
      test::MakeCharacter(f, team == 1 ? 1 : 0, 3);
      test::MakeCharacter(f, team == 1 ? 0 : 1, 1);
      test::MakeCharacter(f, team == 1 ? 0 : 1, 2);
      test::MakeCharacter(f, 0, -1);
      test::MakeCharacter(f, 1, -1);
      // Indexed by team number, not by side: {1, 3} is 3 for and 1 against for a player on team 1.
      f.GetSingleton<Goals>().scores = {goals[0], goals[1]};
      f.GetSingleton<Game>().gameTime = sim::FP::FromInt(seconds);
    });
  }
  void Finish() {
    game->Tick([](sim::Frame& f) { events::OnGameStateChanged(f, EGameState::MatchEnding, EGameState::MatchFinished); });
  }
  // The match client leaves the running game.
  void Leave(EEndReason reason) {
    // Set before LeaveRoom, since the game-ended report is made from a frame. The pointer is
    // borrowed from game, so it must not be used after the next Play replaces that game.
    client->runningFrame = &game->Session().Verified();
    client->LeaveRoom(true, false, reason);
  }

  AnalyticsManager* manager = nullptr;
  std::unique_ptr<test::ScriptedGame> game;
};

TEST_F(AnalyticsTest, AFinishedPublicMatchWonOnTeamOne) {
  Play(1, 2, {1, 3});
  Finish();
  const Analytics::Event* quit = Last(*analytics, "match_quit");
  ASSERT_NE(quit, nullptr);
  // Comparing whole vectors makes the order and number of the parameters part of the check. The
  // play time is the exit time less the entry time, 95 - 0.
  const std::vector<Analytics::Parameter> expected = {
      {"room_id", std::string("room-7")}, {"match_id", 12},          {"is_public", true},
      {"party_size", 1},                  {"entry_time", 0},         {"exit_time", 95},
      {"play_time", 95},                  {"goals_for_your_team", 3}, {"goals_for_other_team", 1},
      {"player_goals", 2},                {"bots_on_your_team", 1},  {"bots_on_other_team", 1},
      {"end_reason", std::string("game_end")},
      {"character", UserUnlocks::Instance()->assetContainerCharacters->At(0)->displayName},
  };
  EXPECT_EQ(quit->parameters, expected);
  EXPECT_EQ(manager->sessionData.matches_completed, 1);
  EXPECT_EQ(manager->sessionData.matches_won, 1);
  EXPECT_EQ(manager->sessionData.matches_lost, 0);

  Leave(EEndReason::quit);  // leaving the finished match sends no second record
  EXPECT_EQ(Count(*analytics, "match_quit"), 1);
}

TEST_F(AnalyticsTest, OneRecordPerMatchHoweverItEnds) {
  struct Case {
    const char* name;
    int32_t team;
    std::array<int32_t, 2> goals;
    int completed, incompleted, won, lost;
    bool quit;
  };
  // A win needs more goals than the other team, so 2-2 counts as lost just like 0-1. A spectator's
  // finished match is completed but neither won nor lost, and a quit is incompleted even when
  // leading 1-0.
  const Case cases[] = {
      {"quit while running", 0, {1, 0}, 0, 1, 0, 0, true},
      {"a spectator's finished match", -1, {1, 0}, 1, 0, 0, 0, false},
      {"a draw", 0, {2, 2}, 1, 0, 0, 1, false},
      {"a loss", 0, {0, 1}, 1, 0, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counters restart for each case, so the table holds absolute values; the records do not,
    // hence the count taken next.
    manager->sessionData = {};
    const int before = Count(*analytics, "match_quit");
    Play(c.team, 0, c.goals);
    if (c.quit) {
      Leave(EEndReason::quit);
      EXPECT_EQ(std::get<std::string>(Get(*Last(*analytics, "match_quit"), "end_reason")), "quit");
    }
    // Also runs after a quit: the match finishing later must neither send a second record nor
    // count as completed.
    Finish();
    EXPECT_EQ(Count(*analytics, "match_quit"), before + 1);
    EXPECT_EQ(manager->sessionData.matches_completed, c.completed);
    EXPECT_EQ(manager->sessionData.matches_incompleted, c.incompleted);
    EXPECT_EQ(manager->sessionData.matches_won, c.won);
    EXPECT_EQ(manager->sessionData.matches_lost, c.lost);
  }

  // A restart is a new match; a player not linked in the frame sends nothing.
  game->Tick([](sim::Frame& f) { events::OnMatchRestart(f); });
  EXPECT_FALSE(manager->MatchReported());
  // Slot 1 is the local one here, while the frame has a character for slot 0 alone.
  game = std::make_unique<test::ScriptedGame>(0b10);
  game->Tick([](sim::Frame& f) {
    test::MakeGame(f);
    test::MakeCharacter(f, 0, 0);
  });
  const int before = Count(*analytics, "match_quit");
  Finish();
  EXPECT_EQ(Count(*analytics, "match_quit"), before);
}

TEST_F(AnalyticsTest, MatchStatisticsFromTheBadgeCounts) {
  std::array<int32_t, 16> counts{};
  // The Lose count comes out as match_completed and the TapPass count as passes.
  counts[static_cast<size_t>(EBadges::Lose)] = 2;
  counts[static_cast<size_t>(EBadges::TapPass)] = 3;
  manager->SendEvent_Player_Match_Stats(true, counts);
  const Analytics::Event* stats = Last(*analytics, "player_match_stats");
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(std::get<int32_t>(Get(*stats, "match_completed")), 2);
  EXPECT_EQ(std::get<int32_t>(Get(*stats, "passes")), 3);
  EXPECT_EQ(std::get<std::string>(Get(*stats, "end_reason")), "");
  client->room.inRoom = false;
  manager->SendEvent_Player_Match_Stats(true, counts);
  // Still the one record from the first call; the call outside the room added none.
  EXPECT_EQ(Count(*analytics, "player_match_stats"), 1);
}

// Three steps of 0.2 at half speed add 0.1 each, 0.3 of session time. The two steps with a game
// make time_played 0.2, and the last of them is also the 0.1 of spectating, so spectating time is
// part of the played time.
TEST_F(AnalyticsTest, SessionTimeIsScaledTimeAndSpectatingIsTimeWithoutALocalPlayer) {
  engine::Time::SetTimeScale(0.5f);
  engine_.Step(0.2f);  // no game: session time only
  Play(0, 0, {0, 0});
  engine_.Step(0.2f);
  Play(-1, 0, {0, 0});
  // Play(-1) leaves a PlayerLink for slot 0, and a link counts as a local player even without a
  // character. It has to go for the next step to count as spectating.
  game->Tick([](sim::Frame& f) {
    for (auto [e, link] : f.Filter<PlayerLink>())
      if (link->Player == 0) f.Destroy(e);
  });
  engine_.Step(0.2f);
  // The scale is static state that outlives this test's objects, so it is put back before the
  // checks.
  engine::Time::SetTimeScale(1);
  EXPECT_NEAR(manager->sessionData.session_length, 0.3f + 0.01f, 1e-4f);
  EXPECT_NEAR(manager->sessionData.time_played, 0.2f, 1e-4f);
  EXPECT_NEAR(manager->sessionData.time_spent_spectating, 0.1f, 1e-4f);
}

TEST_F(AnalyticsTest, TheBackgroundSessionIsSentAtTheNextStart) {
  manager->sessionData.matches_won = 2;
  manager->sessionData.session_length = 61.5f;
  engine_.RaisePause(true);
  // The text follows the order in SessionData::Fields; renaming or moving a field there changes
  // what is stored.
  EXPECT_EQ(engine::Preferences::GetString(AnalyticsManager::kSessionKey),
            R"({"matches_completed":0,"matches_incompleted":0,"matches_won":2,"matches_lost":0,)"
            R"("time_played":0.0,"time_spent_spectating":0.0,"session_length":61.5})");
  engine_.RaisePause(false);
  EXPECT_FALSE(engine::Preferences::HasKey(AnalyticsManager::kSessionKey));
  // Losing focus stores the session as a pause does. Nothing brings the application back before
  // the manager goes, so the stored copy stays.
  engine_.RaiseFocus(false);  // and killed in the background
  engine::Destroy(manager);
  // Stepped before the new manager is added, because a second instance beside a live one removes
  // itself.
  engine_.Step(0.01f);

  AnalyticsManager* next = services->AddComponent<AnalyticsManager>();
  const Analytics::Event* end = Last(*analytics, "session_end");
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(std::get<int32_t>(Get(*end, "matches_won")), 2);
  // The fraction is cut off: 61.5 seconds are sent as 61.
  EXPECT_EQ(std::get<int32_t>(Get(*end, "session_length")), 61);
  EXPECT_FALSE(engine::Preferences::HasKey(AnalyticsManager::kSessionKey));
  // The stored session is sent, not resumed, so the new manager counts from zero.
  EXPECT_EQ(next->sessionData.matches_won, 0);
}

TEST_F(AnalyticsTest, AQuitWithThePipelineDownKeepsTheSessionForTheNextStart) {
  analytics->SetServicesUp(false);
  manager->sessionData.matches_lost = 4;
  // Taken before the quit, to show that the stored text is the session exactly as it stood.
  const std::string atQuit = engine::ToJson(manager->sessionData);
  engine_.RaiseQuit();
  EXPECT_EQ(engine::Preferences::GetString(AnalyticsManager::kSessionKey), atQuit);
  engine::Destroy(manager);
  engine::Destroy(analytics);
  engine_.Step(0.01f);

  auto* pipeline = services->AddComponent<LocalAnalytics>();  // the next run's
  services->AddComponent<AnalyticsManager>();
  // The key is gone before the services come up. From here the record depends on the pipeline,
  // which must show it exactly once afterwards.
  EXPECT_FALSE(engine::Preferences::HasKey(AnalyticsManager::kSessionKey));
  pipeline->SetServicesUp(true);
  ASSERT_EQ(Count(*pipeline, "session_end"), 1);
  EXPECT_EQ(std::get<int32_t>(Get(*Last(*pipeline, "session_end"), "matches_lost")), 4);

  engine_.RaiseQuit();  // up: sent, and nothing kept
  EXPECT_EQ(Count(*pipeline, "session_end"), 2);
  EXPECT_FALSE(engine::Preferences::HasKey(AnalyticsManager::kSessionKey));
}

TEST_F(AnalyticsTest, PartyNotices) {
  party->InviteSent("friend");
  const Analytics::Event* invite = Last(*analytics, "invite_to_party");
  ASSERT_NE(invite, nullptr);
  EXPECT_EQ(invite->parameters, (std::vector<Analytics::Parameter>{{"from_menu", false}, {"users_in_party", 1}}));
  // Joining a party as its own leader is not reported as a join.
  party->Join("mine", party->userId, {party->userId});  // as its leader
  EXPECT_EQ(Count(*analytics, "join_a_party"), 0);
  // from_menu follows the room: the invite above, sent inside one, gave false, and the join below
  // gives true.
  client->room.inRoom = false;
  party->Join("theirs", "leader", {"leader", party->userId});
  ASSERT_EQ(Count(*analytics, "join_a_party"), 1);
  EXPECT_EQ(Last(*analytics, "join_a_party")->parameters, (std::vector<Analytics::Parameter>{{"from_menu", true}}));
  manager->SendEvent_AddFriend(EAddFriendSource::PrivateMatchLobby);
  EXPECT_EQ(std::get<std::string>(Get(*Last(*analytics, "add_friend"), "source")), "PrivateMatchLobby");
}

}  // namespace
}  // namespace ts
