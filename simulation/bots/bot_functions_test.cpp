/*
 * Checks the shared ball queries on a bench of two full teams, and Compare on plain numbers. The
 * fixture places the characters; a test then moves the ball, a character or the holder in the
 * bench's frame and asks ContextFor for a new context before it queries again. Expected values sit
 * on the boundaries, where a strict and a non-strict comparison give different answers.
 */
#include "simulation/bots/bot_functions.h"

#include <gtest/gtest.h>

#include "simulation/bots/node_test_fixture.h"

namespace ts::bot_nodes::test {
namespace {

using namespace ts::BotFunctions;

// Three against three: red attacks +x, blue -x. Red 0 and red 1 stand 5
// from the ball at (0, 0); red 2 further away.
class BotFunctionsTest : public ::testing::Test {
 protected:
  BotFunctionsTest() {
    // A 3-4-5 triangle: 9 + 16 = 25 equals the 5 x 5 of red 1, so the squared distances tie
    // exactly, without rounding.
    red[0] = bench.AddCharacter({0, 0, V(-3_fp, 4_fp)});
    red[1] = bench.AddCharacter({0, 1, V(5_fp, 0_fp)});
    red[2] = bench.AddCharacter({0, 2, V(-10_fp, 0_fp)});
    for (int32_t s = 0; s < 3; ++s) blue[s] = bench.AddCharacter({1, s, V(FP::FromInt(10 + s), 2_fp)});
  }
  NodeBench bench;
  EntityRef red[3];
  EntityRef blue[3];
};

TEST_F(BotFunctionsTest, ClosestIsStrictSoEqualDistancesMakeNeitherClosest) {
  EXPECT_FALSE(AmIClosestToTheBall(bench.ContextFor(red[0])));
  EXPECT_FALSE(AmIClosestToTheBall(bench.ContextFor(red[1])));
  // The 0.01 adds only about 0.0001 to the squared distance of 25, some six steps of 1/65536,
  // which is still enough to break the tie for red 0.
  bench.Place(red[1], V(5_fp, 0.01_fp));
  EXPECT_TRUE(AmIClosestToTheBall(bench.ContextFor(red[0])));
  EXPECT_FALSE(AmIClosestToTheBall(bench.ContextFor(red[1])));
  EXPECT_FALSE(AmIClosestToTheBall(bench.ContextFor(red[2])));
}

TEST_F(BotFunctionsTest, DoesTeamHaveBallOverEverySelectorAndHolder) {
  struct Case {
    const char* holder;
    EntityRef who;
    bool neither, friendly, enemy;
  };
  // Sides are judged from red 0, the bot passed to every query below.
  const Case cases[] = {
      {"no holder", EntityRef::None(), true, false, false},
      {"team-mate", red[1], false, true, false},
      {"self", red[0], false, true, false},
      {"enemy", blue[2], false, false, true},
  };
  for (const Case& c : cases) {
    bench.TheBall().playerHeld = c.who;
    const AIContext ctx = bench.ContextFor(red[0]);
    EXPECT_EQ(DoesTeamHaveBall(bench.F(), red[0], ctx, ETeamComparison::Neither), c.neither) << c.holder;
    EXPECT_EQ(DoesTeamHaveBall(bench.F(), red[0], ctx, ETeamComparison::Friendly), c.friendly) << c.holder;
    EXPECT_EQ(DoesTeamHaveBall(bench.F(), red[0], ctx, ETeamComparison::Enemy), c.enemy) << c.holder;
    EXPECT_FALSE(DoesTeamHaveBall(bench.F(), red[0], ctx, ETeamComparison::Both)) << c.holder;
  }
  // A holder that no longer exists counts as no holder.
  const EntityRef gone = bench.F().Create();
  bench.F().Destroy(gone);
  bench.F().EndTick();
  // This handle is stale rather than None, so Neither holds only because IsHolder asks the frame
  // whether the entity exists.
  bench.TheBall().playerHeld = gone;
  EXPECT_TRUE(DoesTeamHaveBall(bench.F(), red[0], bench.ContextFor(red[0]), ETeamComparison::Neither));
}

TEST_F(BotFunctionsTest, BallBehindTheTeamIsStrictForBothDirections) {
  // Red's rearmost is red 2 at x = -10; blue's (attacking -x) is blue 2 at x = 12.
  struct Case {
    FP ballX;
    bool redBehind, blueBehind;
  };
  // One raw step is 1/65536. At exactly -10 the ball is level with red 2 and not behind; one step
  // further it is. Blue mirrors this: its rearmost is min(-10, -11, -12) = -12, and a ball one
  // step past 12 falls just below that.
  const Case cases[] = {
      {-10_fp, false, false}, {FP::FromRaw(-10 * 65536 - 1), true, false}, {12_fp, false, false},
      {FP::FromRaw(12 * 65536 + 1), false, true}, {0_fp, false, false},
  };
  for (const Case& c : cases) {
    bench.Place(bench.ball, V(c.ballX, 0_fp));
    // Any member of a team may ask, since the rearmost is taken over all three.
    EXPECT_EQ(IsTheBallBehindOurTeam(bench.ContextFor(red[1])), c.redBehind) << c.ballX.raw;
    EXPECT_EQ(IsTheBallBehindOurTeam(bench.ContextFor(blue[0])), c.blueBehind) << c.ballX.raw;
  }
}

TEST_F(BotFunctionsTest, DistancesTacticalPositionAndMin) {
  const AIContext c = bench.ContextFor(red[0]);  // mate A is slot 2, mate B slot 1
  EXPECT_EQ(GetDistanceToBall(c, ETeamMate::Self), 5_fp);
  EXPECT_EQ(GetDistanceToBall(c, ETeamMate::A), 10_fp);
  EXPECT_EQ(GetDistanceToBall(c, ETeamMate::B), 5_fp);
  // 3 is outside the selectors, so the switch falls through to the fixed 100.
  EXPECT_EQ(GetDistanceToBall(c, static_cast<ETeamMate>(3)), 100_fp);

  bench.Place(bench.ball, V(20_fp, 0_fp));
  // The same ball gives opposite signs to the two teams, because the tactical position is relative
  // to the asking side.
  EXPECT_TRUE(CheckBallTacticalPosition(bench.ContextFor(red[0]), 0.5_fp, EValueComparison::EqualTo));
  EXPECT_TRUE(CheckBallTacticalPosition(bench.ContextFor(blue[0]), -0.5_fp, EValueComparison::EqualTo));
  // The values are equal here, yet an unknown comparison still yields false.
  EXPECT_FALSE(CheckBallTacticalPosition(bench.ContextFor(red[0]), 0.5_fp, static_cast<EValueComparison>(6)));
  EXPECT_EQ(MinFP(-1_fp, 2_fp), -1_fp);
  EXPECT_EQ(MinFP(3_fp, 2_fp), 2_fp);
}

// The reference stays at 2 while the measured value moves, so swapping the operands would exchange
// the less and more columns of the four ordering rows and fail.
TEST(Compare, MeasuredValueIsOnTheLeft) {
  struct Case {
    EValueComparison comparison;
    bool less, equal, more;  // measured 1 against 2, 2 and 3
  };
  const Case cases[] = {
      {EValueComparison::UnequalTo, true, false, true},         {EValueComparison::EqualTo, false, true, false},
      {EValueComparison::LessThan, true, false, false},         {EValueComparison::LessThanOrEqualTo, true, true, false},
      {EValueComparison::MoreThan, false, false, true},         {EValueComparison::MoreThanOrEqualTo, false, true, true},
      {static_cast<EValueComparison>(-1), false, false, false}, {static_cast<EValueComparison>(6), false, false, false},
  };
  for (const Case& c : cases) {
    const int i = static_cast<int>(c.comparison);
    EXPECT_EQ(Compare(1_fp, c.comparison, 2_fp), c.less) << i;
    EXPECT_EQ(Compare(2_fp, c.comparison, 2_fp), c.equal) << i;
    EXPECT_EQ(Compare(3_fp, c.comparison, 2_fp), c.more) << i;
  }
}

}  // namespace
}  // namespace ts::bot_nodes::test
