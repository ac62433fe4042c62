// The training bot: how it is made and unmade, and what TrainingSystem
// scripts it and the ball to do in each exercise.
#include <gtest/gtest.h>

#include "platform/sim/transform.h"
#include "simulation/ball/ball_system.h"
#include "simulation/training/code_tutorial_fixture.h"

namespace ts {
namespace {

using E = ETrainingGoals;
using sim::FP;
using sim::FPVector2;

// A reference that was never set passes; a set one must name a living entity. An entity already
// marked for destruction counts as gone even while it can still be looked up.
bool LiveOrNone(const sim::Frame& f, sim::EntityRef e) { return !e.IsValid() || (f.Exists(e) && !f.IsDestroyPending(e)); }

// Plays five one-sub-step exercises in a row. CharacterStoleBall comes first and last, so a
// repeated exercise is compared with its own first run as well as with the others.
TEST(TrainingBot, EachStepsBotReplacesTheLastAndLeavesNothingBehind) {
  const E goals[] = {E::CharacterStoleBall, E::CharacterKnockbackWithBall, E::CharacterLob, E::CharacterDodge,
                     E::CharacterStoleBall};
  std::vector<TrainingStep_Prototype> steps;
  for (const E goal : goals) steps.push_back(test::Step(goal, 1));
  test::CodeTutorial t(steps);
  t.Start();
  {
    const sim::Frame& f = t.Frame();
    const sim::EntityRef bot = t.TrainingOf().botTraining;
    const Bot& logic = f.Get<Bot>(bot);
    // The prototype may bring personality values of its own; CreateBotTraining has to clear them
    // for the bot to stay passive.
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(logic.PersonalityValues[i].raw, 0) << i;
    EXPECT_EQ(logic.NameIndex, 7);
    EXPECT_TRUE(logic.Enabled);
    EXPECT_EQ(f.Get<TeamLink>(bot).team, 1);
    EXPECT_EQ(f.Get<Character>(bot).CurrentState, ECharacterState::SeekBall);
  }

  std::vector<uint32_t> heap;
  sim::EntityRef previous = sim::EntityRef::None();
  // A pass plays one step for 90 ticks, checking team and ball references after each tick, then
  // reports the goal so that the next step begins with a new bot.
  for (size_t step = 0; step < std::size(goals); ++step) {
    // Long enough for the stealing bot to reach the ball and hold it.
    for (int32_t tick = 0; tick < 90; ++tick) {
      t.Ticks(1);
      const sim::Frame& f = t.Frame();
      const TeamData& blue = f.Get<TeamManager>(f.SingletonEntity<TeamManager>()).teams[1];
      // A replaced bot that stayed in its team would make this 3.
      EXPECT_EQ(blue.entityCount, 2);  // the fill's bot and the training bot
      for (const sim::EntityRef e : blue.entities) EXPECT_TRUE(LiveOrNone(f, e));
      const Ball& ball = f.Get<Ball>(BallSystem::GetBallManager(f).ballEntity);
      for (const sim::EntityRef e : {ball.playerHeld, ball.lastPlayerHeld, ball.prevPlayerHeld, ball.playerTarget})
        EXPECT_TRUE(LiveOrNone(f, e));
      // Sampled at the same tick of each step, so that differences in play do not blur the
      // comparison at the end.
      if (tick == 2) heap.push_back(f.HeapBytesInUse());
    }
    // In the first pass this is the None reference; from the second on it is the bot of the step
    // before.
    EXPECT_FALSE(t.Frame().Exists(previous));
    previous = t.TrainingOf().botTraining;
    EXPECT_EQ(t.Frame().Get<TeamLink>(previous).team, 1);
    // The goal is copied into the lambda, which runs inside the Ticks call below.
    t.afterTraining = [goal = goals[step]](sim::Frame& f) { test::Report(f, goal); };
    t.Ticks(1);
    // Cleared at once, or the hook would go on reporting through the next step's 90 ticks.
    t.afterTraining = nullptr;
  }
  // Equal use at equal moments shows that no bot leaves frame memory behind, such as its
  // blackboard or graph data.
  for (size_t i = 1; i < heap.size(); ++i) EXPECT_EQ(heap[i], heap[0]) << "bot " << i;
}

// The tap-pass bot holding the ball with its Timer at `timer`.
bool PassBackPressed(int64_t timer) {
  // Five sub-steps leave room for the handover below without completing the step.
  test::CodeTutorial t({test::Step(E::CharacterTapPass, 5)});
  t.Start();
  t.SetRules([timer](sim::Frame& f) {
    const Training& training = TrainingSystem::GetTraining(f);
    const sim::EntityRef ball = BallSystem::GetBallManager(f).ballEntity;
    signals::OnBallChangeOwner(f, ball, training.playerCharacterTraining, training.botTraining);
    // Set within the tick under test, so the script reads this very value and not one that has run
    // on.
    f.Get<Character>(training.botTraining).Timer = FP::FromRaw(timer);
  });
  t.Ticks(1);
  EXPECT_EQ(t.Frame().Get<Ball>(BallSystem::GetBallManager(t.Frame()).ballEntity).playerHeld, t.TrainingOf().botTraining);
  return t.Frame().Get<Controller>(t.TrainingOf().botTraining).Input.Kick.IsDown();
}

TEST(TrainingScripting, TheTapPassBotPassesBackBetweenItsTwoTimes) {
  // Both ends of the window count. In units of 1/65536, 64881 is the first value at 0.99 s and
  // 81920 is exactly 1.25 s; the other two lie one unit outside.
  const struct {
    int64_t timer;
    bool down;
  } cases[] = {{64880, false}, {64881, true}, {81920, true}, {81921, false}};
  for (const auto& c : cases) EXPECT_EQ(PassBackPressed(c.timer), c.down) << c.timer;
}

TEST(TrainingScripting, TheDodgeBotTacklesOnlyWhileTheLearnerIsOnItsMinusXSide) {
  // The learner also stands 1 higher in y. At dx -2 the distance is about 2.24, under the tackle
  // limit of 3. At 0 and 1 it is 1 and about 1.41, nearer still, yet the bot holds back: the side
  // decides, not the distance.
  const struct {
    FP dx;  // the learner's x less the bot's
    bool tackles;
  } cases[] = {{FP::FromInt(-2), true}, {FP{}, false}, {FP::FromInt(1), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx.raw);
    test::CodeTutorial t({test::Step(E::CharacterDodge, 1)});
    t.Start();
    t.SetRules([dx = c.dx](sim::Frame& f) {
      const Training& training = TrainingSystem::GetTraining(f);
      const FPVector2 bot = f.Get<sim::Transform2D>(training.botTraining).position;
      f.Get<sim::Transform2D>(training.playerCharacterTraining).position = {bot.x + dx, bot.y + FP::FromInt(1)};
    });
    t.Ticks(1);
    const InputData& input = t.Frame().Get<Controller>(t.TrainingOf().botTraining).Input;
    EXPECT_EQ(input.Tackle.IsDown(), c.tackles);
    // The bot moves exactly when it tackles in these cases; otherwise its direction is cleared,
    // not left from an earlier tick.
    EXPECT_EQ(input.MoveDirection == FPVector2{}, !c.tackles);
    if (c.tackles) {
      EXPECT_LT(input.MoveDirection.x, FP{});
    }
  }
}

TEST(TrainingScripting, TheLobBotIsExhaustedWhileTheBallIsLoose) {
  test::CodeTutorial t({test::Step(E::CharacterLob, 1)});
  t.Start();
  t.SetRules([](sim::Frame& f) {
    const sim::EntityRef ball = BallSystem::GetBallManager(f).ballEntity;
    signals::OnBallChangeOwner(f, ball, f.Get<Ball>(ball).playerHeld, sim::EntityRef::None());
    // Idle is one of the ball states in which the kick exercises are scripted; with the learner
    // holding the ball the bot would be left alone.
    BallSystem::SetBallState(f, EBallState::Idle);
  });
  t.Ticks(1);
  const Character& bot = t.Frame().Get<Character>(t.TrainingOf().botTraining);
  EXPECT_EQ(bot.CurrentState, ECharacterState::Exhausted);
  EXPECT_EQ(bot.Stamina.raw, 0);
}

TEST(TrainingScripting, AJumpReSetLeavesTheBallIdleAtHeightFiveOverTheCentre) {
  // With two sub-steps, one report leaves the jump step current, so the ball's place comes from
  // its re-set and not from the set-up of a following step.
  test::CodeTutorial t({test::Step(E::CharacterJump, 2)});
  t.Start();
  t.Ticks(30);
  t.afterTraining = [](sim::Frame& f) { test::Report(f, E::CharacterJump); };
  t.Ticks(1);
  const sim::Frame& f = t.Frame();
  const sim::EntityRef ball = BallSystem::GetBallManager(f).ballEntity;
  EXPECT_EQ(f.Get<Ball>(ball).CurrentState, EBallState::Idle);
  EXPECT_EQ(f.Get<sim::Transform2D>(ball).position, FPVector2{});
  EXPECT_EQ(f.Get<sim::Transform2DVertical>(ball).position, FP::FromInt(5));
}

}  // namespace
}  // namespace ts
