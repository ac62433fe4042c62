// Going for the ball and carrying it.
#include <gtest/gtest.h>

#include <string>

#include "platform/bots/config_set.h"
#include "simulation/bots/ball_actions.h"
#include "simulation/bots/node_test_fixture.h"

namespace ts::bot_nodes::test {
namespace {

using P = bots::AIParam<FP>;

// A red bot with its mates far behind, the enemy slots empty, the ball
// moving at (4, 2) per second; every update is a tick of 1092 raw.
class BallActionTest : public ::testing::Test {
 protected:
  BallActionTest() {
    bot = bench.AddCharacter({0, 0, V(0.5_fp, 0_fp)});
    mateB = bench.AddCharacter({0, 1, V(-30_fp, 2_fp)});
    mateA = bench.AddCharacter({0, 2, V(-30_fp, 4_fp)});
    bench.F().Add<Velocity>(bench.ball)->setHorizontalVelocity(V(4_fp, 2_fp));
    attack = &bench.Add<AttackBallAction>("a/attack");
    attack->TackleTime = P::FromConfig("TackleTime");
    attack->TackleDistance = 2_fp;
    attack->PredictiveWeight = 0.25_fp;
    attack->PredictiveWeightBallInNeutral = 0.5_fp;
    tackleTime.values = {bots::NamedValue::Of("TackleTime", 0.1_fp)};
  }
  // One tick: the frame's tick moves on, as ControllerSystem sees it.
  template <class T>
  void Tick(const T& node, EntityRef who, const bots::ConfigSet* config = nullptr) {
    ++bench.F().Globals().tick;
    AIContext c = bench.ContextFor(who);
    c.config = config;
    node.Update(bench.F(), who, c);
  }
  void PlaceBall(FPVector2 at, FP height = {}) {
    bench.Place(bench.ball, at);
    bench.F().Get<sim::Transform2DVertical>(bench.ball).position = height;
  }
  Bot& BotOf(EntityRef e) { return bench.F().Get<Bot>(e); }
  InputData& InputOf(EntityRef e) { return bench.F().Get<Controller>(e).Input; }
  bool PressedNow(const sim::Button& b) { return b.last_press == bench.F().Tick(); }

  NodeBench bench;
  EntityRef bot, mateA, mateB;
  AttackBallAction* attack = nullptr;
  bots::ConfigSet tackleTime;
};

TEST_F(BallActionTest, GoalAreaTacklesOnlyGroundBallsAfterAQuarterSecond) {
  ASSERT_EQ(bench.Freeze(), "");
  bench.F().Get<Character>(bot).InGoalArea = true;
  BotOf(bot).ActionPoints = 100;

  // A ball in the air within reach, however long: never a tackle. The
  // target is the ball itself, without prediction.
  PlaceBall(V(1.5_fp, 0_fp), 0.5_fp);
  for (int t = 0; t < 120; ++t) {
    Tick(*attack, bot);
    ASSERT_EQ(InputOf(bot).Tackle.last_press, 0) << t;
    ASSERT_EQ(BotOf(bot).TackleReactionTimer, 0_fp);
  }
  EXPECT_EQ(BotOf(bot).TargetLocation, V(1.5_fp, 0_fp));
  // Empty enemy slots are nowhere: the bot near (0, 0) never sprinted.
  EXPECT_EQ(InputOf(bot).Dash.last_press, 0);

  // On the ground: 15 x 1092 raw is not past 0.25 s (16384 raw), 16 x is.
  PlaceBall(V(1.5_fp, 0_fp));
  for (int t = 1; t <= 16; ++t) {
    Tick(*attack, bot);
    ASSERT_EQ(PressedNow(InputOf(bot).Tackle), t == 16) << t;
    ASSERT_EQ(BotOf(bot).TackleReactionTimer, t == 16 ? 0_fp : FP::FromRaw(1092 * t)) << t;
  }

  // Out of reach the timer starts again.
  Tick(*attack, bot);
  PlaceBall(V(3_fp, 0_fp));
  Tick(*attack, bot);
  EXPECT_EQ(BotOf(bot).TackleReactionTimer, 0_fp);

  // The target is clamped to the pitch's x.
  bench.Place(bot, V(39.5_fp, 0_fp));
  PlaceBall(V(41_fp, 3_fp));
  Tick(*attack, bot);
  EXPECT_EQ(BotOf(bot).TargetLocation, V(40_fp, 3_fp));
}

TEST_F(BallActionTest, GoalAreaSprintsAtANearEnemyAboveFiftyPoints) {
  const EntityRef enemy = bench.AddCharacter({1, 1, V(2_fp, 0_fp)});
  ASSERT_EQ(bench.Freeze(), "");
  bench.F().Get<Character>(bot).InGoalArea = true;
  PlaceBall(V(10_fp, 0_fp));
  struct Case {
    int32_t points;
    FPVector2 enemyAt;
    bool dash;
  };
  const Case cases[] = {
      {51, V(2_fp, 0_fp), true}, {50, V(2_fp, 0_fp), false}, {100, V(2.5_fp, 0_fp), true},
      {100, V(2.6_fp, 0_fp), false},
  };
  for (const Case& k : cases) {
    BotOf(bot).ActionPoints = k.points;
    bench.Place(enemy, k.enemyAt);
    InputOf(bot).Dash = {};
    Tick(*attack, bot);
    EXPECT_EQ(InputOf(bot).Dash.IsDown(), k.dash) << k.points << " " << k.enemyAt.x.raw;
  }
}

// Outside the goal area: 2 x timer against the configured 0.1, first
// passed on the 4th tick (2 x 4368 > 6553.6 raw; 2 x 3276 is not).
TEST_F(BallActionTest, FieldTackleByTheConfiguredTimeUnlessAMateLastHeldTheBall) {
  const EntityRef enemy = bench.AddCharacter({1, 0, V(20_fp, 0_fp)});
  ASSERT_EQ(bench.Freeze(), "");
  PlaceBall(V(1.5_fp, 0_fp));
  struct Case {
    const char* name;
    EntityRef lastHolder;
    const bots::ConfigSet* config;
    int firstTackle;  // 0: none in 10 ticks
  };
  const bots::ConfigSet empty;
  const Case cases[] = {
      {"no last holder counts as an opponent", EntityRef::None(), &tackleTime, 4},
      {"an enemy last held it", enemy, &tackleTime, 4},
      {"a team mate last held it", mateA, &tackleTime, 0},
      {"the bot itself last held it", bot, &tackleTime, 0},
      {"a missing key reads 0", EntityRef::None(), &empty, 1},
      {"no configuration set reads 0", EntityRef::None(), nullptr, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    bench.TheBall().lastPlayerHeld = k.lastHolder;
    BotOf(bot).TackleReactionTimer = {};
    InputOf(bot).Tackle = {};
    int first = 0;
    for (int t = 1; t <= 10 && first == 0; ++t) {
      Tick(*attack, bot, k.config);
      if (PressedNow(InputOf(bot).Tackle)) first = t;
    }
    EXPECT_EQ(first, k.firstTackle);
    if (first != 0) {
      EXPECT_EQ(BotOf(bot).TackleReactionTimer, 0_fp);
    }
  }
}

TEST_F(BallActionTest, FreshBotsAimAtThePredictedBall) {
  const EntityRef enemy = bench.AddCharacter({1, 0, V(20_fp, 0_fp)});
  ASSERT_EQ(bench.Freeze(), "");
  struct Case {
    FPVector2 ball;
    EntityRef holder;
    FPVector2 target;
  };
  const Case cases[] = {
      {V(1_fp, 0_fp), EntityRef::None(), V(3_fp, 1_fp)},  // free: 0.5 s ahead
      {V(1_fp, 0_fp), enemy, V(2_fp, 0.5_fp)},            // held: 0.25 s ahead
      {V(39_fp, 0_fp), EntityRef::None(), V(40_fp, 1_fp)},  // x clamped to the pitch
  };
  for (const Case& k : cases) {
    PlaceBall(k.ball);
    bench.TheBall().playerHeld = k.holder;
    const sim::FrameRandom before = bench.F().Random();
    Tick(*attack, bot, &tackleTime);
    ExpectSameGenerator(bench.F().Random(), before);  // no draws
    EXPECT_EQ(BotOf(bot).TargetLocation, k.target) << k.ball.x.raw;
  }
}

// Drained, facing a holder: TackleDistance in front of the ball on the own
// goal's side, for either side; sprinting only above 50 points. Facing a
// free ball: the predicted point. The timer restarts from 0.
TEST_F(BallActionTest, DrainedBotsBlockTheHolderFromTheirOwnGoalSide) {
  const EntityRef blue = bench.AddCharacter({1, 0, V(20_fp, 0_fp)});
  ASSERT_EQ(bench.Freeze(), "");
  PlaceBall(V(10_fp, 0_fp));
  struct Case {
    EntityRef who;
    bool held;
    int32_t points;
    FPVector2 target;
    bool dash;
  };
  const Case cases[] = {
      {bot, true, 51, V(8_fp, 0_fp), true},
      {bot, true, 50, V(8_fp, 0_fp), false},
      {blue, true, 80, V(12_fp, 0_fp), true},
      {bot, false, 80, V(12_fp, 1_fp), false},
  };
  for (const Case& k : cases) {
    bench.TheBall().playerHeld = k.held ? blue : EntityRef::None();
    BotOf(k.who).Drained = true;
    BotOf(k.who).ActionPoints = k.points;
    BotOf(k.who).TackleReactionTimer = 1_fp;
    InputOf(k.who).Dash = {};
    Tick(*attack, k.who, &tackleTime);
    EXPECT_EQ(BotOf(k.who).TargetLocation, k.target) << k.points;
    EXPECT_EQ(InputOf(k.who).Dash.IsDown(), k.dash) << k.points;
    EXPECT_EQ(BotOf(k.who).TackleReactionTimer, 0_fp);
  }
}

TEST(AttackBallActionContent, TackleTimeMustNameAConfigurationKeyWithoutDefault) {
  struct Case {
    const char* name;
    bool set;
    P param;
    const char* error;  // empty: valid
  };
  const Case cases[] = {
      {"a key", true, P::FromConfig("TackleTime"), ""},
      {"unset", false, P{}, "TackleTime: is unset"},
      {"a constant", true, P::Constant(1_fp), "must name a configuration key"},
      {"a blackboard key", true, P::FromBlackboard("TackleTime"), "must name a configuration key"},
      {"a key with a default", true, P::FromConfig("TackleTime", 0.5_fp), "takes no default"},
  };
  for (const Case& k : cases) {
    NodeBench bench;
    auto& node = bench.Add<AttackBallAction>("a/attack");
    if (k.set) node.TackleTime = k.param;
    const std::string errors = bench.Freeze();
    if (std::string(k.error).empty())
      EXPECT_EQ(errors, "") << k.name;
    else
      EXPECT_NE(errors.find(k.error), std::string::npos) << k.name << ": " << errors;
  }
}

TEST_F(BallActionTest, DribbleSumsItsPushes) {
  auto& dribble = bench.Add<DribbleAction>("a/dribble");
  dribble.goalStrength = 2_fp;
  dribble.pushFromCenterStrength = 0.5_fp;
  ASSERT_EQ(bench.Freeze(), "");
  bench.Place(bot, V(0_fp, 0_fp));

  // Alone: towards the goal point (40, g) with g drawn in [-3, 3), and the
  // centre push -(mate A y + 0.5 x mate B y) = -(4 + 1).
  sim::FrameRandom expected = bench.F().Random();
  const int32_t g = expected.Next(-3, 3);
  Tick(dribble, bot);
  ExpectSameGenerator(bench.F().Random(), expected);
  EXPECT_EQ(BotOf(bot).TargetLocation, sim::Normalized(V(40_fp, FP::FromInt(g))) * 2_fp + V(0_fp, -5_fp));

  // enemyAvoidance points at an enemy; negative, it steers away. A team mate
  // is not avoided.
  dribble.goalStrength = 0_fp;
  dribble.pushFromCenterStrength = 0_fp;
  dribble.enemyAvoidance = -3_fp;
  bench.Place(mateA, V(-2_fp, 0_fp));
  bench.Place(mateB, V(0_fp, 0_fp));
  bench.AddCharacter({1, 0, V(0_fp, 5_fp)});
  Tick(dribble, bot);
  EXPECT_EQ(BotOf(bot).TargetLocation, V(0_fp, -3_fp));

  // Side lines push back; wall strength / squared distance, at most wallStrength.
  dribble.enemyAvoidance = 0_fp;
  dribble.wallStrength = 8_fp;
  bench.Place(bot, V(0_fp, 18_fp));
  Tick(dribble, bot);
  const FP fromTop = 8_fp / 4_fp;             // 2 below y = 20
  const FP fromBottom = 8_fp / (38_fp * 38_fp);  // 38 above y = -20
  EXPECT_EQ(BotOf(bot).TargetLocation, V(0_fp, 18_fp - fromTop + fromBottom));
}

TEST_F(BallActionTest, DribbleCountsThePassTimerWhileThereIsATarget) {
  auto& dribble = bench.Add<DribbleAction>("a/dribble");
  ASSERT_EQ(bench.Freeze(), "");
  bench.F().Get<Character>(bot).Target = mateA;
  Tick(dribble, bot);
  Tick(dribble, bot);
  EXPECT_EQ(BotOf(bot).ShouldPassTimer, FP::FromRaw(2 * 1092));
  bench.F().Get<Character>(bot).Target = EntityRef::None();
  Tick(dribble, bot);
  EXPECT_EQ(BotOf(bot).ShouldPassTimer, 0_fp);
}

}  // namespace
}  // namespace ts::bot_nodes::test
