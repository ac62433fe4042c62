// Which signal counts a sub-step of each goal, and for whom.
#include <gtest/gtest.h>

#include <functional>

#include "platform/sim/transform.h"
#include "simulation/ball/ball_system.h"
#include "simulation/training/code_tutorial_fixture.h"

namespace ts {
namespace {

using E = ETrainingGoals;

// Looked up afresh in the tick that raises the signals, since a step's set-up can replace the bot.
struct Actors {
  sim::EntityRef learner, other, ball;
};

// Another character than the learner: the training bot when the step made
// one, else the team-1 bot of the fill.
sim::EntityRef OtherThan(sim::Frame& f, sim::EntityRef learner) {
  const sim::EntityRef bot = TrainingSystem::GetTraining(f).botTraining;
  // A step without a training bot leaves a reference to nothing, and the search below takes over.
  if (f.Exists(bot)) return bot;
  for (auto [e, character] : f.Filter<Character>())
    if (e != learner) return e;
  return sim::EntityRef::None();
}

// Raises a kick by the shooter with a kick taken from another character's set: the member pointer
// picks which kick, and whose picks the character. This lets the other character kick with the
// learner's lob.
void Kicked(sim::Frame& f, sim::EntityRef shooter, sim::AssetRef Character::*kind, sim::EntityRef whose) {
  Kick& kick = f.Get<Kick>(shooter);
  const sim::AssetRef before = kick.Behaviour;
  kick.Behaviour = f.Get<Character>(whose).*kind;
  signals::DoKick(f, kick, shooter, sim::EntityRef::None());
  // Put back, so the next kick in the same tick and the ticks after it find the shooter unchanged.
  kick.Behaviour = before;
}

void ScoredWithCharge(sim::Frame& f, const Actors& a, int64_t charge) {
  // The charge is read from the ball when the goal is reported, so it has to be written first.
  f.Get<Ball>(a.ball).KickCharge = sim::FP::FromRaw(charge);
  signals::OnGoal(f, sim::EntityRef::None(), a.ball, a.learner);
}

void CaughtAtHeight(sim::Frame& f, const Actors& a, int64_t height) {
  // Written before the catch is raised, because the height at that moment decides whether it
  // counts as a jump.
  f.Get<sim::Transform2DVertical>(a.learner).position = sim::FP::FromRaw(height);
  signals::OnBallChangeOwner(f, a.ball, sim::EntityRef::None(), a.learner);
}

struct GoalCase {
  E goal;
  std::function<void(sim::Frame&, const Actors&)> raise;  // the signals of one tick
  // The sub-steps expected from one call of raise when the step has this goal; for a step with
  // another goal the test expects 0.
  int32_t counted;
};

TEST(TrainingGoals, EachCountsOnlyForItsStepAndOnlyForTheLearnerWhereItSaysSo) {
  const GoalCase cases[] = {
      {E::DialogueOnly, [](sim::Frame& f, const Actors&) { signals::ExhaustedDialogue(f); }, 1},
      {E::PathCompleted, [](sim::Frame& f, const Actors& a) { signals::OnWaypointTriggered(f, {}, a.learner); }, 1},
      {E::CharacterTackled, [](sim::Frame& f, const Actors& a) { signals::CharacterGotTackled(f, a.other, false); }, 1},
      {E::CharacterStoleBall,
       [](sim::Frame& f, const Actors& a) {
         signals::AwardBadge(f, a.learner, EBadges::Steal);
         signals::AwardBadge(f, a.other, EBadges::Steal);
         signals::AwardBadge(f, a.learner, EBadges::Dodge);
       },
       1},
      {E::CharacterTapPass,
       [](sim::Frame& f, const Actors& a) {
         signals::OnBallChangeOwner(f, a.ball, a.learner, a.other);
         signals::OnBallChangeOwner(f, a.ball, a.other, a.learner);
       },
       1},
      {E::CharacterKick,
       [](sim::Frame& f, const Actors& a) { signals::OnGoal(f, sim::EntityRef::None(), a.ball, a.learner); }, 1},
      {E::CharacterPerfectKick,
       [](sim::Frame& f, const Actors& a) {
         // 0.95 times 65536 is 62259.2, stored as 62259. The charge must be greater than that, so
         // 62260 is the smallest that counts.
         ScoredWithCharge(f, a, 62259);  // exactly 0.95: not perfect
         ScoredWithCharge(f, a, 62260);
       },
       1},
      {E::CharacterKnockbackWithBall,
       [](sim::Frame& f, const Actors& a) {
         signals::AwardBadge(f, a.learner, EBadges::Knockback);
         signals::AwardBadge(f, a.other, EBadges::Knockback);
       },
       1},
      {E::CharacterLob,
       [](sim::Frame& f, const Actors& a) {
         // Two of these three kicks count: the learner's lob and the other's lob. The ground kick
         // shows that kicking alone is not enough.
         Kicked(f, a.learner, &Character::Lobkick, a.learner);
         Kicked(f, a.learner, &Character::Groundkick, a.learner);
         Kicked(f, a.other, &Character::Lobkick, a.learner);  // whoever kicks
       },
       2},
      {E::CharacterDodge,
       [](sim::Frame& f, const Actors& a) {
         signals::AwardBadge(f, a.learner, EBadges::Dodge);
         signals::AwardBadge(f, a.other, EBadges::Dodge);
       },
       1},
      {E::CharacterJump,
       [](sim::Frame& f, const Actors& a) {
         CaughtAtHeight(f, a, 0);
         // One raw unit, 1/65536, is the least height above the ground, and it is already enough.
         CaughtAtHeight(f, a, 1);
       },
       1},
      {E::CharacterStomp,
       [](sim::Frame& f, const Actors& a) {
         signals::DidStompResponse(f, a.learner);
         signals::DidStompResponse(f, a.other);
       },
       1},
      {E::Emote,
       [](sim::Frame& f, const Actors& a) {
         signals::OnShowEmote(f, a.learner, 0);
         signals::OnShowEmote(f, a.other, 0);
       },
       1},
  };
  for (const GoalCase& c : cases) {
    SCOPED_TRACE(static_cast<int32_t>(c.goal));
    // The step's goal counts; a step of another goal hears the same and counts nothing.
    const E otherGoal = c.goal == E::Emote ? E::DialogueOnly : E::Emote;
    // Each case is played twice, in a fresh match each time: once as its own goal and once under a
    // goal that differs from it.
    for (const E stepGoal : {c.goal, otherGoal}) {
      auto path = new WaypointData;
      // Five waypoints for five sub-steps, as Validate demands of a path.
      path->waypointsCoordinates.assign(5, {sim::FP::FromInt(50), sim::FP::FromInt(30)});
      // Five is more than any case counts, so the step never completes and currentSubStep still
      // holds the full count when it is read.
      TrainingStep_Prototype step = test::Step(stepGoal, 5);
      if (stepGoal == E::PathCompleted) step.waypointData = sim::AssetRefFromPath("test/path0");
      test::CodeTutorial t({step}, {path});
      t.Start();
      t.Ticks(2);
      // Captures by reference, which holds because the hook runs within the Ticks call below,
      // while the case is in scope.
      t.afterTraining = [&](sim::Frame& f) {
        const sim::EntityRef learner = TrainingSystem::GetTraining(f).playerCharacterTraining;
        c.raise(f, {learner, OtherThan(f, learner), BallSystem::GetBallManager(f).ballEntity});
      };
      t.Ticks(1);
      EXPECT_EQ(t.TrainingOf().currentStep.currentSubStep, stepGoal == c.goal ? c.counted : 0);
    }
  }
}

TEST(TrainingGoals, TwoDialogueCommandsInOneTickCountTwoSubSteps) {
  test::CodeTutorial t({test::Step(E::DialogueOnly, 3)});
  // A slot can send one dialogue command per tick here, so a second player is needed for two in
  // the same tick.
  t.Session().SetConnected(1, true);
  t.Start();
  t.Ticks(2);
  t.before = [](sim::LocalSession& s) {
    s.SendCommand(0, CommandExhaustedDialogue{});
    s.SendCommand(1, CommandExhaustedDialogue{});
  };
  t.Ticks(1);
  // The update raises the dialogue signal once per slot with a command, not once per tick. The
  // third sub-step keeps the step from completing and clearing the count.
  EXPECT_EQ(t.TrainingOf().currentStep.currentSubStep, 2);
}

}  // namespace
}  // namespace ts
