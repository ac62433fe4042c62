// The free ball's flight, one step at a time on the pitch: gravity and the
// ground bounce, the swept move with its bounces, spin and curve, homing,
// the goal-layer test and friction.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/sim/fp_curve.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/layer_table.h"
#include "simulation/ball/ball_test_fixture.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;
using namespace sim::literals;
using test::BallWorld;
using test::PutBall;

// The expected values below are built from this same fixed-point step, so most of them can be
// compared for equality rather than within a tolerance.
constexpr FP kDt = sim::kTickLength;

// Builds a curve in place from its keys, in the order given.
sim::FPCurve Curve(std::initializer_list<sim::FPCurveKey> keys) {
  sim::FPCurve c;
  for (const sim::FPCurveKey& k : keys) c.Add(k);
  return c;
}

// A ball asset of the test's own, with round numbers.
std::unique_ptr<ASBall> TestBall() {
  // Gravity is not set here; the test that depends on it sets its own.
  auto b = std::make_unique<ASBall>();
  b->bounceGroundLoseVelocity = 0.75_fp;
  b->bounceLoseHeight = 0.5_fp;
  b->VelocityAirMin = 3_fp;
  b->CorrectionDistanceThreshold = 3_fp;
  b->MaxCorrectionAngle = 10_fp;
  b->MaxCorrectionAngleAir = 30_fp;
  // Spin 2 (ground) and 4 (air) at full slow-down, with a key at 0.75.
  b->AngularVelocityGroundCurve = Curve({{0_fp, 0_fp, 0_fp, 0_fp}, {0.75_fp, 1.5_fp, 0_fp, 0_fp}, {1_fp, 2_fp, 0_fp, 0_fp}});
  // The spin test samples at 0.75, right on a key, so its expected values are the authored 1.5 and
  // 3 and do not hang on how the curve interpolates.
  b->AngularVelocityAirCurve = Curve({{0_fp, 0_fp, 0_fp, 0_fp}, {0.75_fp, 3_fp, 0_fp, 0_fp}, {1_fp, 4_fp, 0_fp, 0_fp}});
  return b;
}

// Looked up by name in the loaded content, so the tests do not depend on the order of the layers.
int ArenaLayer(const BallWorld& w) { return w.Assets().Layers()->LayerIndex("Arena"); }

// A static box on the arena's layer, with a vertical span.
sim::EntityRef AddBox(sim::Frame& f, int layer, FPVector2 at, FPVector2 halfExtents, FP bottom = FP{},
                      FP height = FP::FromInt(10)) {
  // The box is an entity and not a map collider, so the sweep will look for a Backboard on it.
  // Without one it acts as a plain wall.
  const sim::EntityRef e = f.Create();
  f.Add<sim::Transform2D>(e, {at, 0_fp});
  f.Add<sim::Transform2DVertical>(e, {bottom, height});
  sim::PhysicsCollider2D c{};
  c.shape = sim::ColliderShape::Box;
  c.kind = sim::ColliderKind::Static;
  c.layer = layer;
  c.enabled = 1;
  c.halfExtents = halfExtents;
  f.Add<sim::PhysicsCollider2D>(e, c);
  return e;
}

// Runs a single MoveVertically per case, on the test's own asset. Gravity is 0 in the middle rows
// so that the height and the rebound follow from the starting velocity alone.
TEST(BallFlightTest, GravityAndTheGroundBounce) {
  struct Case {
    const char* what;
    FP gravity;
    FP height, vz;
    int32_t lastHolderTeam;  // -1: no last holder
    FP expectedHeight, expectedVz;
    FP impact;               // 0: no bounce
    int32_t splatRadius;     // -1: no splat
    bool cameDown;           // the low band's flags
  };
  // Falling at -4 from 0.05, the ball passes the ground and reports an impact of 8. It keeps 4 x
  // 0.5 = 2, which is under the minimum of 3, so it rests. At -8 it keeps 4 and bounces on. At -14
  // it keeps 7, and the splat is capped at 5.
  const Case cases[] = {
      {"resting on the ground does not rise", -20_fp, 0_fp, 5_fp, 0, 0_fp, 5_fp, 0_fp, -1, false},
      {"falling through the low band", 0_fp, 0.8_fp, -1_fp, 0, 0.8_fp - kDt, -1_fp, 0_fp, -1, true},
      {"rising through the low band", 0_fp, 0.8_fp, 1_fp, 0, 0.8_fp + kDt, 1_fp, 0_fp, -1, false},
      {"too slow to bounce on: rests", 0_fp, 0.05_fp, -4_fp, 1, 0_fp, 0_fp, 8_fp, 2, false},
      {"bounces on, the overshoot mirrored", 0_fp, 0.05_fp, -8_fp, 1, -(0.05_fp - 8_fp * kDt), 4_fp, 16_fp, 4, false},
      {"the splat is at most 5", 0_fp, 0.05_fp, -14_fp, 0, -(0.05_fp - 14_fp * kDt), 7_fp, 28_fp, 5, false},
      {"no splat without a last holder", 0_fp, 0.05_fp, -8_fp, -1, -(0.05_fp - 8_fp * kDt), 4_fp, 16_fp, -1, false},
      {"gravity first, then the move", -60_fp, 2_fp, 0_fp, -1, 2_fp + (-60_fp * kDt) * kDt, -60_fp * kDt, 0_fp, -1, false},
  };
  for (const Case& c : cases) {
    BallWorld w;
    auto asset = TestBall();
    asset->Gravity = c.gravity;
    w.Tick();
    w.Tick([&](sim::Frame& f) {
      BallFilter b = PutBall(f, {10_fp, 10_fp}, c.height, {4_fp, 0_fp}, c.vz);
      // The splat takes its team from the last holder's TeamLink, so a case without a holder must
      // produce none.
      if (c.lastHolderTeam >= 0) b.ball->lastPlayerHeld = test::AddCharacter(f, {0_fp, 0_fp}, 0_fp, c.lastHolderTeam);
      // The step is called directly and checked inside the callback, so the expectations concern
      // this one call and not the state at the end of the tick.
      asset->MoveVertically(f, b);
      EXPECT_EQ(b.vertical->position, c.expectedHeight) << c.what;
      EXPECT_EQ(b.velocity->verticalVelocity(), c.expectedVz) << c.what;
      EXPECT_EQ(bool(b.ball->BouncedAgainstGround), c.cameDown) << c.what;
      const auto bounces = test::Raised<EventBallBounced>(f);
      if (c.impact == 0_fp) {
        EXPECT_TRUE(bounces.empty()) << c.what;
        // Only a ground hit costs horizontal speed: 4 stays 4 in the air, and becomes 4 x 0.75 = 3
        // after a bounce.
        EXPECT_EQ(b.velocity->horizontalVelocity(), (FPVector2{4_fp, 0_fp})) << c.what;
      } else {
        ASSERT_EQ(bounces.size(), 1u) << c.what;
        EXPECT_EQ(bounces[0].bounceNormal, sim::FPVector3::Up()) << c.what;
        EXPECT_EQ(bounces[0].impactForce, c.impact) << c.what;
        EXPECT_FALSE(bounces[0].hitGoalPost) << c.what;
        EXPECT_EQ(bounces[0].bouncePos, (FPVector2{10_fp, 10_fp})) << c.what;
        EXPECT_EQ(b.velocity->horizontalVelocity(), (FPVector2{3_fp, 0_fp})) << c.what;
      }
    });
    // Splats are collected by the world, so they are read once the tick is over. The count is
    // asserted first because the checks below index the list.
    ASSERT_EQ(w.Splats().size(), c.splatRadius < 0 ? 0u : 1u) << c.what;
    if (c.splatRadius >= 0) {
      EXPECT_EQ(w.Splats()[0].radius, c.splatRadius) << c.what;
      EXPECT_EQ(w.Splats()[0].team, c.lastHolderTeam) << c.what;
    }
  }
}

TEST(BallFlightTest, TheLowBandTurnsHomingOffAndMarksTheBallAsComeDown) {
  BallWorld w;
  auto asset = TestBall();
  w.Tick();
  w.Tick([&](sim::Frame& f) {
    BallFilter b = PutBall(f, {10_fp, 10_fp}, 0.8_fp, {}, -1_fp);
    // Homing is armed by hand, so that finding it off proves the step cleared it. The ball moves
    // from 0.8 to about 0.78, which is inside the band.
    b.ball->IsCorrectionActive = true;
    asset->MoveVertically(f, b);
    EXPECT_FALSE(b.ball->IsCorrectionActive);
    EXPECT_TRUE(b.ball->BouncedAgainstGround);
  });
}

// Uses the authored ball on the real pitch, so its layer mask and the map's colliders are tested
// along with the sweep. Each ball starts close enough to reach its surface within one tick, with
// some of the move left to spend on the way back.
TEST(BallFlightTest, TheSweepBouncesOffWallsPostsAndSolidBoards) {
  struct Case {
    const char* what;
    FPVector2 from, velocity;
    FP height;
    bool board;  // a solid backboard at x 45, spanning 3 to 8
    FPVector2 normal;
    FP impact;
    bool goalPost;
    FPVector2 endVelocity;
    FP endVz;
    FP endX;  // where the ball ends along x
  };
  // A solid board with the authored bounciness: speed and the rest of the move x 0.6, vz - 1.
  // The cast stops the ball just short of the surface, where it turns back with the rest of its move.
  const FP move60 = 60_fp * kDt;
  // The authored speed factor: 30 becomes 18, which is both the speed after the bounce and the
  // impact reported.
  const FP boardSpeed = 30_fp * 0.6_fp;
  // The board's face is at 44.8 and the ball's radius is 0.5, so the centre stops at 44.3, which
  // is 0.3 from the start. About 0.2 of the 0.5 move is left, and the board cuts it to 0.12, so
  // the ball ends near 44.18.
  const FP boardRest = (30_fp * kDt - 0.3_fp) * 0.6_fp;
  // The last two rows sit on either side of the post limit. The board's vertical position is 3, so
  // a ball at 4 still counts as a post hit, and one raw unit higher no longer does.
  const Case cases[] = {
      {"the east wall", {59_fp, 0_fp}, {60_fp, 0_fp}, 0_fp, false, {-1_fp, 0_fp}, 60_fp, false, {-60_fp, 0_fp}, 0_fp,
       59.5_fp - (move60 - 0.5_fp)},
      {"a goal post", {38.5_fp, 3.2_fp}, {60_fp, 0_fp}, 0_fp, false, {-1_fp, 0_fp}, 60_fp, true, {-60_fp, 0_fp}, 0_fp,
       39.3_fp - (move60 - 0.8_fp)},
      {"a board, low", {44_fp, 20_fp}, {30_fp, 0_fp}, 2_fp, true, {-1_fp, 0_fp}, boardSpeed, true, {-boardSpeed, 0_fp},
       -1_fp, 44.3_fp - boardRest},
      {"a board, at its edge + 1", {44_fp, 20_fp}, {30_fp, 0_fp}, 4_fp, true, {-1_fp, 0_fp}, boardSpeed, true,
       {-boardSpeed, 0_fp}, -1_fp, 44.3_fp - boardRest},
      {"a board, above its edge + 1", {44_fp, 20_fp}, {30_fp, 0_fp}, 4_fp + FP::FromRaw(1), true, {-1_fp, 0_fp},
       boardSpeed, false, {-boardSpeed, 0_fp}, -1_fp, 44.3_fp - boardRest},
  };
  for (const Case& c : cases) {
    BallWorld w;
    w.Tick();
    w.Tick([&](sim::Frame& f) {
      if (c.board) {
        const sim::EntityRef board = AddBox(f, ArenaLayer(w), {45_fp, 20_fp}, {0.2_fp, 3_fp}, 3_fp, 5_fp);
        // The expected 0.6 and -1 come from this authored asset. If its values are tuned, the
        // numbers in this test must follow.
        f.Add<Backboard>(board)->behaviour = sim::AssetRefFromPath("ball/backboard");
      }
      BallFilter b = PutBall(f, c.from, c.height, c.velocity);
      w.ContentBall().MoveHorizontally(f, b);
      const auto bounces = test::Raised<EventBallBounced>(f);
      // The way back leads into open pitch, so a second event would mean that the ball hit the
      // same surface twice.
      ASSERT_EQ(bounces.size(), 1u) << c.what;
      EXPECT_EQ(bounces[0].bounceNormal, (sim::FPVector3{c.normal.x, 0_fp, c.normal.y})) << c.what;
      EXPECT_EQ(bounces[0].impactForce, c.impact) << c.what;
      EXPECT_EQ(bool(bounces[0].hitGoalPost), c.goalPost) << c.what;
      // The direction is normalised and multiplied by the speed again, which can cost a few raw
      // units. The tolerance of 8 is about 0.0001.
      EXPECT_NEAR(b.velocity->horizontalVelocity().x.raw, c.endVelocity.x.raw, 8) << c.what;
      EXPECT_NEAR(b.velocity->horizontalVelocity().y.raw, c.endVelocity.y.raw, 8) << c.what;
      EXPECT_EQ(b.velocity->verticalVelocity(), c.endVz) << c.what;
      EXPECT_NEAR(b.transform->position.x.raw, c.endX.raw, 64) << c.what;  // within 0.001
      EXPECT_EQ(b.transform->position.y, c.from.y) << c.what;
    });
  }
}

// Checks that the sweep ends within its pass limit when the ball has nowhere to go, and that the
// outcome is the same when it is repeated.
TEST(BallFlightTest, AWedgedBallGivesUpItsMoveAfterTheLastPass) {
  struct Case {
    const char* what;
    bool slot;  // two walls one ball wide around the ball
    FPVector2 from, velocity;
  };
  // In the corner row the ball starts past both contact positions, 59.5 and 34.5, so the push out
  // of the overlap has to act before the first cast.
  const Case cases[] = {
      {"between two walls a ball apart", true, {10_fp, 0_fp}, {60_fp, 0_fp}},
      {"pressed into a corner", false, {59.7_fp, 34.7_fp}, {300_fp, 300_fp}},
  };
  for (const Case& c : cases) {
    BallWorld w;
    w.Tick();
    w.Tick([&](sim::Frame& f) {
      if (c.slot) {
        // The inner faces are at 9.5 and 10.5, which leaves a gap exactly as wide as the ball.
        AddBox(f, ArenaLayer(w), {9_fp, 0_fp}, {0.5_fp, 5_fp});
        AddBox(f, ArenaLayer(w), {11_fp, 0_fp}, {0.5_fp, 5_fp});
      }
      FPVector2 end[2], velocity[2];
      size_t bounces[2];
      // Both runs share one frame. PutBall sets the same start again, but the events of the first
      // run remain, so each run counts only what it added.
      for (int run = 0; run < 2; ++run) {
        BallFilter b = PutBall(f, c.from, 0_fp, c.velocity);
        const size_t before = test::Raised<EventBallBounced>(f).size();
        w.ContentBall().MoveHorizontally(f, b);
        bounces[run] = test::Raised<EventBallBounced>(f).size() - before;
        end[run] = b.transform->position;
        velocity[run] = b.velocity->horizontalVelocity();
      }
      EXPECT_LE(bounces[0], static_cast<size_t>(kMaxSweepPasses)) << c.what;
      EXPECT_EQ(bounces[0], bounces[1]) << c.what;
      EXPECT_EQ(end[0], end[1]) << c.what;
      EXPECT_EQ(velocity[0], velocity[1]) << c.what;
      // Repeated reflections add up rounding, so the speed may drift by 1024 raw, which is 1/64.
      EXPECT_NEAR(sim::Length(velocity[0]).raw, sim::Length(c.velocity).raw, 1024) << c.what;  // walls turn, never slow
      if (c.slot) {
        // Every pass meets a wall at once: all eight are used and the ball stays put.
        EXPECT_EQ(bounces[0], static_cast<size_t>(kMaxSweepPasses));
        EXPECT_EQ(end[0], c.from);
      } else {
        // However the passes end, the ball may not finish beyond the contact position of either
        // wall.
        EXPECT_LE(end[0].x, 59.5_fp);
        EXPECT_LE(end[0].y, 34.5_fp);
      }
    });
  }
}

// Covers each way InfluenceBall can end: spin left alone, spin cleared, and spin set to either
// side, from the ground curve or the air curve.
TEST(BallFlightTest, SpinFollowsAHumansAimAndTheSlowDown) {
  struct Case {
    const char* what;
    bool human;
    FP kickForce;
    bool bounced;
    FPVector2 aim;
    FP height;
    FP expected;
  };
  // Kicked along +x at 8, now at 2: t = 0.25, the curves are sampled at 0.75.
  const Case cases[] = {
      {"a bot leaves the spin", false, 8_fp, false, {0_fp, 1_fp}, 0_fp, 0.7_fp},
      {"no kick", true, 0_fp, false, {0_fp, 1_fp}, 0_fp, 0_fp},
      {"come down low", true, 8_fp, true, {0_fp, 1_fp}, 0_fp, 0_fp},
      {"stick released", true, 8_fp, false, {0_fp, 0_fp}, 0_fp, 0_fp},
      {"aim to the left", true, 8_fp, false, {0_fp, 1_fp}, 0_fp, -1.5_fp},
      {"aim to the right", true, 8_fp, false, {0.5_fp, -0.5_fp}, 0_fp, 1.5_fp},
      {"aim along the kick", true, 8_fp, false, {1_fp, 0_fp}, 0_fp, 0_fp},
      {"in the air", true, 8_fp, false, {0_fp, 1_fp}, 2_fp, -3_fp},
  };
  for (const Case& c : cases) {
    BallWorld w;
    auto asset = TestBall();
    w.Tick();
    w.Tick([&](sim::Frame& f) {
      // A player index of -1 makes the character a bot, which InfluenceBall recognises by the
      // missing PlayerLink.
      const sim::EntityRef kicker = test::AddCharacter(f, {0_fp, 0_fp}, 0_fp, 0, c.human ? 0 : -1);
      f.Get<Controller>(kicker).Input.KickDirection = c.aim;
      BallFilter b = PutBall(f, {10_fp, 10_fp}, c.height, {2_fp, 0_fp});
      b.ball->kickForce = c.kickForce;
      b.ball->InitialKickDirection = {1_fp, 0_fp};
      b.ball->BouncedAgainstGround = c.bounced;
      // A starting value that no curve here yields at the sampled point tells a spin that was left
      // alone from one that was cleared or set.
      b.ball->AngularVelocity = 0.7_fp;
      asset->InfluenceBall(f, b, kicker);
      EXPECT_EQ(b.ball->AngularVelocity, c.expected) << c.what;
    });
  }
  // With nobody to influence it the spin stays too (a ball never held).
  BallWorld w;
  w.Tick();
  w.Tick([&](sim::Frame& f) {
    BallFilter b = PutBall(f, {10_fp, 10_fp}, 0_fp, {2_fp, 0_fp});
    b.ball->AngularVelocity = 0.7_fp;
    TestBall()->InfluenceBall(f, b, sim::EntityRef::None());
    EXPECT_EQ(b.ball->AngularVelocity, 0.7_fp);
  });
}

// With velocity (3, 4) and spin 2 the push is (8, -6), at right angles to the motion. Checking
// both components for equality pins the sign of the turn as well as its size.
TEST(BallFlightTest, OneTickOfCurve) {
  BallWorld w;
  w.Tick();
  w.Tick([&](sim::Frame& f) {
    BallFilter b = PutBall(f, {10_fp, 10_fp}, 0_fp, {3_fp, 4_fp});
    b.ball->AngularVelocity = 2_fp;
    TestBall()->ApplyMagnusEffect(f, b);
    // (w vy, -w vx) dt = (8, -6) x 1092 raw.
    EXPECT_EQ(b.velocity->horizontalVelocity(), (FPVector2{3_fp + FP::FromRaw(8 * 1092), 4_fp - FP::FromRaw(6 * 1092)}));
  });
}

// Covers the full turn, the limited turn in the air, the distance at which homing switches off,
// and a target that no longer exists.
TEST(BallFlightTest, HomingTurnsAPassOntoItsTarget) {
  struct Case {
    const char* what;
    FPVector2 target;
    FP vz;
    bool targetGone;
    FPVector2 expectedHeading;  // zero: the velocity stays as it was
    bool stillActive;
  };
  // The ball is at the origin moving (10, 0).
  const FP tenth = 0.111111_fp;  // 10 / 90 of the way
  // The heading (1, 0) moves a ninth of the way to (0, 1), giving about (0.889, 0.111) before it
  // is normalised.
  const FPVector2 partial = sim::Normalized(FPVector2{1_fp - tenth, tenth});
  // The target at (20, 10) lies about 26.6 degrees off the heading, under the air limit of 30, so
  // that turn is made in full. The target at (0, 2) is within the threshold of 3, so homing goes
  // off and the velocity is not touched.
  const Case cases[] = {
      {"on the ground it snaps", {0_fp, 20_fp}, 0_fp, false, {0_fp, 1_fp}, true},
      {"in the air a wide turn is partial", {0_fp, 20_fp}, 2_fp, false, partial, true},
      {"in the air a narrow turn snaps", {20_fp, 10_fp}, 2_fp, false, sim::Normalized(FPVector2{2_fp, 1_fp}), true},
      {"close to the target it stops", {0_fp, 2_fp}, 0_fp, false, {}, false},
      {"a target gone is none", {0_fp, 20_fp}, 0_fp, true, {}, true},
  };
  for (const Case& c : cases) {
    BallWorld w;
    sim::EntityRef target;
    w.Tick([&](sim::Frame& f) {
      target = test::AddCharacter(f, c.target, 0_fp, 1);
      // The reference is kept after the character is destroyed, so the next tick hands the ball a
      // target that has to fail the existence check.
      if (c.targetGone) f.Destroy(target);
    });
    w.Tick([&](sim::Frame& f) {
      // The height is 1 in every row. What separates ground from air here is the vertical
      // velocity, which is what CorrectTrajectory reads.
      BallFilter b = PutBall(f, {0_fp, 0_fp}, 1_fp, {10_fp, 0_fp}, c.vz);
      b.ball->playerTarget = target;
      b.ball->IsCorrectionActive = true;
      TestBall()->CorrectTrajectory(f, b);
      const FPVector2 v = b.velocity->horizontalVelocity();
      EXPECT_EQ(bool(b.ball->IsCorrectionActive), c.stillActive) << c.what;
      if (c.expectedHeading == FPVector2{}) {
        EXPECT_EQ(v, (FPVector2{10_fp, 0_fp})) << c.what;
        return;
      }
      EXPECT_NEAR(sim::Length(v).raw, (10_fp).raw, 16) << c.what;  // the speed stays
      const FPVector2 heading = sim::Normalized(v);
      EXPECT_NEAR(heading.x.raw, c.expectedHeading.x.raw, 40) << c.what;
      EXPECT_NEAR(heading.y.raw, c.expectedHeading.y.raw, 40) << c.what;
    });
  }
}

// The last three rows must all miss: one by height alone, at the same spot as the first row, one
// in the goal area in front of the goal, and one far from both.
TEST(BallFlightTest, AShotOnGoalIsABallOverlappingTheGoalTrigger) {
  struct Case {
    const char* what;
    FPVector2 at;
    FP height;
    bool onGoal;
  };
  const Case cases[] = {
      {"in the blue goal", {42_fp, 0_fp}, 0_fp, true},
      {"in the red goal, just under the bar", {-42_fp, 1_fp}, 2_fp, true},
      {"over the bar", {42_fp, 0_fp}, 3.5_fp, false},
      {"in the goal area only", {36_fp, 0_fp}, 0_fp, false},
      {"mid-field", {0_fp, 0_fp}, 0_fp, false},
  };
  for (const Case& c : cases) {
    BallWorld w;
    w.Tick();
    w.Tick([&](sim::Frame& f) {
      BallFilter b = PutBall(f, c.at, c.height, {});
      // The flag starts out as the opposite of the expected result, so a call that left it alone
      // would fail in every row.
      b.ball->ShotOnGoal = !c.onGoal;
      w.ContentBall().CalcShotOnGoal(f, b);
      EXPECT_EQ(bool(b.ball->ShotOnGoal), c.onGoal) << c.what;
    });
  }
}

// Runs one state update per case. A free ball must lose speed by the curve for the ground or for
// the air, and a ball in the Kick state must keep its speed.
TEST(BallFlightTest, FrictionSlowsOnlyAFreeBallOnceATick) {
  struct Case {
    const char* what;
    EBallState state;
    FP height;
    bool aerial;
    bool slowed;
  };
  const Case cases[] = {
      {"rolling", EBallState::Idle, 0_fp, false, true},
      {"flying", EBallState::Idle, 5_fp, true, true},
      {"just kicked", EBallState::Kick, 0_fp, false, false},
  };
  for (const Case& c : cases) {
    BallWorld w;
    const ASBall& asset = w.ContentBall();
    w.Tick();
    w.Tick([&](sim::Frame& f) {
      BallFilter b = PutBall(f, {0_fp, 10_fp}, c.height, {6_fp, 0_fp}, 0_fp, c.state);
      // The friction curves are read at the kick's charge, so the charge set here is the point at
      // which the expected factor is sampled below.
      b.ball->KickCharge = 0.5_fp;
      // The state's update is called directly and not through Update, so no transition check can
      // move the ball to another state first.
      if (c.state == EBallState::Idle) asset.UpdateIdleState(f, b);
      else asset.UpdateKickState(f, b);
      const sim::FPCurve& curve = c.aerial ? asset.FrictionCurveAerial : asset.FrictionCurveGround;
      // The factor is taken from the authored curve, so tuning the content does not break the
      // test. Friction applied twice would multiply by the factor twice and miss this value.
      const FP expected = c.slowed ? 6_fp * curve.Evaluate(0.5_fp) : 6_fp;
      EXPECT_EQ(b.velocity->horizontalVelocity(), (FPVector2{expected, 0_fp})) << c.what;
    });
  }
}

}  // namespace
}  // namespace ts
