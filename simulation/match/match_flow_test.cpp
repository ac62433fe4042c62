/*
 * Runs matches tick by tick and pins the exact ticks at which the state changes, the clock is
 * announced and a restart comes. Each test builds a ScriptedMatch, some with changed options,
 * advances it and then reads back the state, the events of the run or one tick's mixed log of
 * signals and events. A command is sent before the Tick that handles it, while scores and the end
 * of a match are forced from a script inside a tick. The literal tick numbers depend on the tick
 * length and the authored durations, so changing either moves them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "simulation/ball/ball_system.h"
#include "simulation/match/game_system.h"
#include "simulation/match/goal_system.h"
#include "simulation/match/match_flow_test_fixture.h"
#include "simulation/match/score_system.h"
#include "simulation/training/training_system.h"
#include "simulation/training/waypoint_system.h"

namespace ts {
namespace {

using test::ScriptedMatch;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::Pair;

using State = EGameState;

// The first tick at which `seconds` of play have run, when the clock starts
// with RoundStarting on tick `start`.
int32_t TickOfSecond(int32_t start, int64_t seconds) {
  // A second is 65536 units and a tick adds 1092, so 60 ticks make 65520 and fall just short; the
  // 61st completes the second: (65536 + 1091) / 1092 = 61.
  const int64_t ticks = (seconds * 65536 + 1091) / 1092;  // rounded up
  // The start tick itself is the first one counted, hence the -1: from tick 1203 the first second
  // is over on 1203 - 1 + 61 = 1263.
  return start - 1 + static_cast<int32_t>(ticks);
}

int32_t Restarts(const ScriptedMatch& m) { return static_cast<int32_t>(m.Events("EventOnMatchRestart").size()); }

// The 15 s warm-up takes 901 ticks from tick 1 and ends on 902; the two 5 s phases take 301 ticks
// each and end on 1203 and 1504. ElementsAre wants the full list, so running on to 1600 also shows
// that no other change follows at once.
TEST(MatchFlowTest, TheDefaultTimelineStartsPlayAfterTwentyFiveSeconds) {
  ScriptedMatch m;
  m.TickTo(1600);
  EXPECT_THAT(m.StateChanges(), ElementsAre(Pair(0, State::MatchWarmup), Pair(902, State::MatchStarting),
                                            Pair(1203, State::RoundStarting), Pair(1504, State::RoundRunning)));
  EXPECT_EQ(m.Heard(0).back(), "event EventOnGameInitialized");
  // Handlers of the signal still read the old state; the event follows the signal.
  // The ball's look is drawn as the match starts.
  EXPECT_THAT(m.Heard(902), ElementsAre("signal OnGameStateChanged(MatchWarmup, MatchStarting) in MatchWarmup",
                                        "event EventOnBallModelIndexChanged",
                                        "event EventOnGameStateChanged(MatchWarmup, MatchStarting)"));
  // The kick-off ball goes to ball point 0 and comes into play.
  const sim::EntityRef ball = BallSystem::GetBallManager(m.Frame()).ballEntity;
  EXPECT_EQ(m.Frame().Get<Ball>(ball).CurrentState, EBallState::Idle);
}

TEST(MatchFlowTest, ATutorialMatchEnablesItsSystemsAndKeepsTheBallOutOfPlay) {
  test::MatchOptions options;
  options.tutorial = true;
  ScriptedMatch m(options);
  m.TickTo(1504);
  const sim::Frame& f = m.Frame();
  EXPECT_TRUE(sim::IsSystemEnabled(f, *m.Session().Systems().Find<TrainingSystem>()));
  EXPECT_TRUE(sim::IsSystemEnabled(f, *m.Session().Systems().Find<WaypointSystem>()));
  EXPECT_TRUE(f.SingletonExists<Training>());
  EXPECT_TRUE(f.SingletonExists<WaypointManager>());
  EXPECT_EQ(GameSystem::GetGameState(f), State::RoundRunning);
  EXPECT_EQ(f.Get<Ball>(BallSystem::GetBallManager(f).ballEntity).CurrentState, EBallState::Inactive);

  // The control: without a training mode in the settings, the system stays disabled and its
  // singleton is not made.
  ScriptedMatch ordinary;
  ordinary.Tick();
  EXPECT_FALSE(sim::IsSystemEnabled(ordinary.Frame(), *ordinary.Session().Systems().Find<TrainingSystem>()));
  EXPECT_FALSE(ordinary.Frame().SingletonExists<Training>());
}

// The clock starts with RoundStarting on tick 1203, not with play on 1504. The time left runs on
// below zero: second 300 reads 0 and is already Overtime, second 302 reads -2. Comparing whole
// lists also catches a doubled or missing announcement.
TEST(MatchFlowTest, TheClockCountsDownOncePerSecondIntoOvertime) {
  ScriptedMatch m;
  const int32_t overtimeEnd = TickOfSecond(1203, 302);
  m.TickTo(overtimeEnd);
  std::vector<std::pair<int32_t, std::string>> expected = {{0, "EventOnMatchTimerLeft(300, Running)"}};
  for (int64_t s = 1; s <= 302; ++s)
    expected.emplace_back(TickOfSecond(1203, s), "EventOnMatchTimerLeft(" + std::to_string(300 - s) + ", " +
                                                     (s < 300 ? "Running" : "Overtime") + ")");
  EXPECT_EQ(m.Events("EventOnMatchTimerLeft"), expected);
  // Entry 0 is the set-up's event, so the index equals the second. The literals check TickOfSecond
  // itself, which built the list.
  EXPECT_EQ(expected[1].first, 1263);
  // With no goals, time runs out on tick 19207.
  EXPECT_EQ(expected[300].first, 19207);
  EXPECT_EQ(m.GameState().clock, EGameClockState::Overtime);
  // Overtime shows in the clock alone; the state does not change.
  EXPECT_EQ(m.GameState().state, State::RoundRunning);
}

TEST(MatchFlowTest, APrivateMatchWaitsInTheWarmUpForTheHostsStart) {
  test::MatchOptions options;
  options.privateMatch = true;
  ScriptedMatch m(options);
  // Well past tick 902, where a public match leaves its warm-up.
  m.TickTo(1000);
  EXPECT_EQ(m.GameState().state, State::MatchWarmup);

  ASSERT_TRUE(m.Session().SendCommand(3, CommandRestartMatch{}).ok());
  m.Tick();
  const int32_t start = m.CurrentTick();
  const auto heard = m.Heard(start);
  // The start enters the warm-up again, so old and new state are equal and the change is still
  // announced.
  EXPECT_THAT(heard, Contains("signal OnGameStateChanged(MatchWarmup, MatchWarmup) in MatchWarmup"));
  EXPECT_THAT(heard, Contains("event EventOnGameStateChanged(MatchWarmup, MatchWarmup)"));
  EXPECT_THAT(heard, Contains("event EventOnMatchRestart"));
  EXPECT_TRUE(m.GameState().canStartPrivateMatch);

  // Later starts are ignored; the warm-up runs its full 15 s from the start.
  m.TickTo(start + 100);
  ASSERT_TRUE(m.Session().SendCommand(0, CommandRestartMatch{}).ok());
  // Had the second command counted, the warm-up would have begun again on start + 101 and ended
  // only on start + 1002, after this tick.
  m.TickTo(start + 1000);
  EXPECT_EQ(Restarts(m), 1);
  EXPECT_THAT(m.StateChanges(), Contains(Pair(start + 901, State::MatchStarting)));
}

TEST(MatchFlowTest, AFinishedMatchRestartsAfterItsDelay) {
  struct Case {
    const char* what;
    sim::FP delay;
    bool privateMatch;
    int32_t restartAfter;  // ticks in MatchFinished; 0: never
  };
  // The 10 s delay is 655360 / 1092 = 600.1 ticks, rounded up to 601. A delay of 0 or less turns
  // the automatic restart off.
  const Case cases[] = {
      {"10 s", sim::FP::FromInt(10), false, 601},
      {"10 s, private", sim::FP::FromInt(10), true, 601},
      {"0", sim::FP{}, false, 0},
      {"-1 s", sim::FP::FromInt(-1), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::MatchOptions options;
    options.privateMatch = c.privateMatch;
    options.tune = [&](FootballGameMode& mode) { mode.matchRestartDelay = c.delay; };
    ScriptedMatch m(options);
    sim::EntityRef scorer;
    // The score and goals are made non-zero so that their reset by the restart can be seen.
    m.Tick([&](sim::Frame& f) {
      scorer = test::Characters(f)[0];
      ScoreSystem::SetScore(f, scorer, 70);
      GoalSystem::SetGoals(f, 1, 2);
      GameSystem::EndMatch(f);
    });
    // MatchEnding lasts its 5 s.
    m.TickUntil([](const sim::Frame& f) { return GameSystem::GetGameState(f) == State::MatchFinished; });
    const int32_t finished = m.CurrentTick();
    EXPECT_EQ(finished, 1 + 301);
    EXPECT_EQ(m.GameState().clock, EGameClockState::TimeUp);
    if (c.restartAfter == 0) {
      // 3000 ticks are about 50 s, far beyond the 10 s of the other cases.
      m.TickTo(finished + 3000);
      EXPECT_EQ(m.GameState().state, State::MatchFinished);
      EXPECT_EQ(Restarts(m), 0);
      continue;
    }
    const int32_t restart = finished + c.restartAfter;
    m.TickTo(restart);
    EXPECT_THAT(m.Events("EventOnMatchRestart"), ElementsAre(Pair(restart, "EventOnMatchRestart")));
    EXPECT_THAT(m.StateChanges().back(), Pair(restart, State::MatchWarmup));
    const sim::Frame& f = m.Frame();
    EXPECT_EQ(ScoreSystem::GetScore(f, scorer), 0);
    EXPECT_EQ(GoalSystem::GetGoals(f, 1), 0);
    EXPECT_EQ(m.GameState().clock, EGameClockState::Running);
    // A private match restarted waits for the host's next start.
    m.TickTo(restart + 1000);
    // Tick 1000 after the restart lies between the end of the warm-up (901) and the end of
    // MatchStarting (1202), so a public match must be in MatchStarting here.
    EXPECT_EQ(m.GameState().state, c.privateMatch ? State::MatchWarmup : State::MatchStarting);
  }
}

TEST(MatchFlowTest, RestartCommandsInAFinishedMatchGiveOneRestart) {
  test::MatchOptions options;
  // With no automatic restart, one that happens can only come from a command.
  options.tune = [](FootballGameMode& mode) { mode.matchRestartDelay = sim::FP{}; };
  ScriptedMatch m(options);
  // In the warm-up of a public match the command is nobody's start.
  ASSERT_TRUE(m.Session().SendCommand(2, CommandRestartMatch{}).ok());
  m.Tick([](sim::Frame& f) { GameSystem::EndMatch(f); });
  m.TickTo(400);
  EXPECT_EQ(m.GameState().state, State::MatchFinished);
  EXPECT_EQ(Restarts(m), 0);

  ASSERT_TRUE(m.Session().SendCommand(0, CommandRestartMatch{}).ok());
  // Both commands are handled in tick 401. The first moves the match to the warm-up, where the
  // second must do nothing; if it were taken as a start, the log would hold a change from
  // MatchWarmup to MatchWarmup.
  ASSERT_TRUE(m.Session().SendCommand(4, CommandRestartMatch{}).ok());
  m.Tick();
  EXPECT_THAT(m.Events("EventOnMatchRestart"), ElementsAre(Pair(401, "EventOnMatchRestart")));
  EXPECT_THAT(m.Heard(401), Contains("event EventOnGameStateChanged(MatchFinished, MatchWarmup)"));
  EXPECT_THAT(m.Heard(401), Not(Contains("event EventOnGameStateChanged(MatchWarmup, MatchWarmup)")));
}

}  // namespace
}  // namespace ts
