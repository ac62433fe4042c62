// Placing a bot without the ball: defending, supporting, and walking back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sim/fp_math.h"
#include "simulation/bots/node_test_fixture.h"
#include "simulation/bots/positioning_actions.h"
#include "simulation/bots/selectors.h"

namespace ts::bot_nodes::test {
namespace {

// Within `tolerance` raw units.
void ExpectNear(FP actual, FP expected, int64_t tolerance) {
  EXPECT_LE(std::abs(actual.raw - expected.raw), tolerance) << actual.raw << " vs " << expected.raw;
}

void SetPersonality(sim::Frame& f, EntityRef bot, EPersonalityID slot, FP value) {
  f.Get<Bot>(bot).PersonalityValues[static_cast<int32_t>(slot)] = value;
}

// A red bot and its mates, three blue enemies; the ball moves at (4, 2).
// Nobody stands near the defensive points the tests expect.
class PositioningTest : public ::testing::Test {
 protected:
  PositioningTest() {
    bot = bench.AddCharacter({0, 0, V(0_fp, 0_fp)});
    mateB = bench.AddCharacter({0, 1, V(-30_fp, 12_fp)});
    mateA = bench.AddCharacter({0, 2, V(-30_fp, 4_fp)});
    enemyA = bench.AddCharacter({1, 0, V(10_fp, 5_fp)});
    enemyB = bench.AddCharacter({1, 1, V(20_fp, 0_fp)});
    enemyC = bench.AddCharacter({1, 2, V(30_fp, -6_fp)});
    bench.F().Add<Velocity>(bench.ball)->setHorizontalVelocity(V(4_fp, 2_fp));
  }
  template <class T>
  void Run(const T& node, EntityRef who) {
    AIContext c = bench.ContextFor(who);
    node.Update(bench.F(), who, c);
  }
  FPVector2 Target(EntityRef who) { return bench.F().Get<Bot>(who).TargetLocation; }

  NodeBench bench;
  EntityRef bot, mateA, mateB, enemyA, enemyB, enemyC;
};

TEST_F(PositioningTest, DefendTakesTheFirstFreePoint) {
  auto& defend = bench.Add<DefendAction>("a/defend");
  defend.DefendRadius = 3_fp;
  ASSERT_EQ(bench.Freeze(), "");
  SetPersonality(bench.F(), bot, EPersonalityID::Protective, 0.5_fp);
  bench.Place(bench.ball, V(0_fp, 0_fp));

  // Half way from the ball to (-40, 0), no prediction by default.
  const sim::FrameRandom before = bench.F().Random();
  Run(defend, bot);
  ExpectSameGenerator(bench.F().Random(), before);  // no draws
  EXPECT_EQ(Target(bot), V(-20_fp, 0_fp));

  // A mate on the primary point and no enemy holding: (0, 0).
  bench.Place(mateA, V(-20_fp, 1_fp));
  Run(defend, bot);
  EXPECT_EQ(Target(bot), V(0_fp, 0_fp));

  // Enemy B holds: A's point first (0.75 of the way), then C's (p of the way).
  bench.TheBall().playerHeld = enemyB;
  Run(defend, bot);
  EXPECT_EQ(Target(bot), V(-27.5_fp, 1.25_fp));
  bench.Place(mateB, V(-27_fp, 1_fp));
  Run(defend, bot);
  EXPECT_EQ(Target(bot), V(-5_fp, -3_fp));

  // Enemy A holds: B then C; C holds: A then B.
  bench.TheBall().playerHeld = enemyA;
  bench.Place(mateB, V(-30_fp, 12_fp));
  Run(defend, bot);
  EXPECT_EQ(Target(bot), V(-25_fp, 0_fp));
  bench.TheBall().playerHeld = enemyC;
  Run(defend, bot);
  EXPECT_EQ(Target(bot), V(-27.5_fp, 1.25_fp));
}

TEST_F(PositioningTest, DefendPredictsAndCapsTheWeight) {
  auto& defend = bench.Add<DefendAction>("a/defend");
  defend.PredictiveWeight = 0.5_fp;
  ASSERT_EQ(bench.Freeze(), "");
  bench.Place(bench.ball, V(4_fp, 0_fp));
  // Protective 1 is capped at MaxDefenseWeight 0.75; the ball is met 0.5 s ahead at (6, 1).
  SetPersonality(bench.F(), bot, EPersonalityID::Protective, 1_fp);
  Run(defend, bot);
  EXPECT_EQ(Target(bot), V(-28.5_fp, 0.25_fp));
  // Blue defends (40, 0).
  SetPersonality(bench.F(), enemyA, EPersonalityID::Protective, 0.25_fp);
  Run(defend, enemyA);
  EXPECT_EQ(Target(enemyA), V(6_fp + (40_fp - 6_fp) * 0.25_fp, 1_fp - 0.25_fp));
}

// On a map whose field is centred elsewhere (the arena: centre (40, 18),
// goal points 30 from it), the goal points, the tactical position and the
// clamps follow the map; the authored 40s stop at the goal points.
TEST_F(PositioningTest, GoalPointsAndClampsFollowTheMapsField) {
  auto& defend = bench.Add<DefendAction>("a/defend");
  ASSERT_EQ(bench.Freeze(), "");
  auto onArena = [&](EntityRef who) {
    AIContext c = bench.ContextFor(who);
    c.FieldCentre = V(40_fp, 18_fp);
    c.GoalPointX = 30_fp;
    return c;
  };
  SetPersonality(bench.F(), bot, EPersonalityID::Protective, 0.5_fp);
  bench.Place(bench.ball, V(40_fp, 18_fp));
  AIContext red = onArena(bot);
  const AIContext blue = onArena(enemyA);
  EXPECT_EQ(GoalPoint(red, 1_fp), V(70_fp, 18_fp));
  EXPECT_EQ(GoalPoint(red, -1_fp, 2_fp), V(10_fp, 20_fp));
  EXPECT_EQ(GoalPoint(blue, 1_fp), V(10_fp, 18_fp));
  EXPECT_EQ(TacticalPosition(red, 70_fp), 1_fp);
  EXPECT_EQ(TacticalPosition(red, 40_fp), 0_fp);
  EXPECT_EQ(TacticalPosition(blue, 70_fp), -1_fp);
  EXPECT_EQ(ClampToField(red, 100_fp, 40_fp), 70_fp);
  EXPECT_EQ(ClampToField(red, 0_fp, 40_fp), 10_fp);
  EXPECT_EQ(ClampToField(red, 15_fp, 20_fp), 20_fp);

  // Half way from the ball at the centre to red's own goal point (10, 18).
  defend.Update(bench.F(), bot, red);
  EXPECT_EQ(Target(bot), V(25_fp, 18_fp));
}

// Whatever the anchor, its velocity, the radii or the personality, the
// target stays within x +-37 and y +-15; and the radius is always drawn,
// the angle only for a bot that is not the rearmost.
TEST_F(PositioningTest, SupportStaysOnThePitch) {
  auto& support = bench.Add<SupportAction>("a/support");
  ASSERT_EQ(bench.Freeze(), "");
  sim::FrameRandom cases = sim::FrameRandom::FromSeed(77);
  auto any = [&](int32_t lo, int32_t hi) { return cases.Next(FP::FromInt(lo), FP::FromInt(hi)); };
  int rearmost = 0;
  for (int i = 0; i < 10000; ++i) {
    const EntityRef who = i % 2 == 0 ? bot : enemyB;
    bench.Place(who, V(any(-45, 45), any(-25, 25)));
    bench.Place(mateA, V(any(-45, 45), any(-25, 25)));
    bench.Place(mateB, V(any(-45, 45), any(-25, 25)));
    bench.Place(bench.ball, V(any(-60, 60), any(-40, 40)));
    bench.F().Get<Velocity>(bench.ball).setHorizontalVelocity(V(any(-30, 30), any(-30, 30)));
    bench.TheBall().lastPlayerHeld = cases.Next(0, 3) == 0 ? enemyC : EntityRef::None();
    bench.Place(enemyC, V(any(-45, 45), any(-25, 25)));
    SetPersonality(bench.F(), who, EPersonalityID::Protective, any(-1, 2));
    SetPersonality(bench.F(), who, EPersonalityID::Aggression, any(-1, 2));
    support.RadiusInner = any(-5, 25);
    support.RadiusOuter = any(-5, 25);

    AIContext c = bench.ContextFor(who);
    const bool isRearmost = TacticalPosition(c, c.PositionSelf.x) < TacticalPosition(c, c.PositionMateA.x) &&
                            TacticalPosition(c, c.PositionSelf.x) < TacticalPosition(c, c.PositionMateB.x);
    rearmost += isRearmost ? 1 : 0;
    sim::FrameRandom expected = bench.F().Random();
    expected.NextU32();
    if (!isRearmost) expected.NextU32();
    support.Update(bench.F(), who, c);
    const FPVector2 t = Target(who);
    ASSERT_TRUE(t.x >= -37_fp && t.x <= 37_fp && t.y >= -15_fp && t.y <= 15_fp)
        << i << ": " << t.x.raw << ", " << t.y.raw;
    ExpectSameGenerator(bench.F().Random(), expected);
  }
  // Both branches ran often.
  EXPECT_GT(rearmost, 1000);
  EXPECT_LT(rearmost, 9000);
}

TEST_F(PositioningTest, SupportRearmostCoversTheOwnGoal) {
  auto& support = bench.Add<SupportAction>("a/support");
  support.RadiusInner = 4_fp;
  support.RadiusOuter = 8_fp;
  ASSERT_EQ(bench.Freeze(), "");
  SetPersonality(bench.F(), bot, EPersonalityID::Protective, 0.5_fp);
  bench.Place(bot, V(-35_fp, 0_fp));  // behind both mates
  bench.TheBall().lastPlayerHeld = enemyA;  // the anchor, at (10, 5)
  Run(support, bot);

  // At 4 + 8 x 0.5 = 8 from the anchor, on the line to (-40, 0).
  const FPVector2 anchor = V(10_fp, 5_fp);
  const FPVector2 t = Target(bot);
  ExpectNear(sim::Distance(t, anchor), 8_fp, 70);
  EXPECT_LT(t.x, anchor.x);
  ExpectNear(sim::Cross(t - anchor, V(-40_fp, 0_fp) - anchor), 0_fp, 3277);
  // Blue's rearmost covers (40, 0).
  bench.Place(enemyA, V(35_fp, 0_fp));
  bench.TheBall().lastPlayerHeld = bot;
  bench.Place(bot, V(0_fp, 0_fp));
  Run(support, enemyA);
  EXPECT_GT(Target(enemyA).x, 0_fp);
  EXPECT_EQ(Target(enemyA).y, 0_fp);
}

// With both personalities at 1 from the centre the angle range is inverted
// ([3 pi / 4, pi / 4)): its lower bound is taken, still with one draw. The
// bot's y sign (positive here) picks the side.
TEST_F(PositioningTest, SupportInvertedAngleRangeGivesItsLowerBound) {
  auto& support = bench.Add<SupportAction>("a/support");
  support.RadiusInner = support.RadiusOuter = 10_fp;
  ASSERT_EQ(bench.Freeze(), "");
  SetPersonality(bench.F(), bot, EPersonalityID::Protective, 1_fp);
  SetPersonality(bench.F(), bot, EPersonalityID::Aggression, 1_fp);
  bench.Place(bot, V(5_fp, 3_fp));
  bench.Place(bench.ball, V(0_fp, 0_fp));
  bench.F().Get<Velocity>(bench.ball).setHorizontalVelocity(V(0_fp, 0_fp));
  sim::FrameRandom expected = bench.F().Random();
  expected.NextU32();
  expected.NextU32();
  Run(support, bot);
  ExpectSameGenerator(bench.F().Random(), expected);
  const FPVector2 t = Target(bot);
  // 10 x (cos, sin) of 3 pi / 4, 7.0711 being raw 463413.
  ExpectNear(t.x, FP::FromRaw(-463413), 150);
  ExpectNear(t.y, FP::FromRaw(463413), 150);
}

TEST_F(PositioningTest, PostGoalWalksBackToTheKickOffPoint) {
  auto& back = bench.Add<PostGoalAction>("a/back");
  ASSERT_EQ(bench.Freeze(), "");
  auto spawn = [&](int32_t index, FPVector2 at) {
    const EntityRef e = bench.F().Create();
    bench.F().Add<sim::Transform2D>(e)->position = at;
    *bench.F().Add<SpawnPoint>(e) = SpawnPoint{ESpawnPointType::Character, index};
  };
  spawn(3, V(5_fp, 5_fp));  // team 1, slot 0
  spawn(0, V(-10_fp, 2_fp));
  spawn(4, V(10_fp, -2_fp));

  struct Case {
    EntityRef who;
    FPVector2 spawn;
    FP direction;
  };
  for (const Case& k : {Case{bot, V(-10_fp, 2_fp), 1_fp}, Case{enemyB, V(10_fp, -2_fp), -1_fp}}) {
    sim::FrameRandom expected = bench.F().Random();
    const int32_t along = expected.Next(-10, 20);
    const int32_t across = expected.Next(-10, 10);
    Run(back, k.who);
    EXPECT_EQ(Target(k.who), k.spawn + V(k.direction * along, FP::FromInt(across)));
    ExpectSameGenerator(bench.F().Random(), expected);
  }

  // No point for slot 2 of team 1 (index 5): nothing drawn, the target stays.
  bench.F().Get<Bot>(enemyC).TargetLocation = V(1_fp, 1_fp);
  const sim::FrameRandom before = bench.F().Random();
  Run(back, enemyC);
  EXPECT_EQ(Target(enemyC), V(1_fp, 1_fp));
  ExpectSameGenerator(bench.F().Random(), before);
}

}  // namespace
}  // namespace ts::bot_nodes::test
