// The effort budget and the actions that turn a target into move input.
#include <gtest/gtest.h>

#include "simulation/bots/effort_actions.h"
#include "simulation/bots/movement_actions.h"
#include "simulation/bots/node_test_fixture.h"

namespace ts::bot_nodes::test {
namespace {

// A red bot at the origin with its mates far off, on tick 5.
class MovementTest : public ::testing::Test {
 protected:
  MovementTest() {
    bot = bench.AddCharacter({0, 0, V(0_fp, 0_fp)});
    mateB = bench.AddCharacter({0, 1, V(-30_fp, 10_fp)});
    mateA = bench.AddCharacter({0, 2, V(-30_fp, -10_fp)});
    bench.F().Globals().tick = 5;
  }
  template <class T>
  void Run(const T& node) {
    AIContext c = bench.ContextFor(bot);
    node.Update(bench.F(), bot, c);
  }
  Bot& TheBot() { return bench.F().Get<Bot>(bot); }
  InputData& Input() { return bench.F().Get<Controller>(bot).Input; }

  NodeBench bench;
  EntityRef bot, mateA, mateB;
};

TEST_F(MovementTest, ActionPointsDrainAndRefillAtTheirEdges) {
  struct Case {
    const char* name;
    int32_t points;
    bool drained;
    int32_t refill, drain;  // both bounds of each range
    int32_t pointsAfter;
    bool drainedAfter;
    bool dashReleased;
  };
  const Case cases[] = {
      {"drain to exactly 0", 3, false, 0, 3, 0, false, false},
      {"drain below 0", 3, false, 0, 4, 0, true, true},
      {"refill to 100", 95, true, 5, 0, 100, false, false},
      {"refill short of 100", 95, true, 4, 0, 99, true, false},
      {"refill past 100", 99, true, 50, 0, 100, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto& node = bench.Add<UpdateActionPoints>(std::string("a/points/") + k.name);
    node.RefillMin = node.RefillMax = k.refill;
    node.DrainMin = node.DrainMax = k.drain;
    TheBot().ActionPoints = k.points;
    TheBot().Drained = k.drained;
    Input().Dash = sim::Button{2, 0, 2};  // held since tick 2
    sim::FrameRandom expected = bench.F().Random();
    expected.NextFP();

    Run(node);
    EXPECT_EQ(TheBot().ActionPoints, k.pointsAfter);
    EXPECT_EQ(bool(TheBot().Drained), k.drainedAfter);
    EXPECT_EQ(Input().Dash.IsDown(), !k.dashReleased);
    if (k.dashReleased) {
      EXPECT_TRUE(Input().Dash.WasReleased());
    }
    ExpectSameGenerator(bench.F().Random(), expected);
  }
}

// Intensity scales the refill draw, not the drain: with the refill's range
// [0, 100] and Intensity 0, the refill is 0 whatever the draw.
TEST_F(MovementTest, IntensityScalesOnlyTheRefill) {
  auto& node = bench.Add<UpdateActionPoints>("a/points");
  node.RefillMin = 0;
  node.RefillMax = 100;
  node.DrainMin = 0;
  node.DrainMax = 100;
  TheBot().PersonalityValues[static_cast<int32_t>(EPersonalityID::Intensity)] = 0_fp;
  for (int i = 0; i < 20; ++i) {
    TheBot().ActionPoints = 40;
    TheBot().Drained = true;
    Run(node);
    EXPECT_EQ(TheBot().ActionPoints, 40);
  }
  TheBot().PersonalityValues[static_cast<int32_t>(EPersonalityID::Intensity)] = 1_fp;
  for (int i = 0; i < 20; ++i) {
    sim::FrameRandom copy = bench.F().Random();
    const FP r = copy.NextFP();
    TheBot().ActionPoints = 0;
    TheBot().Drained = true;
    Run(node);
    EXPECT_EQ(TheBot().ActionPoints, sim::fp::Floor(r * 100).AsInt());
  }
}

TEST_F(MovementTest, MoveToTargetSpeedSprintAndTurn) {
  auto& move = bench.Add<MoveToTarget>("a/move");
  move.DistanceMin = 1_fp;
  move.DistanceMax = 5_fp;
  move.DistanceSprint = 10_fp;
  move.TurnRate = 1_fp;
  move.DrainedMovementSpeed = 0.5_fp;
  auto& equal = bench.Add<MoveToTarget>("a/equal");
  equal.DistanceMin = equal.DistanceMax = 3_fp;
  equal.TurnRate = 1_fp;
  ASSERT_EQ(bench.Freeze(), "");

  struct Case {
    const char* name;
    const MoveToTarget* node;
    FPVector2 target;
    bool drained;
    FPVector2 move;  // the move direction after the update
    bool dashDown;
  };
  const Case cases[] = {
      {"equal bounds stand still", &equal, V(20_fp, 0_fp), false, V(0_fp, 0_fp), true},
      {"between the bounds", &move, V(3_fp, 0_fp), false, V(0.5_fp, 0_fp), false},
      {"beyond the far bound", &move, V(0_fp, 7_fp), false, V(0_fp, 1_fp), false},
      // (d - 1) / 4 at a distance d of raw 117964 is raw 13107, 0.2; one raw
      // less falls below. (Length floors: x raw 117965 measures 117964.)
      {"just below a speed of 0.2", &move, V(FP::FromRaw(117964), 0_fp), false, V(0_fp, 0_fp), false},
      {"just at 0.2", &move, V(FP::FromRaw(117965), 0_fp), false, V(FP::FromRaw(13107), 0_fp), false},
      {"sprint just below", &move, V(FP::FromRaw(10 * 65536 - 1), 0_fp), false, V(1_fp, 0_fp), false},
      {"sprint at", &move, V(10_fp, 0_fp), false, V(1_fp, 0_fp), true},
      {"sprint above", &move, V(-12_fp, 0_fp), false, V(-1_fp, 0_fp), true},
      {"x clamped to 40", &move, V(60_fp, 0_fp), false, V(1_fp, 0_fp), true},
      {"drained: half speed, Dash untouched", &move, V(0_fp, -20_fp), true, V(0_fp, -0.5_fp), false},
      {"drained below 0.2", &move, V(2.5_fp, 0_fp), true, V(0_fp, 0_fp), false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TheBot().TargetLocation = k.target;
    TheBot().Drained = k.drained;
    Input().MoveDirection = {};
    Input().Dash = {};
    const sim::FrameRandom before = bench.F().Random();
    Run(*k.node);
    ExpectSameGenerator(bench.F().Random(), before);  // no draws
    EXPECT_EQ(Input().MoveDirection, k.move);
    EXPECT_EQ(Input().Dash.IsDown(), k.dashDown);
  }

  // The x clamp is the node's: at 40 by default, at 5 the target at 8 is
  // within the far bound.
  move.ClampXPosition = 5_fp;
  TheBot().Drained = false;
  TheBot().TargetLocation = V(8_fp, 0_fp);
  Run(move);
  EXPECT_EQ(Input().MoveDirection, V(1_fp, 0_fp));
  EXPECT_FALSE(Input().Dash.IsDown());

  // A drained bot leaves a held Dash held.
  Input().Dash = sim::Button{2, 0, 5};
  TheBot().Drained = true;
  TheBot().TargetLocation = V(1_fp, 0_fp);
  Run(move);
  EXPECT_TRUE(Input().Dash.IsDown());
}

// Turning blends the current move direction with the target's: TurnRate 0
// keeps the direction, 0.5 halves the angle, and the goal area turns 0.75.
TEST_F(MovementTest, MoveToTargetTurnsTowardsTheTarget) {
  auto& move = bench.Add<MoveToTarget>("a/move");
  move.DistanceMin = 0_fp;
  move.DistanceMax = 1_fp;
  move.DistanceSprint = 100_fp;
  move.TurnRate = 0_fp;
  TheBot().TargetLocation = V(0_fp, 10_fp);  // up; the bot moves right

  Input().MoveDirection = V(1_fp, 0_fp);
  Run(move);
  EXPECT_EQ(Input().MoveDirection, V(1_fp, 0_fp));

  move.TurnRate = 0.5_fp;
  Run(move);
  EXPECT_EQ(Input().MoveDirection, sim::Normalized(V(0.5_fp, 0.5_fp)));

  bench.F().Get<Character>(bot).InGoalArea = true;
  Input().MoveDirection = V(1_fp, 0_fp);
  Run(move);
  EXPECT_EQ(Input().MoveDirection, sim::Normalized(V(0.25_fp, 0.75_fp)));
}

TEST_F(MovementTest, KeepDistancePushesFromCloseMates) {
  auto& keep = bench.Add<KeepDistanceToTeamMates>("a/keep");
  keep.distMin = 2_fp;
  keep.distMax = 6_fp;
  auto& equal = bench.Add<KeepDistanceToTeamMates>("a/equal");
  ASSERT_EQ(bench.Freeze(), "");
  TheBot().PersonalityValues[static_cast<int32_t>(EPersonalityID::Teamsense)] = 1_fp;

  // Mate A inside distMin pushes fully, mate B halfway between the bounds
  // pushes half; the sum is clamped to length 1.
  bench.Place(mateA, V(1_fp, 0_fp));
  bench.Place(mateB, V(0_fp, 4_fp));
  Input().MoveDirection = {};
  Run(keep);
  EXPECT_EQ(Input().MoveDirection, sim::ClampMagnitude(V(-1_fp, -0.5_fp), 1_fp));

  // Teamsense scales the push; mates at distMax or farther add nothing.
  TheBot().PersonalityValues[static_cast<int32_t>(EPersonalityID::Teamsense)] = 0.5_fp;
  bench.Place(mateB, V(0_fp, 6_fp));
  Input().MoveDirection = V(0_fp, 0.25_fp);
  Run(keep);
  EXPECT_EQ(Input().MoveDirection, V(-0.5_fp, 0.25_fp));

  // Equal bounds (both 0) push nothing, even from a mate on the bot itself.
  bench.Place(mateA, V(0_fp, 0_fp));
  bench.Place(mateB, V(0.5_fp, 0_fp));
  Input().MoveDirection = V(0.25_fp, 0_fp);
  Run(equal);
  EXPECT_EQ(Input().MoveDirection, V(0.25_fp, 0_fp));
}

}  // namespace
}  // namespace ts::bot_nodes::test
