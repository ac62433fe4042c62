/*
 * Sets a bot, two mates and two opponents on a bench and checks both pass decisions against tables
 * of cases. The opponents start off the lanes, Block or Place moves them in, and Decide builds a
 * context and asks the node. Nodes are added and the bench is frozen before the first question.
 * The cases of a test share one bench, so each sets again what it depends on.
 */
#include "simulation/bots/pass_decisions.h"

#include <gtest/gtest.h>

#include "simulation/bots/node_test_fixture.h"

namespace ts::bot_nodes::test {
namespace {

// The red bot at the origin passes to mate A at (10, 0); mate B stands at
// (0, 10). Two blue characters can block lane A at (5, 0) and lane B at (0, 5).
class PassTest : public ::testing::Test {
 protected:
  explicit PassTest(std::vector<sim::StaticCollider2D> walls = {}) : bench(std::move(walls)) {
    // For the bot in slot 0, slot 2 is mate A and slot 1 is mate B, so the letters do not follow
    // the slot order.
    bot = bench.AddCharacter({0, 0, V(0_fp, 0_fp)});
    mateB = bench.AddCharacter({0, 1, V(0_fp, 10_fp)});
    mateA = bench.AddCharacter({0, 2, V(10_fp, 0_fp)});
    onLaneA = bench.AddCharacter({1, 0, V(30_fp, 30_fp)});
    onLaneB = bench.AddCharacter({1, 1, V(-30_fp, 30_fp)});
    bench.F().Get<Character>(bot).Target = mateA;
    bench.F().Get<Bot>(bot).PersonalityValues[static_cast<int32_t>(EPersonalityID::Reactivity)] = 1_fp;
  }
  template <class T>
  bool Decide(const T& node) {
    // Built anew on each call, so that a node is not judged on a context from before the last
    // Place.
    AIContext c = bench.ContextFor(bot);
    return node.Decide(bench.F(), bot, c);
  }
  // Both opponents are placed on each call, so a blocker from the case before does not stay on its
  // lane.
  void Block(bool laneA, bool laneB) {
    bench.Place(onLaneA, laneA ? V(5_fp, 0_fp) : V(30_fp, 30_fp));
    bench.Place(onLaneB, laneB ? V(0_fp, 5_fp) : V(-30_fp, 30_fp));
  }

  NodeBench bench;
  EntityRef bot, mateA, mateB, onLaneA, onLaneB;
};

TEST_F(PassTest, FreeTargetLooksAlongThreeRays) {
  auto& free = bench.Add<DoIHaveAFreeTarget>("d/free");
  ASSERT_EQ(bench.Freeze(), "");
  EXPECT_TRUE(Decide(free)) << "only the bot and its target on the rays";

  struct Case {
    const char* what;
    FPVector2 at;
    FP vertical;
    bool expected;
  };
  // At x = 8 the side rays run 8 x tan(5 degrees) = 0.70 from the axis, close to the bodies at
  // 0.75. The rays end about 10 from the bot, so a body at 13 is not reached.
  const Case cases[] = {
      {"on the +5 degree ray only", V(8_fp, 0.75_fp), 0_fp, false},
      {"on the -5 degree ray only", V(8_fp, -0.75_fp), 0_fp, false},
      {"beside every ray", V(5_fp, 3_fp), 0_fp, true},
      {"beyond the target", V(13_fp, 0_fp), 0_fp, true},
      {"above the bot's height", V(5_fp, 0_fp), 5_fp, true},
      {"on the line", V(5_fp, 0_fp), 0_fp, false},
  };
  for (const Case& c : cases) {
    bench.Place(onLaneA, c.at);
    bench.F().Get<sim::Transform2DVertical>(onLaneA).position = c.vertical;
    EXPECT_EQ(Decide(free), c.expected) << c.what;
  }

  bench.F().Get<Character>(bot).Target = EntityRef::None();
  EXPECT_FALSE(Decide(free)) << "no target";
}

TEST_F(PassTest, ValidPassTargetOverTimersTargetsAndLanes) {
  auto& pass = bench.Add<CheckValidPassTarget>("d/pass");
  pass.PlayerLayerMask = sim::LayerMask::Of(kPlayerLayer);
  ASSERT_EQ(bench.Freeze(), "");

  struct Case {
    FP timer;
    bool human, blockA, blockB, expected;
  };
  // Thresholds with Reactivity 1: free 0.5, human 0.75, any 1.
  const Case cases[] = {
      {0.4_fp, true, false, false, false},  {0.6_fp, false, false, false, true},
      {0.6_fp, false, true, false, true},   {0.6_fp, false, false, true, true},
      {0.6_fp, false, true, true, false},   {0.6_fp, true, true, true, false},
      {0.8_fp, true, true, true, true},     {0.8_fp, false, true, true, false},
      {0.8_fp, false, true, false, true},   {1_fp, false, true, true, true},
      {1_fp, true, true, true, true},
  };
  for (const Case& c : cases) {
    bench.F().Get<Bot>(bot).ShouldPassTimer = c.timer;
    // The link is what makes the target count as a human's; it comes off after each case.
    if (c.human) bench.F().Add<PlayerLink>(mateA);
    Block(c.blockA, c.blockB);
    EXPECT_EQ(Decide(pass), c.expected) << c.timer.raw << (c.human ? " human" : " bot") << c.blockA << c.blockB;
    bench.F().Remove<PlayerLink>(mateA);
  }

  // Reactivity scales every threshold: at 2, a timer of 1.5 passes only to a human.
  bench.F().Get<Bot>(bot).PersonalityValues[static_cast<int32_t>(EPersonalityID::Reactivity)] = 2_fp;
  // The minimums are now 1, 1.5 and 2. With both lanes blocked only the human one can be met, and
  // 1.5 meets it exactly because the test is >=.
  bench.F().Get<Bot>(bot).ShouldPassTimer = 1.5_fp;
  Block(true, true);
  EXPECT_FALSE(Decide(pass));
  bench.F().Add<PlayerLink>(mateA);
  EXPECT_TRUE(Decide(pass));
  bench.F().Remove<PlayerLink>(mateA);

  bench.F().Get<Character>(bot).Target = EntityRef::None();
  // Far above each minimum, so only the missing target can make this false.
  bench.F().Get<Bot>(bot).ShouldPassTimer = 5_fp;
  EXPECT_FALSE(Decide(pass)) << "no target";
}

TEST_F(PassTest, EmptyMaskLeavesLaneAClear) {
  auto& pass = bench.Add<CheckValidPassTarget>("d/pass");
  ASSERT_EQ(bench.Freeze(), "");
  bench.F().Get<Bot>(bot).ShouldPassTimer = 0.6_fp;
  // With lane B blocked, a true answer can only come from lane A, whose mask is empty.
  Block(true, true);
  EXPECT_TRUE(Decide(pass));
  bench.F().Get<Bot>(bot).ShouldPassTimer = 0.4_fp;
  EXPECT_FALSE(Decide(pass));
}

// A wall of the map across lane A, on "Arena".
std::vector<sim::StaticCollider2D> WallOnLaneA() {
  sim::StaticCollider2D wall;
  wall.shape = sim::Shape2D::Box(V(0.5_fp, 2_fp));
  wall.position = V(5_fp, 0_fp);
  wall.layer = kArenaLayer;
  return {wall};
}

class PassWallTest : public PassTest {
 protected:
  PassWallTest() : PassTest(WallOnLaneA()) {}
};

TEST_F(PassWallTest, MapColliderOnALaneBlocksIt) {
  auto& throughWalls = bench.Add<CheckValidPassTarget>("d/pass");
  throughWalls.PlayerLayerMask = sim::LayerMask::Of(kPlayerLayer) | sim::LayerMask::Of(kArenaLayer);
  auto& playersOnly = bench.Add<CheckValidPassTarget>("d/passPlayers");
  playersOnly.PlayerLayerMask = sim::LayerMask::Of(kPlayerLayer);
  ASSERT_EQ(bench.Freeze(), "");
  bench.F().Get<Bot>(bot).ShouldPassTimer = 0.6_fp;
  // No player stands on lane A and lane B is blocked, so the wall alone makes the two nodes
  // differ.
  Block(false, true);
  EXPECT_FALSE(Decide(throughWalls));
  EXPECT_TRUE(Decide(playersOnly));
}

}  // namespace
}  // namespace ts::bot_nodes::test
