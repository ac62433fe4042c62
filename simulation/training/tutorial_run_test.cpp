// The shipped tutorial played from start to end by the scripted learner.
#include <gtest/gtest.h>

#include "simulation/components.h"
#include "simulation/training/training_system.h"
#include "simulation/training/tutorial_test_fixture.h"

namespace ts {
namespace {

// Every step is done within this many ticks (20 s) of the one before.
constexpr int32_t kTicksPerStep = 20 * 60;

TEST(TutorialRun, TheLearnerCompletesEveryStep) {
  test::TutorialRun run;
  int32_t step = -1;
  int32_t since = 0;
  while (!run.Completed()) {
    ASSERT_TRUE(run.Tick()) << sim::Describe(run.Session().Error());
    const Training& training = *const_cast<sim::Frame&>(run.Frame()).TryGetSingleton<Training>();
    if (training.currentStepCount != step) {
      step = training.currentStepCount;
      std::printf("tick %d step %d goal %d\n", run.Frame().Tick(), step, static_cast<int32_t>(training.currentStep.trainingGoal));
      since = 0;
    }
    ASSERT_LT(++since, kTicksPerStep) << "stuck in step " << step << " (goal "
                                      << static_cast<int32_t>(training.currentStep.trainingGoal) << ", "
                                      << training.currentStep.currentSubStep << " of "
                                      << training.currentStep.nbSubsteps << ")";
  }
  EXPECT_FALSE(run.MatchEnded());
  for (const auto& e : run.Events()) std::printf("%s\n", e.c_str());
}

}  // namespace
}  // namespace ts
