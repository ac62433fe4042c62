/*
 * Checks how the match clock, the score and the round states together decide when a match ends.
 * The tests play a scripted match to a chosen tick, set the score or the time inside a tick, then
 * compare the recorded clock values, state changes and events with exact tick numbers. Those
 * numbers rest on a fixed step of 1092 raw units a tick, where 65536 is one second, so a change to
 * the step or to the length of a phase shifts them. The last test swaps two systems for a witness
 * to see the order of the goal's handlers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "simulation/match/badge_system.h"
#include "simulation/match/game_system.h"
#include "simulation/match/goal_system.h"
#include "simulation/match/match_flow_test_fixture.h"
#include "simulation/match/on_fire_system.h"
#include "simulation/match/team_system.h"

namespace ts {
namespace {

using test::ScriptedMatch;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::Pair;

using Clock = EGameClockState;
using State = EGameState;

// RoundRunning starts on tick 1504; a 10 s match is over on tick 1803.
constexpr int32_t kTimeOver = 1803;

// At 1092 raw a tick, 600 ticks give 655200, just short of the 655360 in ten seconds, so 601 are
// needed. Counting back from tick 1803 puts the first on 1203, which is 301 ticks before play: the
// time already runs while the round is starting.
test::MatchOptions TenSeconds() {
  test::MatchOptions options;
  options.tune = [](FootballGameMode& mode) { mode.matchDuration = sim::FP::FromInt(10); };
  return options;
}

sim::EntityRef OfTeam(sim::Frame& f, int32_t team) { return TeamSystem::GetTeamManager(f).teams[team].entities[0]; }

// Changes the counts without raising OnGoal, so the round plays on. The two counts change one
// after the other, and handlers of the first change still see blue's old count.
void SetScore(sim::Frame& f, int32_t red, int32_t blue) {
  GoalSystem::SetGoals(f, 0, red);
  GoalSystem::SetGoals(f, 1, blue);
}

// The ticks at which the clock took each new value, from `from` on.
std::vector<std::pair<int32_t, Clock>> ClockChanges(ScriptedMatch& m, int32_t to,
                                                     const std::function<void(sim::Frame&)>& script = {}) {
  std::vector<std::pair<int32_t, Clock>> changes;
  // Taken before the first tick, so a value the clock already has is not listed. Comparing after
  // each tick means that of several changes within one tick only the last shows.
  Clock last = m.GameState().clock;
  while (m.CurrentTick() < to) {
    m.Tick(script);
    if (m.GameState().clock != last) changes.emplace_back(m.CurrentTick(), last = m.GameState().clock);
  }
  return changes;
}

TEST(MatchClockTest, TwoGoalsAheadAtTimeOverEndTheMatchOnTheNextTick) {
  ScriptedMatch m(TenSeconds());
  m.TickTo(1600);
  m.Tick([](sim::Frame& f) { SetScore(f, 2, 0); });
  // The five extra ticks show that TimeUp comes directly, with no LastChance before it and nothing
  // after it.
  EXPECT_THAT(ClockChanges(m, kTimeOver + 5), ElementsAre(Pair(kTimeOver, Clock::TimeUp)));
  EXPECT_THAT(m.StateChanges().back(), Pair(kTimeOver + 1, State::MatchEnding));
}

TEST(MatchClockTest, ATieGoesToOvertimeAndTheNextGoalEndsTheMatchAfterTheRoundEnd) {
  ScriptedMatch m(TenSeconds());
  m.TickTo(1600);
  m.Tick([](sim::Frame& f) { SetScore(f, 1, 1); });
  m.TickTo(1900);
  EXPECT_EQ(m.GameState().clock, Clock::Overtime);
  EXPECT_EQ(m.GameState().state, State::RoundRunning);
  // A golden goal: TimeUp in the same tick, then the round's end runs its 5 s.
  m.Tick([](sim::Frame& f) { test::ScoreInto(f, 1); });
  EXPECT_EQ(m.GameState().clock, Clock::TimeUp);
  // goalClock keeps the clock as it stood when the goal fell, although the clock itself has moved
  // on to TimeUp.
  EXPECT_EQ(m.GameState().goalClock, Clock::Overtime);
  m.TickTo(2300);
  const auto states = m.StateChanges();
  // Five seconds are 327680 raw; 300 ticks reach only 327600, so the round's end takes 301 ticks
  // and the match ends on 2202.
  EXPECT_THAT(std::vector(states.end() - 2, states.end()),
              ElementsAre(Pair(1901, State::RoundEnding), Pair(1901 + 301, State::MatchEnding)));
}

TEST(MatchClockTest, ALeadOfOneGivesTheTrailingTeamALastChance) {
  struct Case {
    const char* what;
    int32_t leaderFrom;  // the leading red team takes the ball on this tick; 0: never
    int32_t lossAt;      // blue takes it back on this tick; 0: never
    int32_t equaliseAt;  // blue scores on this tick; 0: never
    std::vector<std::pair<int32_t, Clock>> clock;
  };
  const Case cases[] = {
      {"trailing team holds", 0, 0, 0, {{kTimeOver, Clock::LastChance}}},
      {"leader holds 182 ticks", 1850, 0, 0, {{kTimeOver, Clock::LastChance}, {1850 + 181, Clock::TimeUp}}},
      {"leader loses the ball", 1850, 1900, 0, {{kTimeOver, Clock::LastChance}}},
      {"equaliser", 0, 0, 1900, {{kTimeOver, Clock::LastChance}, {1900, Clock::Overtime}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedMatch m(TenSeconds());
    m.TickTo(1600);
    m.Tick([](sim::Frame& f) {
      SetScore(f, 1, 0);
      // Blue is behind and has the ball well before time is over, so the last chance opens with
      // the trailing team holding it.
      test::GiveBall(f, OfTeam(f, 1));
    });
    const auto clock = ClockChanges(m, 2100, [&](sim::Frame& f) {
      // The script starts after tick 1600, so a 0 in the table never matches.
      if (f.Tick() == c.leaderFrom) test::GiveBall(f, OfTeam(f, 0));
      if (f.Tick() == c.lossAt) test::GiveBall(f, OfTeam(f, 1));
      if (f.Tick() == c.equaliseAt) test::ScoreInto(f, 1);
    });
    EXPECT_EQ(clock, c.clock);

    const auto timer = m.Events("EventOnLastChanceTimerChanged");
    if (c.leaderFrom == 0) {
      EXPECT_THAT(timer, IsEmpty());
      continue;
    }
    // One report per tick held, rising by 1092 / 3 s until it reaches 1.
    const int32_t held = (c.lossAt != 0 ? c.lossAt : 1850 + 181) - c.leaderFrom;
    // A loss adds one report, the reset to 0: held from 1850 and lost on 1900 gives 50 rising
    // values and then the 0, 51 in all.
    ASSERT_EQ(timer.size(), static_cast<size_t>(held + (c.lossAt != 0 ? 1 : 0)));
    for (int32_t i = 0; i < held; ++i) {
      // Each tick adds 364 raw, a third of 1092. After 180 ticks that is 65520, still below 65536,
      // so the 181st report, on tick 2030, is the first to be capped at 1. TimeUp follows on 2031
      // and MatchEnding on 2032.
      const int64_t run = std::min<int64_t>((int64_t{i + 1} * 1092 * 65536) / 196608, 65536);
      EXPECT_EQ(timer[static_cast<size_t>(i)],
                std::make_pair(c.leaderFrom + i, "EventOnLastChanceTimerChanged(" + std::to_string(run) + ")"));
    }
    if (c.lossAt != 0) {
      EXPECT_EQ(timer.back(), std::make_pair(c.lossAt, std::string("EventOnLastChanceTimerChanged(0)")));
    } else {
      EXPECT_EQ(timer.back().second, "EventOnLastChanceTimerChanged(65536)");
      EXPECT_THAT(m.StateChanges().back(), Pair(1850 + 182, State::MatchEnding));
    }
  }
}

TEST(MatchClockTest, AMatchWithoutDurationHasNoClock) {
  test::MatchOptions options;
  options.tune = [](FootballGameMode& mode) { mode.matchDuration = sim::FP{}; };
  ScriptedMatch m(options);
  m.TickTo(1600);
  // A goal late or early: no last ball without a clock.
  const auto clock = ClockChanges(m, 2400, [](sim::Frame& f) {
    // The next round starts 602 ticks after this goal, on 2302, so running to 2400 also covers the
    // pause and the restart.
    if (f.Tick() == 1700) test::ScoreInto(f, 0);
  });
  EXPECT_THAT(clock, IsEmpty());
  EXPECT_EQ(m.GameState().clock, Clock::Running);
  EXPECT_THAT(m.Events("EventOnMatchTimerLeft"), ElementsAre(Pair(0, "EventOnMatchTimerLeft(0, Running)")));
  EXPECT_THAT(m.StateChanges(), Contains(Pair(2302, State::RoundStarting)));
}

TEST(MatchClockTest, AnUntiedGoalLateInTheMatchLeavesTheLastBallToPlay) {
  struct Case {
    const char* what;
    int64_t seconds;  // the time of the goal
    Clock clock;      // the clock after it
    int64_t timeAfter;  // gameTime after the goal's tick, raw
    bool announced;
  };
  const sim::FP second = sim::FP::FromInt(1);
  // A goal from 280 s on leaves 20 s of the 300: 296 s is set back to 280 and announced, while
  // exactly 280 needs no correction and no report. The 1092 is the goal's own tick, added
  // afterwards.
  const Case cases[] = {
      {"296 s", 296, Clock::LastBall, 280 * 65536 + 1092, true},
      {"280 s", 280, Clock::LastBall, 280 * 65536 + 1092, false},
      {"279 s", 279, Clock::Running, 279 * 65536 + 1092, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedMatch m;
    m.TickTo(1600);
    m.Tick([&](sim::Frame& f) {
      f.GetSingleton<Game>().gameTime = second * c.seconds;
      test::ScoreInto(f, 0);
    });
    const int32_t goal = m.CurrentTick();
    EXPECT_EQ(m.GameState().clock, c.clock);
    EXPECT_EQ(m.GameState().gameTime.raw, c.timeAfter);
    const auto heard = m.Heard(goal);
    if (c.announced)
      EXPECT_THAT(heard, Contains("event EventOnMatchTimerLeft(20, LastBall)"));
    else
      EXPECT_THAT(m.Events("EventOnMatchTimerLeft").back().first, ::testing::Lt(goal));
    if (c.clock != Clock::LastBall) continue;

    // The clock runs through the pause: the round starts with 10 s left, 5 s before play.
    m.TickTo(goal + 602);
    EXPECT_THAT(m.StateChanges().back(), Pair(goal + 602, State::RoundStarting));
    // 280 s is 18350080 raw; the goal's tick and 602 more add 603 * 1092 = 658476, which makes
    // 19008556, about 290 s.
    EXPECT_EQ(m.GameState().gameTime.raw, 19008556);
    m.TickTo(goal + 903);
    EXPECT_THAT(m.StateChanges().back(), Pair(goal + 903, State::RoundRunning));
    EXPECT_EQ(m.GameState().gameTime.raw, 19337248);
    EXPECT_EQ(m.GameState().clock, Clock::LastBall);

    // A goal in the last-ball round sets the clock to the end of the match.
    m.Tick([](sim::Frame& f) { test::ScoreInto(f, 0); });
    EXPECT_THAT(m.Heard(m.CurrentTick()), Contains("event EventOnMatchTimerLeft(0, Running)"));
    EXPECT_EQ(m.GameState().goalClock, Clock::LastBall);
    // The time jumps to 300 s and the same tick still adds its step.
    EXPECT_EQ(m.GameState().gameTime.raw, 300 * 65536 + 1092);
    EXPECT_EQ(m.GameState().clock, Clock::TimeUp);  // 2-0 once time is over
  }
}

// Stands in for BadgeSystem and OnFireSystem: what the goal's handlers see.
class GoalWitness : public sim::System, public ISignalOnGoal {
 public:
  // Keeps a reference, so the list must outlive the match that owns this system; the test declares
  // it before the match for that reason.
  explicit GoalWitness(std::vector<std::string>& seen) : System("GoalWitness"), seen_(seen) {}
  void OnGoal(sim::Frame& f, sim::EntityRef, sim::EntityRef, sim::EntityRef) override {
    // Read during the signal, so the entry shows what earlier handlers of the same goal have
    // already changed.
    seen_.push_back(test::detail::StateName(f.GetSingleton<Game>().state) + std::string(" ") +
                    std::to_string(GoalSystem::GetGoals(f, 0)));
  }

 private:
  std::vector<std::string>& seen_;
};

TEST(MatchClockTest, TheWinningGoalEndsTheMatchAfterEveryHandlerOfTheGoal) {
  for (const int32_t winScore : {3, 0}) {
    SCOPED_TRACE(winScore);
    std::vector<std::string> seen;
    test::MatchOptions options;
    options.tune = [&](FootballGameMode& mode) { mode.winScore = winScore; };
    // Called with each system in turn and returns the one to use; two are swapped, hence two
    // entries in seen.
    options.replace = [&](size_t, std::unique_ptr<sim::System> s) -> std::unique_ptr<sim::System> {
      if (dynamic_cast<BadgeSystem*>(s.get()) || dynamic_cast<OnFireSystem*>(s.get()))
        return std::make_unique<GoalWitness>(seen);
      return s;
    };
    ScriptedMatch m(options);
    m.TickTo(1600);
    m.Tick([&](sim::Frame& f) {
      // Starts one goal short of the limit, 2 for a winScore of 3. With winScore 0 there is no
      // limit, and even the 51st goal only ends the round.
      SetScore(f, winScore == 0 ? 50 : winScore - 1, 0);
      test::ScoreInto(f, 0);
    });
    const int32_t goal = m.CurrentTick();
    // Any other goal has GameSystem, the first handler, switch to RoundEnding.
    const std::string after = winScore == 0 ? "RoundEnding 51" : "RoundRunning 3";
    EXPECT_THAT(seen, ElementsAre(after, after));
    if (winScore == 0) {
      EXPECT_THAT(m.StateChanges().back(), Pair(goal, State::RoundEnding));
      continue;
    }
    EXPECT_THAT(m.StateChanges().back(), Pair(goal, State::MatchEnding));
    EXPECT_THAT(m.StateChanges(), Not(Contains(Pair(::testing::_, State::RoundEnding))));
    const auto heard = m.Heard(goal);
    const auto end = std::find(heard.begin(), heard.end(), "event EventUpdateRoomPropertiesJoinable(false)");
    ASSERT_NE(end, heard.end());
    // A missing signal fails here too, since find would then return heard.end(), which lies beyond
    // end.
    EXPECT_LT(std::find(heard.begin(), heard.end(), "signal OnGoalsChanged(0, 3)"), end);
    EXPECT_EQ(*(end + 1), "signal OnGameStateChanged(RoundRunning, MatchEnding) in RoundRunning");
  }
}

}  // namespace
}  // namespace ts
