// Kicks played out on the authored pitch and content: shots, passes, lobs
// over opponents, clearances and aerial kicks, and a scripted 3v3 stretch
// that re-simulates identically.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "simulation/character/character_kick_test_fixture.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;
using namespace sim::literals;
using test::BallWorld;

// Searches everything delivered since the world was made, whatever the tick, so it tells that an
// event happened but not when or how often.
bool Delivered(const BallWorld& w, const std::string& name) {
  for (const auto& d : w.delivered)
    if (d.name == name) return true;
  return false;
}

// Holds Kick for `ticks` ticks, then lets go.
void ChargeAndRelease(BallWorld& w, sim::EntityRef kicker, int32_t ticks) {
  // The button is stepped once and then left alone, so it stays down through the ticks that
  // follow. `ticks` must be at least 1; with 50, the press tick and 49 more are held, and the
  // release takes a 51st.
  w.Tick([&](sim::Frame& f) { test::Press(f, kicker, true); });
  w.Ticks(ticks - 1);
  w.Tick([&](sim::Frame& f) { test::Press(f, kicker, false); });
}

TEST(CharacterKickRunTest, AChargedShotFromFifteenUnitsScores) {
  BallWorld w(test::RunningRound());
  w.Tick();
  sim::EntityRef kicker;
  w.Tick([&](sim::Frame& f) {
    // Rotation 0 faces +x, the direction of the shot, and with nobody else on the pitch there is
    // neither a target to pass to nor an opponent to lob.
    kicker = test::AddPlayer(f, {27_fp, 1_fp}, 0_fp, 0, 0);
    test::HandBallTo(f, kicker);
  });
  ChargeAndRelease(w, kicker, 50);
  EXPECT_EQ(w.Frame().Get<Kick>(kicker).Behaviour, w.Frame().Get<Character>(kicker).Groundkick);
  // 90 ticks give the ball a second and a half to reach the goal.
  w.Ticks(90);
  EXPECT_TRUE(Delivered(w, "EventOnGoal"));
}

TEST(CharacterKickRunTest, AnOpponentAheadIsLobbedOverATeamMateIsNot) {
  // Both rounds use the same spot and the same charge, so the team of the player ahead is the one
  // thing that can change the kind of kick.
  for (const int32_t team : {1, 0}) {
    SCOPED_TRACE(team == 1 ? "opponent" : "team-mate");
    BallWorld w(test::RunningRound());
    w.Tick();
    sim::EntityRef kicker;
    w.Tick([&](sim::Frame& f) {
      kicker = test::AddPlayer(f, {0_fp, 0_fp}, 0_fp, 0, 0);
      // Off to the side of the facing, so the aim assist does not pick the mate.
      test::AddPlayer(f, {3_fp, 1.5_fp}, 0_fp, team, 1);
      test::HandBallTo(f, kicker);
    });
    // Half a second is well past a tap, so no automatic target remains and PerformKick does not
    // enter its pass branch. The behaviour checked below is therefore the one chosen while
    // charging.
    ChargeAndRelease(w, kicker, 30);
    const sim::Frame& f = w.Frame();
    const Character& ch = f.Get<Character>(kicker);
    EXPECT_EQ(f.Get<Kick>(kicker).Behaviour, team == 1 ? ch.Lobkick : ch.Groundkick);
  }
}

TEST(CharacterKickRunTest, AGoalkeepersClearanceIsALobAndAJumpKickIsAerial) {
  struct Case {
    const char* name;
    FPVector2 at;
    bool inArea, jump;
    const char* kind;
  };
  for (const Case& c : {Case{"clearance", {-36_fp, 0_fp}, true, false, "lob"},
                        Case{"jump kick", {0_fp, 0_fp}, false, true, "aerial"}}) {
    SCOPED_TRACE(c.name);
    BallWorld w(test::RunningRound());
    w.Tick();
    sim::EntityRef kicker;
    w.Tick([&](sim::Frame& f) {
      kicker = test::AddPlayer(f, c.at, 0_fp, 0, 0);
      f.Get<Character>(kicker).InGoalArea = c.inArea;
      test::HandBallTo(f, kicker);
    });
    // The jump gets a tick of its own before the charge. The 12 held ticks, a fifth of a second,
    // have to fit into the flight: a kicker back at height 0 would be given the ground kick.
    if (c.jump) w.Tick([&](sim::Frame& f) { test::ContentCharacter(w).TryJump(f, kicker); });
    ChargeAndRelease(w, kicker, 12);
    const sim::Frame& f = w.Frame();
    const Character& ch = f.Get<Character>(kicker);
    EXPECT_EQ(f.Get<Kick>(kicker).Behaviour, std::string(c.kind) == "lob" ? ch.Lobkick : ch.Aerialkick);
    // The behaviour is also set while merely charging; the ball's state shows that the kick was
    // carried out.
    EXPECT_EQ(f.Get<Ball>(test::BallOf(f)).CurrentState, EBallState::Kick);
  }
}

TEST(CharacterKickRunTest, ATapPassToARunningTeamMateIsTakenWithinTwoSeconds) {
  BallWorld w(test::RunningRound());
  w.Tick();
  sim::EntityRef kicker, mate;
  w.Tick([&](sim::Frame& f) {
    kicker = test::AddPlayer(f, {0_fp, 0_fp}, 0_fp, 0, 0);
    mate = test::AddPlayer(f, {10_fp, -3_fp}, 0_fp, 0, 1);
    // Set once and never rewritten by the test, so the mate keeps running towards +y through the
    // pass.
    f.Get<Controller>(mate).Input.MoveDirection = {0_fp, 1_fp};
    test::HandBallTo(f, kicker);
  });
  w.Ticks(20);  // the mate gets going; the carrier aims at it
  // Asserted, because without a target the release would be a plain kick and the rest of the test
  // would say nothing about passing.
  ASSERT_EQ(w.Frame().Get<Character>(kicker).Target, mate);
  // Pressed in one tick and released in the next, the charge time stays below the tap threshold
  // and the target survives until PerformKick leads the pass.
  w.Tick([&](sim::Frame& f) { test::Press(f, kicker, true); });
  w.Tick([&](sim::Frame& f) { test::Press(f, kicker, false); });
  EXPECT_EQ(w.Frame().Get<Ball>(test::BallOf(w.Frame())).playerTarget, mate);
  int32_t ticks = 0;
  // The frame is read anew on each pass of the loop; 120 ticks are the two seconds allowed.
  for (; ticks < 120 && w.Frame().Get<Ball>(test::BallOf(w.Frame())).playerHeld != mate; ++ticks) w.Tick();
  const sim::Frame& f = w.Frame();
  EXPECT_EQ(f.Get<Ball>(test::BallOf(f)).playerHeld, mate) << "not taken in 2 s";
  // Possession is stored on both sides, in the ball's holder and in the character's Ball, and the
  // two must agree.
  EXPECT_EQ(f.Get<Character>(mate).Ball, test::BallOf(f));
  EXPECT_GT(f.Get<sim::Transform2D>(mate).position.y, -3_fp);  // taken on the run, ahead of where it started
}

// A 3v3 stretch driven by the tick number alone: a dribble, a tap pass, a
// steal, a charged shot and a goal.
void Segment(sim::Frame& f) {
  // Written in every tick, so a state that the goal brings about is overwritten when the next tick
  // begins and the stretch plays on.
  f.GetSingleton<Game>().state = EGameState::RoundRunning;
  const int32_t t = f.Tick();
  if (t == 2) {
    for (int32_t team = 0; team < 2; ++team) {
      const FP side = team == 0 ? -1_fp : 1_fp;
      // Red stands at (-4, -4), (-10, 0) and (-16, 4) facing +x; blue mirrors it across x = 0 and
      // faces -x.
      for (int32_t slot = 0; slot < 3; ++slot)
        test::AddPlayer(f, {side * FP::FromInt(4 + 6 * slot), FP::FromInt(4 * slot - 4)}, team == 0 ? 0_fp : sim::fp::Pi,
                        team, slot);
    }
    test::HandBallTo(f, f.GetSingleton<TeamManager>().teams[0].entities[0]);
  }
  // In tick 1 there are no players yet to look up, and tick 2 is spent on placing them.
  if (t < 3) return;
  const auto& teams = f.GetSingleton<TeamManager>().teams;
  const sim::EntityRef red0 = teams[0].entities[0], red1 = teams[0].entities[1], blue0 = teams[1].entities[0];
  auto press = [&](sim::EntityRef e, bool down) { f.Get<Controller>(e).Input.Kick.Step(t, down); };
  if (t < 40) f.Get<Controller>(red0).Input.MoveDirection = {1_fp, 0_fp};  // dribble
  // red1 stands behind the dribbler, so red0 is stopped and turned to face it two ticks before the
  // press. That leaves time for the automatic target to be picked along the new facing.
  if (t == 40) {
    f.Get<Controller>(red0).Input.MoveDirection = {};
    f.Get<sim::Transform2D>(red0).rotation = sim::SignedAngleFromX(
        f.Get<sim::Transform2D>(red1).position - f.Get<sim::Transform2D>(red0).position);
  }
  if (t == 42) press(red0, true);
  if (t == 43) press(red0, false);  // tap pass
  if (t == 100) {                   // a steal, wherever the ball is
    const sim::EntityRef ball = test::BallOf(f);
    signals::OnBallChangeOwner(f, ball, f.Get<Ball>(ball).playerHeld, blue0);
    // The thief is placed at x = -27 facing -x, the mirror of the spot from which the charged-shot
    // test scores, and its 50 held ticks, 105 to 154, match that test too.
    f.Get<sim::Transform2D>(blue0).position = {-27_fp, 0_fp};
    f.Get<sim::Transform2D>(blue0).rotation = sim::fp::Pi;
    // Written straight into the component, so no state-switch code runs for it; it puts blue0 in
    // the carrying state before the press at 105.
    f.Get<Character>(blue0).CurrentState = ECharacterState::HoldBall;
  }
  if (t == 105) press(blue0, true);
  if (t == 155) press(blue0, false);  // the shot
}

struct SegmentRun {
  std::vector<uint64_t> checksums;
  std::vector<std::string> events;
};

SegmentRun PlaySegment(int32_t syncTestTicks) {
  BallWorld w({.syncTestTicks = syncTestTicks, .rules = Segment});
  // The shot leaves at 155, which gives the ball 145 ticks to reach the goal.
  w.Ticks(300);
  SegmentRun run{w.checksums, {}};
  // The tick is part of the text, so comparing two lists checks the order and timing of events as
  // well as their names.
  for (const auto& d : w.delivered) run.events.push_back(std::to_string(d.tick) + " " + d.name);
  // Checked in every play, so that matching runs are known to contain a kick and a goal.
  EXPECT_TRUE(Delivered(w, "EventOnGoal"));
  EXPECT_TRUE(Delivered(w, "EventCharacterDidKick"));
  return run;
}

TEST(CharacterKickRunTest, AScripted3v3StretchRepeatsAndPassesTheSyncTest) {
  const SegmentRun first = PlaySegment(0);
  const SegmentRun second = PlaySegment(0);
  EXPECT_EQ(first.checksums, second.checksums);
  EXPECT_EQ(first.events, second.events);
  const SegmentRun synced = PlaySegment(8);
  EXPECT_EQ(synced.checksums, first.checksums);
  // Ticks simulated again must not deliver their events a second time; a repeat would make this
  // list longer than the first.
  EXPECT_EQ(synced.events, first.events);
}

}  // namespace
}  // namespace ts
