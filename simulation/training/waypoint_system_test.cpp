// The path of a PathCompleted step: reach, the required state, one trigger a
// tick, and the end of the path.
#include <gtest/gtest.h>

#include "platform/sim/transform.h"
#include "simulation/training/code_tutorial_fixture.h"
#include "simulation/training/waypoint_system.h"

namespace ts {
namespace {

using E = ETrainingGoals;
using sim::FP;
using sim::FPVector2;

WaypointData* Path(std::vector<FPVector2> at, bool requireState = false, ECharacterState state = {}) {
  auto* path = new WaypointData;
  path->waypointsCoordinates = std::move(at);
  path->RequireState = requireState;
  path->StateToRequire = state;
  return path;
}

TrainingStep_Prototype PathStep(int32_t n, FP delay = {}) {
  TrainingStep_Prototype s = test::Step(E::PathCompleted, n, delay);
  // The number is the place in the list of paths given to CodeTutorial: path0 is the first, path1
  // the second.
  s.waypointData = sim::AssetRefFromPath("test/path0");
  // Ten units from kFirst, well out of reach, so no waypoint triggers before a test moves the
  // learner.
  s.charInitPos = {FP::FromInt(-20), {}};
  return s;
}

// Puts the learner at `at` for the waypoint check of the next tick, then ticks.
void StepTo(test::CodeTutorial& t, FPVector2 at) {
  t.SetRules([at](sim::Frame& f) {
    f.Get<sim::Transform2D>(TrainingSystem::GetTraining(f).playerCharacterTraining).position = at;
  });
  // The position set in this tick is what the waypoint check sees in the following one, hence the
  // second tick below, with the rule already removed.
  t.Ticks(1);
  t.SetRules(nullptr);
  t.Ticks(1);
}

// Needs a standing path with more than i waypoints; i counts in path order.
EWaypointState StateOf(test::CodeTutorial& t, int32_t i) {
  sim::Frame& f = t.Mutable();
  return f.Get<Waypoint>(f.List(f.GetSingleton<WaypointManager>().waypoints)[i]).state;
}

const FPVector2 kFirst{FP::FromInt(-10), {}};

TEST(WaypointSystem, TriggersCloserThanTwoOneWaypointATickAndTheLastClearsThePath) {
  // A unit is 65536 raw, so 32768 puts the second waypoint half a unit from the first. The third
  // is 20 units away and cannot trigger by accident.
  test::CodeTutorial t({PathStep(3), test::Step(E::Emote, 1)},
                       {Path({kFirst, {FP::FromInt(-10), FP::FromRaw(32768)}, {FP::FromInt(10), {}}})});
  t.Start();
  EXPECT_EQ(StateOf(t, 0), EWaypointState::Active);
  EXPECT_EQ(StateOf(t, 1), EWaypointState::Inactive);

  StepTo(t, {FP::FromInt(-12), {}});  // exactly 2 away
  EXPECT_EQ(t.TrainingOf().currentStep.currentSubStep, 0);
  // 130416 raw is about 1.99 units. The second waypoint is about 2.05 away from here (3.96 + 0.25
  // = 4.21 squared), so only the first is in reach.
  StepTo(t, {FP::FromRaw(-10 * 65536 - 130416), {}});  // 1.99 away
  EXPECT_EQ(t.TrainingOf().currentStep.currentSubStep, 1);
  EXPECT_EQ(StateOf(t, 0), EWaypointState::Inactive);
  EXPECT_EQ(StateOf(t, 1), EWaypointState::Active);

  // Standing on both the first and the second: the second counts a tick later.
  test::CodeTutorial both({PathStep(3), test::Step(E::Emote, 1)},
                          {Path({kFirst, {FP::FromInt(-10), FP::FromRaw(32768)}, {FP::FromInt(10), {}}})});
  both.Start();
  both.SetRules([](sim::Frame& f) {
    // 16384 raw is a quarter unit, which is midway between the two waypoints and within reach of
    // both.
    f.Get<sim::Transform2D>(TrainingSystem::GetTraining(f).playerCharacterTraining).position = {FP::FromInt(-10), FP::FromRaw(16384)};
  });
  // The first tick only places the learner and the second triggers once. Were both waypoints taken
  // in one tick, the count would already be 2.
  both.Ticks(2);
  EXPECT_EQ(both.TrainingOf().currentStep.currentSubStep, 1);
  both.Ticks(1);
  EXPECT_EQ(both.TrainingOf().currentStep.currentSubStep, 2);

  // The last waypoint completes the step at once (delay 0): its path goes.
  both.SetRules(nullptr);
  StepTo(both, {FP::FromInt(10), {}});
  const Training& training = both.TrainingOf();
  EXPECT_EQ(training.currentStepCount, 1);
  // Both halves of the clearing are checked: the list is freed here, and the entities are gone on
  // the next line.
  EXPECT_FALSE(both.Mutable().GetSingleton<WaypointManager>().waypoints.IsAllocated());
  EXPECT_EQ(both.Mutable().ComponentCount(sim::ComponentIdOf<Waypoint>()), 0);
}

TEST(WaypointSystem, TheLastWaypointActivatesNothing) {
  // The delay of 1 keeps the finished step, and so its path, standing long enough to read the
  // states. With delay 0 the path would be cleared and StateOf would have no list.
  test::CodeTutorial t({PathStep(2, FP::FromInt(1)), test::Step(E::Emote, 1)},
                       {Path({kFirst, {FP::FromInt(10), {}}})});
  t.Start();
  StepTo(t, kFirst);
  StepTo(t, {FP::FromInt(10), {}});
  EXPECT_EQ(t.TrainingOf().currentStep.currentSubStep, 2);
  EXPECT_EQ(StateOf(t, 0), EWaypointState::Inactive);
  EXPECT_EQ(StateOf(t, 1), EWaypointState::Inactive);
}

TEST(WaypointSystem, AWaypointAskingForAStateTriggersOnlyInIt) {
  // The learner is in SeekBall both times, so the first waypoint asks for the state it has and the
  // second for one it lacks.
  for (const ECharacterState state : {ECharacterState::SeekBall, ECharacterState::Sprinting}) {
    SCOPED_TRACE(static_cast<int32_t>(state));
    test::CodeTutorial t({PathStep(1), test::Step(E::Emote, 1)}, {Path({kFirst}, true, state)});
    t.Start();
    // Fixes the premise: in any other state the two expected results below would not follow.
    ASSERT_EQ(t.Mutable().Get<Character>(t.Learner()).CurrentState, ECharacterState::SeekBall);
    StepTo(t, kFirst);
    EXPECT_EQ(t.TrainingOf().currentStepCount, state == ECharacterState::SeekBall ? 1 : 0);
  }
}

TEST(WaypointSystem, ANewPathReplacesOneStillStanding) {
  // Only a PathCompleted step clears its path; the next path clears this one.
  TrainingStep_Prototype emote = test::Step(E::Emote, 1);
  // A step's path is laid whatever its goal, so this emote step starts with the three waypoints of
  // the second path.
  emote.waypointData = sim::AssetRefFromPath("test/path1");
  test::CodeTutorial t({emote, PathStep(1)}, {Path({kFirst}), Path({kFirst, kFirst, kFirst})});
  t.Start();
  EXPECT_EQ(t.Mutable().ComponentCount(sim::ComponentIdOf<Waypoint>()), 3);
  // Taken with the list of three standing. Replacing it by a list of one must lower the use; an
  // old list left allocated would raise it.
  const uint32_t heap = t.Frame().HeapBytesInUse();
  // Reporting the emote goal ends the first step, and the path step starts within the same tick,
  // taking the count from three waypoints to one.
  t.afterTraining = [](sim::Frame& f) { test::Report(f, E::Emote); };
  t.Ticks(1);
  EXPECT_EQ(t.Mutable().ComponentCount(sim::ComponentIdOf<Waypoint>()), 1);
  EXPECT_LT(t.Frame().HeapBytesInUse(), heap);
}

}  // namespace
}  // namespace ts
