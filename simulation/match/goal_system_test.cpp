/*
 * Checks how a goal is recognised, credited and counted, by running scripted matches and reading
 * their log of events and signals. The trigger signal is raised by hand in one test, a helper
 * scores in another, and the last moves the ball and leaves the contact to physics. Changes are
 * made inside a tick's closure, and the expectations read the log and the frame once that tick is
 * done.
 */
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/transform.h"
#include "simulation/match/game_system.h"
#include "simulation/match/goal_system.h"
#include "simulation/match/match_flow_test_fixture.h"
#include "simulation/match/team_system.h"

namespace ts {
namespace {

using test::EntityName;
using test::ScriptedMatch;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

bool Running(const sim::Frame& f) {
  return GameSystem::GetGameState(f) == EGameState::RoundRunning;
}

TEST(GoalsTest, OnlyABallInPlayCountsAndOnlyWhileGoalsCount) {
  struct Case {
    const char* what;
    EGameState state;
    EBallState ballState;
    bool ballEnters;  // otherwise a character enters
    bool intoGoal;    // otherwise into a goal area
    bool counts;
  };
  // The refused rows cover both conditions of OnTriggerEnter2D, what touched what and the state of
  // the game; the last two show that regular play and overtime both count.
  const Case cases[] = {
      {"inactive ball", EGameState::RoundRunning, EBallState::Inactive, true, true, false},
      {"a character", EGameState::RoundRunning, EBallState::Idle, false, true, false},
      {"a goal area", EGameState::RoundRunning, EBallState::Idle, true, false, false},
      {"warm-up", EGameState::MatchWarmup, EBallState::Idle, true, true, false},
      {"round starting", EGameState::RoundStarting, EBallState::Idle, true, true, false},
      {"round ending", EGameState::RoundEnding, EBallState::Kick, true, true, false},
      {"round finished", EGameState::RoundFinished, EBallState::Idle, true, true, false},
      {"round running", EGameState::RoundRunning, EBallState::Kick, true, true, true},
      {"overtime round", EGameState::RoundOvertime, EBallState::Idle, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedMatch m;
    sim::EntityRef goal, ball;
    m.Tick([&](sim::Frame& f) {
      // Written straight into the singleton, so a row need not play up to its state; the trigger
      // is raised in the same tick.
      f.GetSingleton<Game>().state = c.state;
      ball = test::TheBall(f);
      f.Get<Ball>(ball).CurrentState = c.ballState;
      goal = test::GoalFor(f, 0);
      sim::EntityRef trigger = goal;
      // Any collider with a team link but no Goal serves as the goal area; the loop keeps the last
      // one found.
      if (!c.intoGoal)
        for (auto [e, link, collider] : f.Filter<TeamLink, sim::PhysicsCollider2D>())
          if (!f.Has<Goal>(e)) trigger = e;
      const sim::EntityRef other = c.ballEnters ? ball : test::Characters(f)[0];
      sim::Raise(f, &sim::ISignalOnTriggerEnter2D::OnTriggerEnter2D, sim::TriggerInfo2D{trigger, other});
    });
    const std::vector<std::string> heard = m.Heard(m.CurrentTick());
    if (!c.counts) {
      EXPECT_THAT(heard, IsEmpty());
      // Besides staying silent, a refused touch must leave the ball as it was.
      EXPECT_EQ(m.Frame().Get<Ball>(ball).CurrentState, c.ballState);
      continue;
    }
    // Nobody has held the ball in this fresh match, so the scorer is logged as none.
    const std::string args = "(" + EntityName(goal) + ", " + EntityName(ball) + ", none)";
    // Guards the begin() + 4 below; whatever else the tick logs after these four is not compared.
    ASSERT_GE(heard.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(heard.begin(), heard.begin() + 4),
                ElementsAre("event EventOnGoal" + args, "signal OnGoal" + args, "event EventOnGoalsChanged(0, 1)",
                            "signal OnGoalsChanged(0, 1)"));
  }
}

TEST(GoalsTest, AnOwnGoalCountsForTheGoalsScoringTeamAndNamesItsScorer) {
  ScriptedMatch m;
  m.TickUntil(Running);
  sim::EntityRef goal, ball, scorer;
  m.Tick([&](sim::Frame& f) {
    ball = test::TheBall(f);
    // A player of team 0 puts the ball into the goal that counts for team 1, so the score has to
    // follow the goal and not the scorer's team.
    scorer = TeamSystem::GetTeamManager(f).teams[0].entities[1];
    f.Get<Ball>(ball).lastPlayerHeld = scorer;
    goal = test::GoalFor(f, 1);  // red's own goal
    test::ScoreInto(f, 1);
  });
  const std::string args = "(" + EntityName(goal) + ", " + EntityName(ball) + ", " + EntityName(scorer) + ")";
  const std::vector<std::string> heard = m.Heard(m.CurrentTick());
  ASSERT_GE(heard.size(), 4u);
  EXPECT_THAT(std::vector<std::string>(heard.begin(), heard.begin() + 4),
              ElementsAre("event EventOnGoal" + args, "signal OnGoal" + args, "event EventOnGoalsChanged(1, 1)",
                          "signal OnGoalsChanged(1, 1)"));
  // The first four entries alone would not reveal a second count later in the tick.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "signal OnGoalsChanged(1, 1)"), 1);
  const sim::Frame& f = m.Frame();
  EXPECT_EQ(GoalSystem::GetGoals(f, 0), 0);
  EXPECT_EQ(GoalSystem::GetGoals(f, 1), 1);
  EXPECT_EQ(GoalSystem::GetGoalDifference(f), 1);
  EXPECT_FALSE(GoalSystem::AreGoalsTied(f));
}

// The physics system finds the ball in the goal's trigger at the next tick.
TEST(GoalsTest, ABallDrivenIntoEitherGoalOfThePitchScoresForThatGoalsTeam) {
  for (int32_t team = 0; team < 2; ++team) {
    SCOPED_TRACE(team);
    ScriptedMatch m;
    m.TickUntil(Running);
    sim::EntityRef goal;
    m.Tick([&](sim::Frame& f) {
      goal = test::GoalFor(f, team);
      f.Get<sim::Transform2D>(test::TheBall(f)).position = f.Get<sim::Transform2D>(goal).position;
    });
    m.Tick();
    const auto goals = m.Events("EventOnGoal(");
    // Guards goals[0] and shows that one entry into the trigger gives one goal.
    ASSERT_EQ(goals.size(), 1u);
    EXPECT_EQ(goals[0].first, m.CurrentTick());
    // rfind from position 0 is a prefix test: only the goal's name matters here, not the ball and
    // scorer after it.
    EXPECT_EQ(goals[0].second.rfind("EventOnGoal(" + EntityName(goal) + ",", 0), 0u) << goals[0].second;
    const sim::Frame& f = m.Frame();
    EXPECT_EQ(GoalSystem::GetGoals(f, team), 1);
    EXPECT_EQ(GoalSystem::GetGoals(f, 1 - team), 0);
  }
}

}  // namespace
}  // namespace ts
