// The kick sequence and the pass, as button and direction writes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/bots/config_set.h"
#include "platform/sim/fp_math.h"
#include "simulation/bots/kick_actions.h"
#include "simulation/bots/node_test_fixture.h"
#include "simulation/state/facing.h"

namespace ts::bot_nodes::test {
namespace {

constexpr sim::Button kHeld{2, 0, 2};  // pressed on tick 2, still down

// The bot and its mate are on team 0 and blue is on team 1, so the bot and blue aim at opposite
// goals. The bot stands at the origin, which makes a target's position equal to the offset towards
// it.
class KickTest : public ::testing::Test {
 protected:
  KickTest() {
    bot = bench.AddCharacter({0, 0, V(0_fp, 0_fp)});
    mate = bench.AddCharacter({0, 1, V(-3_fp, 4_fp)});
    blue = bench.AddCharacter({1, 0, V(10_fp, 0_fp)});
    // Later than the tick 2 of kHeld, so a button released by a node shows its release on the
    // current tick.
    bench.F().Globals().tick = 7;
  }
  template <class T>
  void Run(const T& node, EntityRef who, const bots::ConfigSet* config = nullptr) {
    AIContext c = bench.ContextFor(who);
    // Replaces the context's configuration on every run; without an argument the node runs with
    // none.
    c.config = config;
    node.Update(bench.F(), who, c);
  }
  InputData& InputOf(EntityRef e) { return bench.F().Get<Controller>(e).Input; }
  Bot& BotOf(EntityRef e) { return bench.F().Get<Bot>(e); }

  NodeBench bench;
  EntityRef bot, mate, blue;
};

TEST(KickOffset, ZeroAtTheCentreAndTheFullOffsetAtTheEnds) {
  EXPECT_EQ(KickOffset(10_fp, 0_fp), 0_fp);
  // The negative maximum checks that its sign carries through and mirrors the offset. The few raw
  // units of tolerance, each 1/65536, allow for the rounding of the fixed-point cosine.
  for (const FP m : {10_fp, 25_fp, -4_fp}) {
    EXPECT_LE(std::abs((KickOffset(m, sim::fp::PiHalf) - m).raw), 4) << m.raw;
    EXPECT_LE(std::abs((KickOffset(m, -sim::fp::PiHalf) + m).raw), 4) << m.raw;
  }
  // Near the centre the offset grows slowly: a quarter of the way out gives
  // 1 - cos(pi / 8), under a tenth of the offset.
  EXPECT_LT(KickOffset(20_fp, sim::fp::PiHalf / 4), 2_fp);
  // 20 x (1 - cos(pi/8)) is about 1.52, so the two bounds enclose it closely.
  EXPECT_GT(KickOffset(20_fp, sim::fp::PiHalf / 4), 1.5_fp);
}

TEST_F(KickTest, RandomizedOffsetDrawsOneAngleWithBothEndsIncluded) {
  auto& zero = bench.Add<RandomizeKickOffsetAngle>("a/zero");
  auto& keyed = bench.Add<RandomizeKickOffsetAngle>("a/keyed");
  keyed.MaxOffsetAngle = bots::AIParam<FP>::FromConfig("Aim", 3_fp);
  ASSERT_EQ(bench.Freeze(), "");
  bots::ConfigSet config;
  // Differs from the node's default of 3, so the offsets below show that the configured value
  // wins.
  config.values = {bots::NamedValue::Of("Aim", 12_fp)};

  for (int i = 0; i < 50; ++i) {
    Run(zero, bot);
    ASSERT_EQ(BotOf(bot).KickOffsetAngle, 0_fp);
    // Copied after the zero node has run, because that node draws an angle as well even though its
    // result is 0.
    sim::FrameRandom expected = bench.F().Random();
    const FP theta = expected.NextInclusive(-sim::fp::PiHalf, sim::fp::PiHalf);
    Run(keyed, bot, &config);
    ASSERT_EQ(BotOf(bot).KickOffsetAngle, KickOffset(12_fp, theta));
    ExpectSameGenerator(bench.F().Random(), expected);
    // 1 - cos(theta) stays within 0 to 1 over the drawn range, so the offset can't exceed the
    // maximum.
    ASSERT_LE(sim::fp::Abs(BotOf(bot).KickOffsetAngle), 12_fp);
  }
}

TEST_F(KickTest, StartPressesKickAndAimsWhereTheBotFaces) {
  auto& start = bench.Add<StartKickAction>("a/start");
  ASSERT_EQ(bench.Freeze(), "");
  // A quarter turn makes the facing differ from +x, so an aim that ignored the rotation would
  // fail.
  bench.F().Get<sim::Transform2D>(bot).rotation = sim::fp::PiHalf;
  InputOf(bot).Dash = kHeld;
  InputOf(bot).Tackle = kHeld;
  // The copy repeats the node's single draw with the same bounds; the generators must agree after
  // the run, so an extra draw in the node would fail the test.
  sim::FrameRandom expected = bench.F().Random();
  const FP timer = expected.Next(0.5_fp, 1.5_fp);
  Run(start, bot);

  const InputData& input = InputOf(bot);
  EXPECT_TRUE(input.Kick.WasPressed());
  EXPECT_TRUE(input.Dash.WasReleased());
  EXPECT_TRUE(input.Tackle.WasReleased());
  EXPECT_EQ(BotOf(bot).TimeToKickTimer, timer);
  ExpectSameGenerator(bench.F().Random(), expected);
  // +x turned by the rotation: up.
  EXPECT_EQ(input.KickDirection, FacingOf(bench.F().Get<sim::Transform2D>(bot)));
  EXPECT_LE(std::abs(input.KickDirection.x.raw), 2);
  EXPECT_EQ(input.KickDirection.y, 1_fp);
}

// From facing away, the aim turns by at most 4 x 1092 = 4368 raw per tick
// and settles on the enemy goal point, turned by the offset angle.
TEST_F(KickTest, UpdateTurnsTheAimAtAMaximumRate) {
  auto& update = bench.Add<UpdateKickAction>("a/update");
  ASSERT_EQ(bench.Freeze(), "");
  struct Case {
    EntityRef who;
    FP offset;        // degrees
    FPVector2 start;  // the kick direction before
    FPVector2 aim;    // where it settles
  };
  // Blue attacks towards -x and the bot towards +x. The first case is the longest: 2 units are
  // 131072 raw, which at 4368 per tick takes 31 ticks and passes close to zero on the way. The
  // last starts from no direction, and its 90 degrees turn +x into +y.
  const Case cases[] = {
      {bot, 0_fp, V(-1_fp, 0_fp), V(1_fp, 0_fp)},
      {blue, 0_fp, V(0_fp, 1_fp), V(-1_fp, 0_fp)},
      {bot, 90_fp, V(0_fp, 0_fp), V(0_fp, 1_fp)},
  };
  for (const Case& k : cases) {
    BotOf(k.who).KickOffsetAngle = k.offset;
    InputOf(k.who).KickDirection = k.start;
    int ticks = 0;
    for (; ticks < 100; ++ticks) {
      const FPVector2 before = InputOf(k.who).KickDirection;
      Run(update, k.who);
      const FPVector2 after = InputOf(k.who).KickDirection;
      ASSERT_LE(sim::Distance(before, after), FP::FromRaw(4368)) << ticks;
      // An update that changes nothing means the aim has settled. Leaving the loop here is what
      // keeps ticks below 100 for the check that follows.
      if (after == before) break;
    }
    EXPECT_LT(ticks, 100);
    const FPVector2 settled = InputOf(k.who).KickDirection;
    // 100 raw is about 0.0015, room for rounding in the rotation and the normalization.
    EXPECT_LE(std::abs((settled - k.aim).x.raw), 100) << settled.x.raw;
    EXPECT_LE(std::abs((settled - k.aim).y.raw), 100) << settled.y.raw;
  }
}

TEST_F(KickTest, EndReleasesKickAndClearsTheAim) {
  auto& end = bench.Add<EndKickAction>("a/end");
  ASSERT_EQ(bench.Freeze(), "");
  InputOf(bot).Kick = kHeld;
  InputOf(bot).KickDirection = V(1_fp, 0_fp);
  Run(end, bot);
  EXPECT_TRUE(InputOf(bot).Kick.WasReleased());
  EXPECT_EQ(InputOf(bot).KickDirection, V(0_fp, 0_fp));
}

TEST_F(KickTest, PassKicksOnlyWithATarget) {
  auto& pass = bench.Add<StartPassAction>("a/pass");
  ASSERT_EQ(bench.Freeze(), "");
  // The reference serves both runs, so the second starts from what the first left behind: Kick
  // untouched, Dash and Tackle already released.
  InputData& input = InputOf(bot);

  // No target: nothing pressed, the move direction kept, Dash and Tackle released.
  input.Dash = kHeld;
  input.Tackle = kHeld;
  input.MoveDirection = V(0_fp, -1_fp);
  input.KickDirection = V(1_fp, 0_fp);
  Run(pass, bot);
  // A zero stamp shows that Kick was not pressed at all; IsDown alone would miss a press followed
  // by a release.
  EXPECT_EQ(input.Kick.last_press, 0);
  EXPECT_FALSE(input.Kick.IsDown());
  EXPECT_EQ(input.MoveDirection, V(0_fp, -1_fp));
  EXPECT_EQ(input.KickDirection, V(0_fp, 0_fp));
  EXPECT_TRUE(input.Dash.WasReleased());
  EXPECT_TRUE(input.Tackle.WasReleased());

  // A target: face it and press Kick.
  bench.F().Get<Character>(bot).Target = mate;
  Run(pass, bot);
  EXPECT_TRUE(input.Kick.WasPressed());
  // The mate is 5 away from the origin, so the direction is (-3, 4) / 5 = (-0.6, 0.8).
  EXPECT_EQ(input.MoveDirection, sim::Normalized(V(-3_fp, 4_fp)));
  EXPECT_EQ(input.KickDirection, V(0_fp, 0_fp));
}

}  // namespace
}  // namespace ts::bot_nodes::test
