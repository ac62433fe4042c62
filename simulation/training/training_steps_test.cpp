// The step machinery on tutorials built in code: the order of the tutorial's
// events, what counts a sub-step, the delay before a re-set.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/transform.h"
#include "simulation/training/code_tutorial_fixture.h"

namespace ts {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using E = ETrainingGoals;

// Fixed-point values carry 65536 raw to the unit, so 32768 is one half. The delay clock gains 1092
// raw a tick, so it passes this delay on tick 31: 30 * 1092 = 32760, 31 * 1092 = 33852.
const sim::FP kHalfSecond = sim::FP::FromRaw(32768);

TEST(TrainingSteps, ATutorialWithoutStepsEndsBeforeItStarts) {
  test::CodeTutorial t({});
  t.Start();
  // With no steps, TryStartNextStep finds -1 + 1 < 0 false and ends the tutorial. StartTraining
  // raises its own event after that call returns, so the end is heard before the start.
  EXPECT_THAT(t.Take(), ElementsAre("HideUI(false Kick)", "TrainingCompleted", "TrainingStarted"));
}

TEST(TrainingSteps, TwoStepsRaiseTheirEventsInOrderEachCompletionWithItsOwnStep) {
  // The first step keeps the default delay of zero and the second waits half a second, so both
  // branches of TrainingSystem::SubstepCompleted are run.
  test::CodeTutorial t({test::Step(E::Emote, 2), test::Step(E::CharacterStomp, 2, kHalfSecond)});
  t.Start();
  EXPECT_THAT(t.Take(), ElementsAre("HideUI(false Kick)", "HideUI(false Move)", "HideUI(false Tackle)",
                                    "HideUI(false Emote)", "StepStarted(Emote 0/2)", "TrainingStarted"));
  // Delay 0: the second sub-step's re-set and the step's end come at once.
  t.afterTraining = [](sim::Frame& f) { test::Report(f, E::Emote); };
  t.Ticks(1);
  t.afterTraining = nullptr;
  t.Ticks(1);
  EXPECT_THAT(t.Take(), ElementsAre("SubstepCompleted(Emote 1/2)"));
  t.afterTraining = [](sim::Frame& f) { test::Report(f, E::Emote); };
  t.Ticks(1);
  // One report causes this whole list in one tick. The zero delay makes SubstepCompleted call
  // OnSubstepDelayAction directly, 2 < 2 is false so the step completes, and the StepCompleted
  // handler starts the next step inside the same call.
  EXPECT_THAT(t.Take(), ElementsAre("SubstepCompleted(Emote 2/2)", "StepCompleted(Emote 2/2)", "HideUI(false Kick)",
                                    "HideUI(false Move)", "HideUI(false Tackle)", "HideUI(false Emote)",
                                    "StepStarted(CharacterStomp 0/2)"));
  // The old goal no longer counts.
  t.Ticks(1);
  // The hook still reports Emote here, but the current goal is now CharacterStomp, so the count is
  // refused and no event is raised.
  EXPECT_THAT(t.Take(), IsEmpty());
  t.afterTraining = [](sim::Frame& f) { test::Report(f, E::CharacterStomp); };
  t.Ticks(1);
  t.afterTraining = nullptr;
  // 40 ticks outlast the 31 the delay needs, so the re-set has happened by the next check. It
  // raises no event of its own, because 1 of 2 sub-steps leaves the step open.
  t.Ticks(40);
  EXPECT_THAT(t.Take(), ElementsAre("SubstepCompleted(CharacterStomp 1/2)"));
  t.afterTraining = [](sim::Frame& f) { test::Report(f, E::CharacterStomp); };
  t.Ticks(1);
  t.afterTraining = nullptr;
  EXPECT_THAT(t.Take(), ElementsAre("SubstepCompleted(CharacterStomp 2/2)"));
  // The same wait now ends the step, since 2 of 2 are done. No third step exists, so its
  // completion leads straight to EndTraining.
  t.Ticks(40);
  EXPECT_THAT(t.Take(), ElementsAre("StepCompleted(CharacterStomp 2/2)", "HideUI(false Kick)", "TrainingCompleted"));
}

TEST(TrainingSteps, OnlyTheCurrentGoalCountsAndOnlyWhileSubStepsRemain) {
  test::CodeTutorial t({test::Step(E::Emote, 1)});
  t.Start();
  t.Take();
  // Starts as true so that the check below also fails when the hook does not run at all.
  bool counted = true;
  t.afterTraining = [&](sim::Frame& f) { counted = test::Report(f, E::DialogueOnly); };
  t.Ticks(1);
  EXPECT_FALSE(counted);
  EXPECT_THAT(t.Take(), IsEmpty());
  EXPECT_EQ(t.TrainingOf().currentStep.currentSubStep, 0);

  // A step of no sub-steps, which content may not hold, never counts one.
  t.afterTraining = [&](sim::Frame& f) {
    // Makes the remaining-sub-steps test read 0 >= 0, which must refuse the goal before the
    // counter is raised.
    TrainingSystem::GetTraining(f).currentStep.nbSubsteps = 0;
    counted = test::Report(f, E::Emote);
  };
  t.Ticks(1);
  EXPECT_FALSE(counted);
  EXPECT_THAT(t.Take(), IsEmpty());
  EXPECT_EQ(t.TrainingOf().currentStep.currentSubStep, 0);
}

// Listens after TrainingSystem and spoils the step it is handed.
class StepSpoiler : public sim::System, public ISignalStepCompleted, public ISignalSubstepCompleted {
 public:
  StepSpoiler() : System("StepSpoiler") {}
  void StepCompleted(sim::Frame&, TrainingStep step) override { Spoil(step); }
  void SubstepCompleted(sim::Frame&, TrainingStep step) override { Spoil(step); }
  // The reference is to the handler's own by-value parameter. If the signal shared one step
  // between handlers and tutorial, 99 and -7 would show up in the counts checked below, and the
  // changed goal would stop later Emote reports from counting.
  static void Spoil(TrainingStep& step) {
    step.nbSubsteps = 99;
    step.currentSubStep = -7;
    step.trainingGoal = E::CharacterTackle;
  }
};

TEST(TrainingSteps, AHandlerChangingItsStepLeavesTheTutorialsStepAlone) {
  test::CodeTutorial t({test::Step(E::Emote, 2), test::Step(E::Emote, 1)}, {}, 0, std::make_unique<StepSpoiler>());
  t.Start();
  // The hook stays set for both ticks, so the second tick brings the second Emote and, with no
  // delay, the change of step.
  t.afterTraining = [](sim::Frame& f) { test::Report(f, E::Emote); };
  t.Ticks(1);
  EXPECT_EQ(t.TrainingOf().currentStep.currentSubStep, 1);
  EXPECT_EQ(t.TrainingOf().currentStep.nbSubsteps, 2);
  t.Ticks(1);
  // The first step completed; the second one started as authored.
  const Training& training = t.TrainingOf();
  EXPECT_EQ(training.currentStepCount, 1);
  EXPECT_EQ(training.currentStep.trainingGoal, E::Emote);
  EXPECT_EQ(training.currentStep.currentSubStep, 0);
  EXPECT_EQ(training.currentStep.nbSubsteps, 1);
  // The stored step is checked as well: currentStep is a copy of the dictionary's entry, so
  // counting and spoiling must both leave entry 0 with its 2 sub-steps.
  EXPECT_EQ(t.Mutable().Dictionary(training.steps).Get(0).nbSubsteps, 2);
}

TEST(TrainingSteps, TheDelayClockReSetsOnTheFirstTickAboveTheDelay) {
  test::CodeTutorial t({test::Step(E::Emote, 1, kHalfSecond)});
  t.Start();
  t.afterTraining = [](sim::Frame& f) { test::Report(f, E::Emote); };
  // The report starts the clock but adds no time in this tick, which is why the timer below holds
  // exactly 30 ticks after 30 more.
  t.Ticks(1);
  t.afterTraining = nullptr;
  t.Take();
  t.Ticks(30);
  // 30 ticks: 32760, not above 32768.
  EXPECT_EQ(t.TrainingOf().timer.raw, 30 * 1092);
  EXPECT_TRUE(t.TrainingOf().shouldRunTimer);
  EXPECT_THAT(t.Take(), IsEmpty());
  // Tick 31 brings the clock to 33852, above 32768. The re-set then stops and clears it, and the
  // step's single sub-step is done, so the tutorial ends too.
  t.Ticks(1);
  EXPECT_THAT(t.Take(), ElementsAre("StepCompleted(Emote 1/1)", "HideUI(false Kick)", "TrainingCompleted"));
  EXPECT_FALSE(t.TrainingOf().shouldRunTimer);
  EXPECT_EQ(t.TrainingOf().timer.raw, 0);
}

TEST(TrainingSteps, AnEarlyReSetByTheDodgeBotLeavesNoClockRunning) {
  // Two sub-steps are needed here: with one, the early re-set would find 1 of 1 done and complete
  // the step. The delay of two seconds is far from over after a single tick.
  test::CodeTutorial t({test::Step(E::CharacterDodge, 2, sim::FP::FromInt(2))});
  t.Start();
  t.afterTraining = [](sim::Frame& f) { test::Report(f, E::CharacterDodge); };
  t.Ticks(1);
  EXPECT_TRUE(t.TrainingOf().shouldRunTimer);
  // The bot takes the ball from its tackle: the exercise starts again.
  t.afterTraining = [](sim::Frame& f) {
    signals::OnCharacterStateChanged(f, TrainingSystem::GetTraining(f).botTraining, ECharacterState::TackleBall,
                                     ECharacterState::HoldBall);
  };
  t.Ticks(1);
  EXPECT_FALSE(t.TrainingOf().shouldRunTimer);
  EXPECT_EQ(t.TrainingOf().timer.raw, 0);
  // The bot's steal goes straight to OnSubstepDelayAction, which re-sets the scene without raising
  // the count.
  EXPECT_EQ(t.TrainingOf().currentStep.currentSubStep, 1);
}

TEST(TrainingSteps, ALearnerLinkedLateIsPutInPlaceAndTheStepGoesOn) {
  test::CodeTutorial t({test::Step(E::CharacterDodge, 1)});
  t.joinTick = 200;
  t.Start();  // the dodge set-up without a learner
  EXPECT_FALSE(t.Frame().Exists(t.Learner()));
  t.Ticks(200);
  ASSERT_TRUE(t.Frame().Exists(t.Learner()));
  // OnPlayerLinkedToCharacter moves the learner to the mode's initialPlayerPosition whenever the
  // link comes, even with a step under way.
  EXPECT_EQ(t.Frame().Get<sim::Transform2D>(t.Learner()).position, (sim::FPVector2{sim::FP::FromInt(-20), {}}));
  // Linking stores the character and teleports it; it does not restart or advance the step, so the
  // tutorial is still on step 0.
  EXPECT_EQ(t.TrainingOf().currentStepCount, 0);
  // A badge counts when its receiver is the stored learner, so this also proves that the late link
  // was recorded.
  t.afterTraining = [](sim::Frame& f) {
    signals::AwardBadge(f, TrainingSystem::GetTraining(f).playerCharacterTraining, EBadges::Dodge);
  };
  t.Ticks(1);
  EXPECT_THAT(t.Take(), ::testing::Contains("StepCompleted(CharacterDodge 1/1)"));
}

}  // namespace
}  // namespace ts
