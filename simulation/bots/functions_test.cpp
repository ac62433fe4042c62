/*
 * Checks the function nodes that feed parameters: arithmetic, random ranges, match quantities and
 * a query over team positions. Each test adds its nodes and sets their parameters before Freeze,
 * then runs them for a blue bot at (20, 0) and compares the fixed-point results exactly. Run makes
 * a new context for each call, so targets, personality values and blackboard entries changed in
 * between take effect. The last test links nodes by asset path, so that one Decide call pulls its
 * value through two functions down to the blackboard.
 */
#include <gtest/gtest.h>

#include <string>

#include "simulation/bots/arithmetic_functions.h"
#include "simulation/bots/match_functions.h"
#include "simulation/bots/node_test_fixture.h"
#include "simulation/bots/value_decisions.h"

namespace ts::bot_nodes::test {
namespace {

using P = bots::AIParam<FP>;
using PV = bots::AIParam<FPVector2>;
using PI = bots::AIParam<int32_t>;
using PE = bots::AIParam<EntityRef>;

class FunctionTest : public ::testing::Test {
 protected:
  FunctionTest() { bot = bench.AddCharacter({1, 0, V(20_fp, 0_fp)}); }  // blue attacks -x
  // Returns whatever type the node's Execute gives: a number, a vector or an entity.
  template <class T>
  auto Run(const T& node) {
    AIContext c = bench.ContextFor(bot);
    return node.Execute(bench.F(), bot, c);
  }
  // The types of a and b come from the node's own parameters, so one helper builds pairs of
  // numbers, pairs of vectors and, as MultiplyVector2 needs, a vector with a number. It fits only
  // nodes that have Value0 and Value1.
  template <class T>
  T& Binary(const std::string& path, decltype(T::Value0.param) a, decltype(T::Value1.param) b) {
    T& node = bench.Add<T>(path);
    node.Value0 = a;
    node.Value1 = b;
    return node;
  }

  NodeBench bench;
  EntityRef bot;
};

TEST_F(FunctionTest, Arithmetic) {
  // Length 5, which gives the unit vector (0.6, -0.8) below and lets the clamp to 6 leave the
  // vector as it is.
  const FPVector2 v = V(3_fp, -4_fp);
  auto& add = Binary<AddFP>("f/add", P::Constant(1.5_fp), P::Constant(2_fp));
  auto& sub = Binary<SubtractFP>("f/sub", P::Constant(1.5_fp), P::Constant(2_fp));
  auto& mul = Binary<MultiplyFP>("f/mul", P::Constant(1.5_fp), P::Constant(-2_fp));
  auto& div = Binary<DivideFP>("f/div", P::Constant(3_fp), P::Constant(2_fp));
  // Dividing by zero has a defined result for these nodes: 0, or the zero vector in divVZero.
  auto& divZero = Binary<DivideFP>("f/divZero", P::Constant(3_fp), P::Constant(0_fp));
  auto& min = Binary<MinFP>("f/min", P::Constant(3_fp), P::Constant(-2_fp));
  auto& max = Binary<MaxFP>("f/max", P::Constant(3_fp), P::Constant(-2_fp));
  auto& addV = Binary<AddVector2>("f/addV", PV::Constant(v), PV::Constant(V(1_fp, 1_fp)));
  auto& subV = Binary<SubtractVector2>("f/subV", PV::Constant(v), PV::Constant(V(1_fp, 1_fp)));
  auto& mulV = Binary<MultiplyVector2>("f/mulV", PV::Constant(v), P::Constant(0.5_fp));
  auto& divV = Binary<DivideVector2>("f/divV", PV::Constant(v), P::Constant(2_fp));
  auto& divVZero = Binary<DivideVector2>("f/divVZero", PV::Constant(v), P::Constant(0_fp));
  auto& lerp = bench.Add<LerpFP>("f/lerp");
  lerp.A = P::Constant(2_fp);
  lerp.B = P::Constant(4_fp);
  lerp.T = P::Constant(1.5_fp);  // clamped to 1
  auto& lerpV = bench.Add<LerpVector2>("f/lerpV");
  lerpV.A = PV::Constant(V(0_fp, 2_fp));
  lerpV.B = PV::Constant(V(4_fp, 0_fp));
  // x is 0 + 4 x 0.25 = 1 and y is 2 - 2 x 0.25 = 1.5.
  lerpV.T = P::Constant(0.25_fp);
  auto& lerpVLow = bench.Add<LerpVector2>("f/lerpVLow");
  lerpVLow.A = PV::Constant(V(0_fp, 2_fp));
  lerpVLow.B = PV::Constant(V(4_fp, 0_fp));
  lerpVLow.T = P::Constant(-1_fp);  // clamped to 0
  auto& norm = bench.Add<NormalizeVector2>("f/norm");
  norm.Value = PV::Constant(v);
  auto& normZero = bench.Add<NormalizeVector2>("f/normZero");
  // A zero vector has no direction; the expected result is the zero vector again.
  normZero.Value = PV::Constant({});
  auto& clamp = bench.Add<ClampMagnitudeVector2>("f/clamp");
  // Length 4 is over the limit of 2.5, so the vector is shortened and keeps its direction: (0,
  // -2.5).
  clamp.Value = PV::Constant(V(0_fp, -4_fp));
  clamp.Magnitude = P::Constant(2.5_fp);
  auto& clampLonger = bench.Add<ClampMagnitudeVector2>("f/clampLonger");
  clampLonger.Value = PV::Constant(v);
  clampLonger.Magnitude = P::Constant(6_fp);
  ASSERT_EQ(bench.Freeze(), "");

  EXPECT_EQ(Run(add), 3.5_fp);
  EXPECT_EQ(Run(sub), -0.5_fp);
  EXPECT_EQ(Run(mul), -3_fp);
  EXPECT_EQ(Run(div), 1.5_fp);
  EXPECT_EQ(Run(divZero), 0_fp);
  EXPECT_EQ(Run(min), -2_fp);
  EXPECT_EQ(Run(max), 3_fp);
  EXPECT_EQ(Run(addV), V(4_fp, -3_fp));
  EXPECT_EQ(Run(subV), V(2_fp, -5_fp));
  EXPECT_EQ(Run(mulV), V(1.5_fp, -2_fp));
  EXPECT_EQ(Run(divV), V(1.5_fp, -2_fp));
  EXPECT_EQ(Run(divVZero), FPVector2{});
  EXPECT_EQ(Run(lerp), 4_fp);
  EXPECT_EQ(Run(lerpV), V(1_fp, 1.5_fp));
  EXPECT_EQ(Run(lerpVLow), V(0_fp, 2_fp));
  EXPECT_EQ(Run(norm), V(0.6_fp, -0.8_fp));
  EXPECT_EQ(Run(normZero), FPVector2{});
  EXPECT_EQ(Run(clamp), V(0_fp, -2.5_fp));
  EXPECT_EQ(Run(clampLonger), v);
}

TEST_F(FunctionTest, RandomRangesDrawOnceIncludingBothEnds) {
  auto& four = bench.Add<GetRandomRange>("f/four");
  four.min = PI::Constant(4);
  four.max = PI::Constant(4);
  auto& inverted = bench.Add<GetRandomRange>("f/inverted");
  // With min above max the result is min, here 5, and not an error or a value from 2 to 5.
  inverted.min = PI::Constant(5);
  inverted.max = PI::Constant(2);
  auto& dice = bench.Add<GetRandomRange>("f/dice");
  dice.min = PI::Constant(1);
  dice.max = PI::Constant(3);
  auto& tiny = bench.Add<GetRandomRangeFP>("f/tiny");
  tiny.min = P::Constant(FP::FromRaw(0));
  tiny.max = P::Constant(FP::FromRaw(1));
  auto& invertedFP = bench.Add<GetRandomRangeFP>("f/invertedFP");
  invertedFP.min = P::Constant(2_fp);
  invertedFP.max = P::Constant(1_fp);
  ASSERT_EQ(bench.Freeze(), "");

  struct Case {
    const GetRandomRange& node;
    int32_t lo, hi;
  };
  const Case cases[] = {{four, 4, 4}, {inverted, 5, 5}, {dice, 1, 3}};
  for (const Case& c : cases) {
    bool seen[2] = {false, false};
    for (int i = 0; i < 200; ++i) {
      sim::FrameRandom expected = bench.F().Random();
      // The copy gets the node's own bounds, inverted ones included, so both the value and the use
      // of the generator have to match.
      const int32_t want = expected.NextInclusive(c.node.min.param.value, c.node.max.param.value);
      const int32_t got = Run(c.node);
      EXPECT_EQ(got, want);
      EXPECT_GE(got, c.lo);
      EXPECT_LE(got, c.hi);
      // For the dice range, 200 draws from three values miss an end with negligible chance, so
      // this shows that max itself can come up.
      seen[0] |= got == c.lo;
      seen[1] |= got == c.hi;
      ExpectSameGenerator(bench.F().Random(), expected);
    }
    EXPECT_TRUE(seen[0] && seen[1]) << c.lo << ".." << c.hi;
  }

  sim::FrameRandom expected = bench.F().Random();
  // The FP range uses up one 32-bit draw even when min above max leaves nothing to choose.
  expected.NextU32();
  EXPECT_EQ(Run(invertedFP), 2_fp);
  ExpectSameGenerator(bench.F().Random(), expected);

  // The upper end of a one-raw range comes about once in 65537 draws.
  bool low = false, high = false;
  // Two million tries are about 30 times the mean wait for the upper end, so missing it by chance
  // is practically ruled out; the loop stops once both ends have come.
  for (int i = 0; i < 2000000 && !(low && high); ++i) {
    const FP got = Run(tiny);
    ASSERT_TRUE(got.raw == 0 || got.raw == 1) << got.raw;
    (got.raw == 0 ? low : high) = true;
  }
  EXPECT_TRUE(low && high);
}

TEST_F(FunctionTest, MatchQuantities) {
  const EntityRef mateB = bench.AddCharacter({1, 1, V(10_fp, 0_fp)});
  const EntityRef mateA = bench.AddCharacter({1, 2, V(-40_fp, 6_fp)});
  auto& targetDistance = bench.Add<GetDistanceToTarget>("f/targetDistance");
  auto& forwardSelf = bench.Add<GetForwardPosition>("f/forwardSelf");
  auto& forwardA = bench.Add<GetForwardPosition>("f/forwardA");
  forwardA.TeamMate = ETeamMate::A;
  auto& forwardB = bench.Add<GetForwardPosition>("f/forwardB");
  forwardB.TeamMate = ETeamMate::B;
  auto& range = bench.Add<RangeFromPersonality>("f/range");
  range.PersonalityID = EPersonalityID::Teamsense;
  range.MinValue = -1_fp;
  range.MaxValue = 1_fp;
  auto& ballEntity = bench.Add<GetBallEntity>("f/ball");
  auto& ballTimer = bench.Add<GetBallTimer>("f/ballTimer");
  // Bound by path to the node added just above, so running ballTimer first runs GetBallEntity to
  // learn which ball to read.
  ballTimer.BallEntity = PE::FromFunction(sim::AssetRefFromPath("f/ball"));
  auto& position = bench.Add<GetEntityPosition>("f/position");
  position.Entity = PE::FromBlackboard("Mark");
  auto& distance = bench.Add<GetDistance>("f/distance");
  distance.Position = PV::Constant(V(23_fp, 4_fp));
  auto& ballDistance = bench.Add<GetDistanceToBall>("f/ballDistance");
  ballDistance.TeamMate = ETeamMate::B;
  ASSERT_EQ(bench.Freeze(), "");

  // The largest 32-bit raw value stands for no distance, both without a target and with a target
  // that has lost its position. A test for a near target then fails, which a result of 0 would not
  // ensure.
  EXPECT_EQ(Run(targetDistance), FP::FromRaw(2147483647));
  bench.F().Get<Character>(bot).Target = mateB;
  EXPECT_EQ(Run(targetDistance), 10_fp);
  bench.F().Remove<sim::Transform2D>(mateB);
  EXPECT_EQ(Run(targetDistance), FP::FromRaw(2147483647));

  // Blue attacks towards -x, so the position is -x / 40: the bot's 20 gives -0.5 and mate A's -40
  // gives 1.
  EXPECT_EQ(Run(forwardSelf), -0.5_fp);
  EXPECT_EQ(Run(forwardA), 1_fp);
  EXPECT_EQ(Run(forwardB), 0_fp) << "mate B lost its position";

  Bot& b = bench.F().Get<Bot>(bot);
  b.PersonalityValues[static_cast<int32_t>(EPersonalityID::Teamsense)] = 0.75_fp;
  // -1 + 2 x 0.75 = 0.5. The value 3 set next lies outside 0..1 and is held at the upper end, 1.
  EXPECT_EQ(Run(range), 0.5_fp);
  b.PersonalityValues[static_cast<int32_t>(EPersonalityID::Teamsense)] = 3_fp;
  EXPECT_EQ(Run(range), 1_fp);

  EXPECT_EQ(Run(ballEntity), bench.ball);
  bench.TheBall().Timer = 2.5_fp;
  EXPECT_EQ(Run(ballTimer), 2.5_fp);

  EXPECT_EQ(Run(position), FPVector2{}) << "no entity under the key";
  bots::BlackboardOf(bench.F(), bot).Set(bots::AIKey::FromName("Mark"), mateA);
  EXPECT_EQ(Run(position), V(-40_fp, 6_fp));

  // From (20, 0) to (23, 4) the sides are 3 and 4, so the distance is 5.
  EXPECT_EQ(Run(distance), 5_fp);
  bench.Place(bench.ball, V(-40_fp, 0_fp));
  EXPECT_EQ(Run(ballDistance), 40_fp) << "mate B's empty position is (0, 0)";
}

// Closest, farthest and mean among the others, by mask; ties keep the first visited.
TEST_F(FunctionTest, QueryTeamEntityPosition) {
  // The first index is the mask and the second the query, both as enum values; the lambda at()
  // relies on the same order.
  QueryTeamEntityPosition* query[3][3];
  for (int m = 0; m < 3; ++m)
    for (int q = 0; q < 3; ++q) {
      query[m][q] = &bench.Add<QueryTeamEntityPosition>("f/query" + std::to_string(m) + std::to_string(q));
      query[m][q]->Mask = static_cast<ETeamEntityMask>(m);
      query[m][q]->Query = static_cast<EDistanceQuery>(q);
    }
  ASSERT_EQ(bench.Freeze(), "");
  auto at = [&](ETeamEntityMask m, EDistanceQuery q) {
    return Run(*query[static_cast<int>(m)][static_cast<int>(q)]);
  };
  for (int m = 0; m < 3; ++m)
    for (int q = 0; q < 3; ++q) EXPECT_EQ(Run(*query[m][q]), FPVector2{}) << "no candidates";

  // The bot is at (20, 0). Friends: (23, 0) and (20, 3) tie at 3; (20, -9).
  // Enemies: (12, 0), (28, 0) tie at 8; (20, 9.5).
  bench.AddCharacter({1, 1, V(23_fp, 0_fp)});
  bench.AddCharacter({1, 2, V(20_fp, 3_fp)});
  bench.AddCharacter({0, 0, V(12_fp, 0_fp)});
  bench.AddCharacter({0, 1, V(28_fp, 0_fp)});
  bench.AddCharacter({0, 2, V(20_fp, 9.5_fp)});
  // At distance 9 it is the farthest friend, so the Farthest check fails if the query looks only
  // at the team slots.
  const EntityRef extra = bench.F().Create();  // a friend outside the team slots
  bench.F().Add<Character>(extra);
  *bench.F().Add<TeamLink>(extra) = TeamLink{0, 1};
  bench.F().Add<sim::Transform2D>(extra)->position = V(20_fp, -9_fp);
  // At distance 0.5 it would win Closest for Everyone if an entity without a TeamLink counted.
  const EntityRef noTeam = bench.F().Create();  // not a candidate
  bench.F().Add<Character>(noTeam);
  bench.F().Add<sim::Transform2D>(noTeam)->position = V(20_fp, 0.5_fp);

  using M = ETeamEntityMask;
  using Q = EDistanceQuery;
  EXPECT_EQ(at(M::Friendly, Q::Closest), V(23_fp, 0_fp));
  EXPECT_EQ(at(M::Friendly, Q::Farthest), V(20_fp, -9_fp));
  // x is (23 + 20 + 20) / 3 = 21 and y is (0 + 3 - 9) / 3 = -2.
  EXPECT_EQ(at(M::Friendly, Q::Average), V(21_fp, -2_fp));
  EXPECT_EQ(at(M::Enemy, Q::Closest), V(12_fp, 0_fp));
  EXPECT_EQ(at(M::Enemy, Q::Farthest), V(20_fp, 9.5_fp));
  // The mean is a whole-number division of the raw sum: 9.5 is raw 622592, and a third of it is
  // cut to 207530. The check for Everyone does the same with the sums 123 and 3.5 over six
  // characters.
  EXPECT_EQ(at(M::Enemy, Q::Average), V(20_fp, FP::FromRaw(9.5_fp .raw / 3)));
  EXPECT_EQ(at(M::Everyone, Q::Closest), V(23_fp, 0_fp));
  EXPECT_EQ(at(M::Everyone, Q::Farthest), V(20_fp, 9.5_fp));
  EXPECT_EQ(at(M::Everyone, Q::Average), V(FP::FromRaw((123_fp).raw / 6), FP::FromRaw((3.5_fp).raw / 6)));
}

// A decision's parameter bound to a function whose own parameter is bound to
// a function reading the blackboard; its other parameter reads a key of an
// agent without a configuration set, which gives the key's default.
TEST_F(FunctionTest, ParametersResolveThroughFunctions) {
  auto& position = bench.Add<GetEntityPosition>("f/markPosition");
  position.Entity = PE::FromBlackboard("Mark");
  auto& distance = bench.Add<GetDistance>("f/markDistance");
  distance.Position = PV::FromFunction(sim::AssetRefFromPath("f/markPosition"));
  // near asks f/markDistance for Value0, which asks f/markPosition for its Position, which reads
  // the entity under Mark. With the mark at (25, 0) that makes 5, below the default Reach of 6.
  auto& near = bench.Add<ComparisonFP>("d/markNear");
  near.Value0 = P::FromFunction(sim::AssetRefFromPath("f/markDistance"));
  near.Value1 = P::FromConfig("Reach", 6_fp);
  near.Comparison = EValueComparison::LessThan;
  ASSERT_EQ(bench.Freeze(), "");

  const EntityRef mark = bench.AddCharacter({0, 0, V(25_fp, 0_fp)});
  AIContext c = bench.ContextFor(bot);
  EXPECT_FALSE(near.Decide(bench.F(), bot, c)) << "no mark: (0, 0) is 20 away";
  bots::BlackboardOf(bench.F(), bot).Set(bots::AIKey::FromName("Mark"), mark);
  // Built again after the blackboard has changed, as Run does for each of its calls.
  c = bench.ContextFor(bot);
  EXPECT_EQ(distance.Execute(bench.F(), bot, c), 5_fp);
  EXPECT_TRUE(near.Decide(bench.F(), bot, c));
}

}  // namespace
}  // namespace ts::bot_nodes::test
