/*
 * Checks the bots' decision nodes: each test adds nodes to a NodeBench under asset paths, sets
 * their fields, calls Freeze, and compares what Decide returns with expected answers, mostly from
 * a table of cases. DecisionTest holds the bench, the bot and the two mates that the tests share,
 * and its Decide builds a new AIContext for each call, so a node sees the frame as it stands at
 * that moment. For nodes that roll, the tests repeat the expected draws on a copy of the frame's
 * generator; ExpectSameGenerator then pins the number of draws as well as the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/bots/key.h"
#include "simulation/bots/ball_decisions.h"
#include "simulation/bots/dodge_decision.h"
#include "simulation/bots/field_decisions.h"
#include "simulation/bots/node_test_fixture.h"
#include "simulation/bots/timer_decisions.h"
#include "simulation/bots/value_decisions.h"

namespace ts::bot_nodes::test {
namespace {

using Param = bots::AIParam<FP>;

// Writes the slot directly, with the enum value as the index; nothing here limits the value to
// 0..1.
void SetPersonality(sim::Frame& f, EntityRef bot, EPersonalityID slot, FP value) {
  f.Get<Bot>(bot).PersonalityValues[static_cast<int32_t>(slot)] = value;
}

// A red bot alone at (-1, 0) with the ball at the centre; its mates stand
// further away, so it is the closest.
class DecisionTest : public ::testing::Test {
 protected:
  // The distances to a ball at the centre are 1, 5 and 8, so moving the bot to x = -20 is enough
  // to make a mate the closest.
  DecisionTest() {
    bot = bench.AddCharacter({0, 0, V(-1_fp, 0_fp)});
    mateB = bench.AddCharacter({0, 1, V(-5_fp, 0_fp)});
    mateA = bench.AddCharacter({0, 2, V(-8_fp, 0_fp)});
  }
  // The context is built afresh on every call because tests change positions, holders and timers
  // between calls; a context kept from an earlier call could still hold the old ones.
  template <class T>
  bool Decide(const T& node, FP stateTime = {}) {
    AIContext c = bench.ContextFor(bot, stateTime);
    return node.Decide(bench.F(), bot, c);
  }

  NodeBench bench;
  EntityRef bot, mateA, mateB;
};

// The rows fit these rules: the looping timer with its default is true for one second from 3, 6
// and 9 s on (3.99 true, 4 false); a looping time of 0.5 or -2.5 is true at each tested time, 0
// included; the constant timer turns true at 3 s and stays true.
TEST_F(DecisionTest, TimersAtStateTimes) {
  auto& looping3 = bench.Add<LoopingTimerDecision>("d/looping3");
  auto& loopingHalf = bench.Add<LoopingTimerDecision>("d/loopingHalf");
  loopingHalf.TimeToTrueState = Param::Constant(0.5_fp);
  auto& loopingNegative = bench.Add<LoopingTimerDecision>("d/loopingNegative");
  loopingNegative.TimeToTrueState = Param::Constant(-2.5_fp);
  auto& constant = bench.Add<TimerDecisionConstant>("d/constant");
  auto& personality = bench.Add<TimerDecisionPersonality>("d/personality");
  // Inertia 0.5 between MinValue 1 and MaxValue 3 gives 1 + 2 x 0.5 = 2 s, hence personality2 as
  // the name of the expected column.
  personality.Personality = EPersonalityID::Inertia;
  personality.MinValue = 1_fp;
  personality.MaxValue = 3_fp;
  SetPersonality(bench.F(), bot, EPersonalityID::Inertia, 0.5_fp);
  ASSERT_EQ(bench.Freeze(), "");

  struct Case {
    FP time;
    bool looping3, constant3, personality2;
  };
  // Raw 131071 is 2 x 65536 - 1, the last value below 2 s; next to the row for 2 s it shows that
  // reaching the limit exactly is enough.
  const Case cases[] = {
      {0_fp, false, false, false},    {1_fp, false, false, false},    {2.99_fp, false, false, true},
      {FP::FromRaw(131071), false, false, false}, {2_fp, false, false, true},
      {3_fp, true, true, true},       {3.99_fp, true, true, true},    {4_fp, false, true, true},
      {5.5_fp, false, true, true},    {6_fp, true, true, true},       {9.5_fp, true, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decide(looping3, c.time), c.looping3) << c.time.raw;
    EXPECT_TRUE(Decide(loopingHalf, c.time)) << c.time.raw;
    EXPECT_TRUE(Decide(loopingNegative, c.time)) << c.time.raw;
    EXPECT_EQ(Decide(constant, c.time), c.constant3) << c.time.raw;
    EXPECT_EQ(Decide(personality, c.time), c.personality2) << c.time.raw;
  }
}

// Two ways into a chase are covered: the closest bot once its state time reaches a wait (0.25 s in
// the goal area, its Inertia elsewhere), and a bot that is not the closest once the ball has been
// idle for more than 8 s. In both, a ball held by the bot's own side is left alone, while an enemy
// holder does not stop the chase.
TEST_F(DecisionTest, PositioningToChaseBall) {
  auto& chase = bench.Add<PositioningToChaseBall>("d/chase");
  ASSERT_EQ(bench.Freeze(), "");
  const EntityRef enemy = bench.AddCharacter({1, 0, V(30_fp, 0_fp)});
  // 0.7 differs from the 0.25 s of the goal area, so the rows on either side of each limit would
  // fail if the two waits were swapped.
  SetPersonality(bench.F(), bot, EPersonalityID::Inertia, 0.7_fp);
  Character& character = bench.F().Get<Character>(bot);
  Ball& ball = bench.TheBall();

  struct Case {
    const char* what;
    bool inGoalArea;
    EntityRef holder;
    FP ballTimer;
    FP stateTime;
    bool closest;
    bool expected;
  };
  // The idle limit is strict: 8 s is not enough, one raw step more is. The idle rows put the bot
  // far away at state time 0, so the closest-bot rule cannot be what makes them true.
  const Case cases[] = {
      {"goal area waits 0.25 s", true, {}, 0_fp, 0.24_fp, true, false},
      {"goal area after 0.25 s", true, {}, 0_fp, 0.25_fp, true, true},
      {"elsewhere Inertia", false, {}, 0_fp, 0.69_fp, true, false},
      {"elsewhere after Inertia", false, {}, 0_fp, 0.7_fp, true, true},
      {"enemy holds", false, enemy, 0_fp, 1_fp, true, true},
      {"mate holds", false, mateB, 0_fp, 1_fp, true, false},
      {"bot holds", false, bot, 0_fp, 1_fp, true, false},
      {"not closest", false, {}, 0_fp, 5_fp, false, false},
      {"idle ball at the limit", false, {}, 8_fp, 0_fp, false, false},
      {"idle ball past the limit", false, {}, FP::FromRaw(8 * 65536 + 1), 0_fp, false, true},
      {"idle ball held by a mate", false, mateA, 9_fp, 0_fp, false, false},
      {"idle ball held by an enemy", false, enemy, 9_fp, 0_fp, false, true},
  };
  // Each row sets the flag, the holder, the timer and the place again, so no row depends on the
  // one before it.
  for (const Case& c : cases) {
    character.InGoalArea = c.inGoalArea;
    ball.playerHeld = c.holder;
    ball.Timer = c.ballTimer;
    bench.Place(bot, c.closest ? V(-1_fp, 0_fp) : V(-20_fp, 0_fp));
    EXPECT_EQ(Decide(chase, c.stateTime), c.expected) << c.what;
  }
}

// The node draws one number in every case, even where being closest or the idle ball already
// settles the answer. Skipping the draw there would shift all the random numbers that the frame
// hands out afterwards.
TEST_F(DecisionTest, StopChasingDrawsOnEveryEvaluation) {
  auto& stop = bench.Add<ShouldIStopChasingTheBall>("d/stop");
  ASSERT_EQ(bench.Freeze(), "");
  struct Case {
    const char* what;
    bool closest;
    FP protective;
    FP ballTimer;
  };
  // r stays below 1, so Protective 1 passes r < Protective every time and 0 never does. A ball
  // timer of exactly 8 s already counts as idle here, whereas PositioningToChaseBall needs more
  // than 8.
  const Case cases[] = {
      {"closest never stops", true, 1_fp, 0_fp},     {"protective 0 never stops", false, 0_fp, 0_fp},
      {"protective 1 always stops", false, 1_fp, 0_fp}, {"half", false, 0.5_fp, 0_fp},
      {"idle ball", false, 1_fp, 8_fp},
  };
  for (const Case& c : cases) {
    bench.Place(bot, c.closest ? V(-1_fp, 0_fp) : V(-20_fp, 0_fp));
    SetPersonality(bench.F(), bot, EPersonalityID::Protective, c.protective);
    bench.TheBall().Timer = c.ballTimer;
    for (int i = 0; i < 50; ++i) {
      // The copy has to be taken before Decide, which advances the frame's own generator.
      sim::FrameRandom expected = bench.F().Random();
      const FP r = expected.NextFP();
      EXPECT_EQ(Decide(stop), !c.closest && r < c.protective && c.ballTimer < 8_fp) << c.what;
      ExpectSameGenerator(bench.F().Random(), expected);
    }
  }
}

// RandomDecision compares with <= on whole rolls from 0 to 99, so a chance of n passes n + 1 rolls
// out of 100: 99 is certain, 50 means 51 %, 0 still means 1 %, and it takes -1 to get never.
// RandomDecisionFP compares with < instead.
TEST_F(DecisionTest, RandomDecisionsCompareOneRoll) {
  auto& chance = bench.Add<RandomDecision>("d/random");
  auto& chanceFP = bench.Add<RandomDecisionFP>("d/randomFP");
  ASSERT_EQ(bench.Freeze(), "");
  struct Case {
    int32_t chance;
    int truesAtLeast, truesAtMost;  // of 400 rolls
  };
  // The mean counts are 204 for a chance of 50 and 4 for a chance of 0; the bounds lie far enough
  // out that ordinary spread stays inside them.
  const Case cases[] = {{99, 400, 400}, {-1, 0, 0}, {50, 150, 250}, {0, 0, 20}};
  for (const Case& c : cases) {
    // A constant parameter can be replaced on the node after Freeze; the next Decide reads the new
    // one.
    chance.Chance = bots::AIParam<int32_t>::Constant(c.chance);
    int trues = 0;
    for (int i = 0; i < 400; ++i) {
      sim::FrameRandom expected = bench.F().Random();
      const int32_t roll = expected.Next(0, 100);
      const bool result = Decide(chance);
      EXPECT_EQ(result, roll <= c.chance) << c.chance << " roll " << roll;
      ExpectSameGenerator(bench.F().Random(), expected);
      trues += result ? 1 : 0;
    }
    EXPECT_GE(trues, c.truesAtLeast) << c.chance;
    EXPECT_LE(trues, c.truesAtMost) << c.chance;
  }
  // With its default Chance the node is true on each of these rolls, yet it must still use up
  // exactly one draw.
  for (int i = 0; i < 400; ++i) {
    sim::FrameRandom expected = bench.F().Random();
    expected.Next(0_fp, 100_fp);
    EXPECT_TRUE(Decide(chanceFP));
    ExpectSameGenerator(bench.F().Random(), expected);
  }
  chanceFP.Chance = Param::Constant(10_fp);
  for (int i = 0; i < 100; ++i) {
    sim::FrameRandom expected = bench.F().Random();
    EXPECT_EQ(Decide(chanceFP), expected.Next(0_fp, 100_fp) < 10_fp);
  }
}

TEST_F(DecisionTest, ShouldIDodgeDrawsTheProximityRollOnlyInRange) {
  auto& dodge = bench.Add<ShouldIDodge>("d/dodge");
  ASSERT_EQ(bench.Freeze(), "");

  // Runs 300 evaluations, each checked against the draws made on a copy.
  auto check = [&](const char* what, FP stateTime, bool inRange, FP dmin) {
    // inRange is the caller's statement that an enemy with a position is nearer than the reach. It
    // decides whether the copy makes the second draw, so a node that disagrees leaves the two
    // generators different.
    int trues = 0;
    for (int i = 0; i < 300; ++i) {
      sim::FrameRandom expected = bench.F().Random();
      const int32_t roll = expected.Next(0, 100);
      bool flag = false;
      if (inRange) {
        const FP chance = sim::fp::Lerp(dodge.RandomChanceMin, dodge.RandomChanceMax,
                                        sim::fp::One - dmin / dodge.TackleDistance);
        flag = expected.NextFP() * 100 < chance;
      }
      const bool result = Decide(dodge, stateTime);
      EXPECT_EQ(result, stateTime >= dodge.MinimumTime && (roll <= dodge.DoItAnywayChance || flag)) << what;
      ExpectSameGenerator(bench.F().Random(), expected);
      trues += result ? 1 : 0;
    }
    return trues;
  };

  // No enemy at all: only DoItAnywayChance, whatever the reach.
  dodge.TackleDistance = 10000_fp;
  // Rolls 0 to 3 pass, which is about 12 of the 300 evaluations.
  EXPECT_GT(check("no enemies", 1_fp, false, {}), 0);

  const EntityRef near = bench.AddCharacter({1, 1, V(1_fp, 0_fp)});  // squared distance 4 from the bot
  bench.AddCharacter({1, 2, V(30_fp, 0_fp)});
  // A squared distance is never below 0, so a reach of 0 rules out the second draw, and with it
  // the division by TackleDistance, although an enemy stands two units away.
  dodge.TackleDistance = 0_fp;
  // 0.49 is just under the default MinimumTime of 0.5. The roll is still drawn and checked against
  // the copy; only the answer is held at false.
  EXPECT_EQ(check("reach 0, before MinimumTime", 0.49_fp, false, {}), 0);
  const int anyway = check("reach 0", 0.5_fp, false, {});
  EXPECT_GT(anyway, 0);
  EXPECT_LT(anyway, 40);

  dodge.TackleDistance = 9_fp;
  const int close = check("in reach", 1_fp, true, 4_fp);
  EXPECT_GT(close, 100);  // about 58 % of rolls and a few more anyway
  EXPECT_EQ(check("in reach, before MinimumTime", 0.25_fp, true, 4_fp), 0);
  dodge.TackleDistance = 4_fp;  // dmin = 4 is not below it
  check("at the reach", 1_fp, false, {});

  // An enemy slot whose entity has no position is not measured.
  bench.F().Remove<sim::Transform2D>(near);
  // The enemy that is left stands 31 units away, 961 when squared, so it is far outside 9 and no
  // second draw follows.
  dodge.TackleDistance = 9_fp;
  check("far enemy only", 1_fp, false, {});
}

TEST_F(DecisionTest, HolderAndLastHolder) {
  auto& friendly = bench.Add<DoesTeamHaveBall>("d/friendly");
  friendly.Team = ETeamComparison::Friendly;
  WasLastTeamHoldingBall* last[4];
  // Runs through the values 0 to 3 of ETeamComparison. The checks expect 1 to accept the bot's own
  // side, the bot included, 2 to accept the enemy side, and 0 and 3 to stay false whoever held the
  // ball last.
  for (int t = 0; t < 4; ++t) {
    last[t] = &bench.Add<WasLastTeamHoldingBall>("d/last" + std::to_string(t));
    last[t]->Team = static_cast<ETeamComparison>(t);
  }
  ASSERT_EQ(bench.Freeze(), "");
  const EntityRef enemy = bench.AddCharacter({1, 0, V(30_fp, 0_fp)});
  struct Case {
    const char* what;
    EntityRef lastHolder;
    bool friendly, enemy;
  };
  const Case cases[] = {
      {"no last holder", {}, false, false},
      {"mate", mateA, true, false},
      {"self", bot, true, false},
      {"enemy", enemy, false, true},
  };
  for (const Case& c : cases) {
    // Only lastPlayerHeld changes, so this also shows that DoesTeamHaveBall does not fall back on
    // the last holder.
    bench.TheBall().lastPlayerHeld = c.lastHolder;
    EXPECT_FALSE(Decide(*last[0])) << c.what;
    EXPECT_EQ(Decide(*last[1]), c.friendly) << c.what;
    EXPECT_EQ(Decide(*last[2]), c.enemy) << c.what;
    EXPECT_FALSE(Decide(*last[3])) << c.what;
    EXPECT_FALSE(Decide(friendly)) << c.what << ": playerHeld is empty";
  }
}

TEST_F(DecisionTest, BallAndTargetFacts) {
  auto& inactive = bench.Add<IsBallState>("d/inactive");
  inactive.State = EBallState::Inactive;
  auto& air = bench.Add<IsBallInTheAir>("d/air");
  auto& haveBall = bench.Add<DoIHaveTheBall>("d/haveBall");
  auto& target = bench.Add<DoIHaveATarget>("d/target");
  auto& playerTarget = bench.Add<DoIHaveAPlayerTarget>("d/playerTarget");
  ASSERT_EQ(bench.Freeze(), "");

  EXPECT_FALSE(Decide(inactive));
  bench.TheBall().CurrentState = EBallState::Inactive;
  EXPECT_TRUE(Decide(inactive));

  EXPECT_FALSE(Decide(air));
  // One raw step above 0 already counts as in the air, while 0 itself and anything below do not.
  bench.F().Get<sim::Transform2DVertical>(bench.ball).position = FP::FromRaw(1);
  EXPECT_TRUE(Decide(air));
  bench.F().Get<sim::Transform2DVertical>(bench.ball).position = -1_fp;
  EXPECT_FALSE(Decide(air));

  Character& character = bench.F().Get<Character>(bot);
  EXPECT_FALSE(Decide(haveBall));
  // The node follows the character's own Ball link; the ball's playerHeld is not set in this test.
  character.Ball = bench.ball;
  EXPECT_TRUE(Decide(haveBall));

  EXPECT_FALSE(Decide(target));
  EXPECT_FALSE(Decide(playerTarget));
  character.Target = mateA;
  EXPECT_TRUE(Decide(target));
  EXPECT_FALSE(Decide(playerTarget));
  // The PlayerLink is what makes a target a player target; being a Character on the bot's team was
  // not enough above.
  bench.F().Add<PlayerLink>(mateA);
  EXPECT_TRUE(Decide(playerTarget));
}

TEST_F(DecisionTest, FieldPositions) {
  // Protective 0.5 puts p halfway between -0.5 and 0.5: 0.
  auto& defend = bench.Add<ShouldIDefendTheGoal>("d/defend");
  defend.ProtectivePosMin = -0.5_fp;
  defend.ProtectivePosMax = 0.5_fp;
  auto& push = bench.Add<ShouldIPushForward>("d/push");
  push.ProtectivePosMin = -0.5_fp;
  push.ProtectivePosMax = 0.5_fp;
  auto& beyond = bench.Add<CheckBallTacticalPosistion>("d/beyond");
  beyond.Value = Param::Constant(0.25_fp);
  auto& beyondPersonality = bench.Add<CheckBallTacticalPositionFromPersonality>("d/beyondPersonality");
  beyondPersonality.PersonalityID = EPersonalityID::Aggression;
  beyondPersonality.MinPersonalityValue = 0_fp;
  beyondPersonality.MaxPersonalityValue = 1_fp;  // Aggression 0.25 gives 0.25
  auto& distance = bench.Add<CheckDistanceToBall>("d/distance");
  ASSERT_EQ(bench.Freeze(), "");
  SetPersonality(bench.F(), bot, EPersonalityID::Protective, 0.5_fp);
  SetPersonality(bench.F(), bot, EPersonalityID::Aggression, 0.25_fp);
  const EntityRef enemy = bench.AddCharacter({1, 0, V(30_fp, 0_fp)});

  struct Case {
    const char* what;
    FP ballX;
    EntityRef holder;
    bool defend, push, beyond;
  };
  // For the red bot the tactical position is the ball's x / 40: 12 gives 0.3, and 10 gives exactly
  // 0.25, which is not beyond the reference because MoreThan is strict. In the first row the ball
  // lies behind all three characters (-1, -5 and -8), so defend needs no holder. Defend and push
  // can both be false, as with an enemy holding the ball at x = 4.
  const Case cases[] = {
      {"behind the team, held by nobody", -9_fp, {}, true, false, false},
      {"own half, enemy holds", -2_fp, enemy, true, false, false},
      {"at p, enemy holds", 0_fp, enemy, true, false, false},
      {"enemy half, enemy holds", 4_fp, enemy, false, false, false},
      {"own half, mate holds", -2_fp, mateA, false, false, false},
      {"at p, mate holds", 0_fp, mateA, false, false, false},
      {"enemy half, the bot holds", 4_fp, bot, false, true, false},
      {"deep, mate holds", 12_fp, mateA, false, true, true},
      {"at the reference", 10_fp, {}, false, false, false},
  };
  for (const Case& c : cases) {
    bench.Place(bench.ball, V(c.ballX, 0_fp));
    bench.TheBall().playerHeld = c.holder;
    EXPECT_EQ(Decide(defend), c.defend) << c.what;
    EXPECT_EQ(Decide(push), c.push) << c.what;
    EXPECT_EQ(Decide(beyond), c.beyond) << c.what;
    EXPECT_EQ(Decide(beyondPersonality), c.beyond) << c.what;
  }

  // UnequalTo 0: true unless the chosen character stands exactly on the ball.
  bench.Place(bench.ball, V(-1_fp, 0_fp));
  EXPECT_FALSE(Decide(distance));
  // Mate A stands at (-8, 0), 7 units from the ball.
  distance.TeamMate = ETeamMate::A;
  EXPECT_TRUE(Decide(distance));
  distance.TeamMate = ETeamMate::Self;
  bench.Place(bench.ball, V(-1_fp, 0.01_fp));
  EXPECT_TRUE(Decide(distance));
  // For the value 5 the node is expected to measure a distance of exactly 100 rather than fail.
  distance.TeamMate = static_cast<ETeamMate>(5);
  distance.comparison = EValueComparison::EqualTo;
  distance.ComparisonDistance = 100_fp;
  EXPECT_TRUE(Decide(distance));
}

TEST_F(DecisionTest, BlackboardChecks) {
  auto& above = bench.Add<CheckBlackboardFP>("d/above");
  above.Key = "Score";
  auto& belowLimit = bench.Add<CheckBlackboardFP>("d/belowLimit");
  belowLimit.Key = "Score";
  belowLimit.Comparison = EValueComparison::LessThan;
  // Both sides of this comparison come from the blackboard: it is false while both keys are
  // missing (0 < 0) and true once Score is 2 and Limit is 3.
  belowLimit.DesiredValue = Param::FromBlackboard("Limit");
  auto& flagTrue = bench.Add<CheckBlackboardBool>("d/flagTrue");
  flagTrue.Key = "Flag";
  flagTrue.DesiredValue = bots::AIParam<bool>::Constant(true);
  auto& flagFalse = bench.Add<CheckBlackboardBool>("d/flagFalse");
  flagFalse.Key = "Flag";
  flagFalse.DesiredValue = bots::AIParam<bool>::Constant(false);
  ASSERT_EQ(bench.Freeze(), "");
  // Later Decide calls see what is written through this handle, so it can be fetched once, before
  // the keys exist.
  bots::Blackboard board = bots::BlackboardOf(bench.F(), bot);
  const bots::AIKey score = bots::AIKey::FromName("Score");
  const bots::AIKey flag = bots::AIKey::FromName("Flag");

  // Missing keys read as 0 and false.
  EXPECT_FALSE(Decide(above));
  EXPECT_FALSE(Decide(belowLimit));
  EXPECT_FALSE(Decide(flagTrue));
  EXPECT_TRUE(Decide(flagFalse));

  board.Set(score, 2_fp);
  board.Set(bots::AIKey::FromName("Limit"), 3_fp);
  board.Set(flag, true);
  EXPECT_TRUE(Decide(above));
  EXPECT_TRUE(Decide(belowLimit));
  EXPECT_TRUE(Decide(flagTrue));
  EXPECT_FALSE(Decide(flagFalse));

  board.Set(score, -1_fp);
  EXPECT_FALSE(Decide(above));
  // An entry of another type reads as the zero of the asked type.
  board.Set(score, int32_t{5});
  board.Set(flag, 1_fp);
  EXPECT_FALSE(Decide(above));
  EXPECT_FALSE(Decide(flagTrue));
}

}  // namespace
}  // namespace ts::bot_nodes::test
