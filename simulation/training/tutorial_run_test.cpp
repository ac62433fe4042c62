// The shipped tutorial played from start to end by the scripted learner.
#include <gtest/gtest.h>

#include "simulation/ball/ball_system.h"
#include "simulation/state/components.h"
#include "simulation/training/training_system.h"
#include "simulation/training/tutorial_test_fixture.h"

namespace ts {
namespace {

// Every step is done within this many ticks (20 s) of the one before.
constexpr int32_t kTicksPerStep = 20 * 60;

// An empty reference passes. Any other must name an entity that exists and is not waiting to be
// destroyed, so a reference to an entity on its way out already fails.
bool LiveOrNone(const sim::Frame& f, sim::EntityRef e) { return !e.IsValid() || (f.Exists(e) && !f.IsDestroyPending(e)); }

// Plays the tutorial to its end; false when a step got stuck or the session stopped.
::testing::AssertionResult PlayThrough(test::TutorialRun& run) {
  // No real step is -1, so the first tick counts as a step change and starts the count at zero.
  int32_t step = -1;
  int32_t since = 0;
  while (!run.Completed()) {
    if (!run.Tick()) return ::testing::AssertionFailure() << sim::Describe(run.Session().Error());
    // The checks below only read through this reference; a write would change the match state from
    // outside the tick.
    sim::Frame& f = const_cast<sim::Frame&>(run.Frame());
    const Training& training = f.GetSingleton<Training>();
    if (training.currentStepCount != step) {
      step = training.currentStepCount;
      since = 0;
    }
    // The tick that first shows a step counts as 1, so the step fails on its 1200th tick (20 * 60)
    // and may last 1199 at most.
    if (++since >= kTicksPerStep)
      return ::testing::AssertionFailure() << "stuck in step " << step << " (goal "
                                           << static_cast<int32_t>(training.currentStep.trainingGoal) << ", "
                                           << training.currentStep.currentSubStep << " of "
                                           << training.currentStep.nbSubsteps << " sub-steps)";
    for (const TeamData& team : f.GetSingleton<TeamManager>().teams)
      for (const sim::EntityRef e : team.entities)
        if (!LiveOrNone(f, e)) return ::testing::AssertionFailure() << "a team slot holds a destroyed entity";
    const Ball& ball = f.Get<Ball>(BallSystem::GetBallManager(f).ballEntity);
    for (const sim::EntityRef e : {ball.playerHeld, ball.lastPlayerHeld, ball.prevPlayerHeld, ball.playerTarget})
      if (!LiveOrNone(f, e)) return ::testing::AssertionFailure() << "the ball names a destroyed entity";
  }
  return ::testing::AssertionSuccess();
}

TEST(TutorialRun, TheLearnerCompletesEveryStepTheSameWayUnderTheSyncTest) {
  // This run has syncTestTicks at 4 and the second has 0. Equal events and checksums below
  // therefore show two things: the learner repeats itself, and the setting changes no result.
  test::TutorialRun run(4);
  ASSERT_TRUE(PlayThrough(run));
  EXPECT_FALSE(run.MatchEnded());
  EXPECT_EQ(run.Events().back(), "TrainingCompleted");
  // TrainingStarted is recorded too, so this also fixes the order: the first step's start comes
  // before it.
  EXPECT_EQ(run.Events().front(), "StepStarted 0/0");

  test::TutorialRun again;
  ASSERT_TRUE(PlayThrough(again));
  EXPECT_EQ(again.Events(), run.Events());
  EXPECT_EQ(again.Checksums(), run.Checksums());
}

}  // namespace
}  // namespace ts
