// The held ball: the dribble, and possession changing hands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sim/layer_table.h"
#include "simulation/ball/ball_test_fixture.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;
using namespace sim::literals;
using test::BallWorld;
using test::PutBall;

// Hands the ball over as the possession code does.
void Take(sim::Frame& f, sim::EntityRef from, sim::EntityRef to) {
  signals::OnBallChangeOwner(f, test::BallOf(f), from, to);
}

// Counts from the characters' side, through Character.Ball, so a former holder whose reference was
// not cleared shows up as a second holder even when the ball's own playerHeld is right.
int32_t HoldersOf(sim::Frame& f, sim::EntityRef ball) {
  int32_t n = 0;
  for (auto [e, c] : f.Filter<Character>()) n += c->Ball == ball ? 1 : 0;
  return n;
}

// Calls UpdateHeldState directly on an asset with round numbers, so each expected position can be
// worked out by hand.
TEST(BallDribbleTest, TheBallFollowsItsHolder) {
  struct Case {
    const char* what;
    FPVector2 holderAt;
    FP rotation;
    FPVector2 holderVelocity;
    FP kickStrength;
    FPVector2 ballFrom;
    FPVector2 expected;
  };
  // Offset 1 + 0.5 x the holder's speed; fraction 0.25 + distance / 2; charge spot 1 + 2 x strength.
  const Case cases[] = {
      {"part of the way to its spot", {0_fp, 0_fp}, 0_fp, {1_fp, 0_fp}, 0_fp, {0.5_fp, 0_fp}, {1.25_fp, 0_fp}},
      {"a far ball moves at most the offset", {0_fp, 0_fp}, 0_fp, {1_fp, 0_fp}, 0_fp, {-5_fp, 0_fp}, {-3.5_fp, 0_fp}},
      {"charging: straight to the kick spot", {0_fp, 0_fp}, 0_fp, {1_fp, 0_fp}, 0.5_fp, {0.5_fp, 0_fp}, {2_fp, 0_fp}},
      {"the kick spot is ahead of the facing", {0_fp, 0_fp}, sim::fp::PiHalf, {}, 0.5_fp, {0.5_fp, 0_fp}, {0_fp, 2_fp}},
      {"pushed back out of a wall", {58.5_fp, 0_fp}, 0_fp, {}, 0.5_fp, {59_fp, 0_fp}, {59.5_fp, 0_fp}},
  };
  // First case: the spot is 1 + 0.5 x 1 = 1.5, the ball at 0.5 is 1 away, the fraction is 0.25 + 1
  // / 2 = 0.75, so it ends at 1.25. Second case: from -5 the distance is 6.5, but the step is
  // capped at the offset of 1.5, giving -3.5. Last case: the kick spot would be 58.5 + 2 = 60.5,
  // and the collision brings the ball back to 59.5.
  for (const Case& c : cases) {
    BallWorld w;
    ASBall asset;
    asset.BallDribbleOffset = 1_fp;
    asset.BallDribbleOffsetPlayerVelocity = 0.5_fp;
    asset.BallInterpolationSpeedBase = 0.25_fp;
    asset.BallInterpolationSpeedCatchup = 2_fp;
    asset.BallKickOffset = 2_fp;
    // The held ball collides with the Arena layer alone here, so the push in the wall case can
    // come from nothing else.
    asset.HeldCollisionLayerMask = sim::LayerMask::Of(w.Assets().Layers()->LayerIndex("Arena"));
    w.Tick();
    w.Tick([&](sim::Frame& f) {
      const sim::EntityRef holder = test::AddCharacter(f, c.holderAt, c.rotation, 0);
      f.Get<Velocity>(holder).setHorizontalVelocity(c.holderVelocity);
      // A height other than the ball's own, so that the check below shows it was taken from the
      // holder.
      f.Get<sim::Transform2DVertical>(holder).position = 0.7_fp;
      f.Get<Character>(holder).KickStrength = c.kickStrength;
      BallFilter b = PutBall(f, c.ballFrom, 0_fp, {}, 0_fp, EBallState::Held);
      // Only the ball's side of the link is set, and no handover runs: the update finds its holder
      // through playerHeld.
      b.ball->playerHeld = holder;
      asset.UpdateHeldState(f, b);
      // A few raw units of slack absorb fixed-point rounding in the rotation, distance and
      // fraction.
      EXPECT_NEAR(b.transform->position.x.raw, c.expected.x.raw, 4) << c.what;
      EXPECT_NEAR(b.transform->position.y.raw, c.expected.y.raw, 4) << c.what;
      EXPECT_EQ(b.vertical->position, 0.7_fp) << c.what;
      // The velocity is this tick's displacement, not a speed.
      EXPECT_EQ(b.velocity->horizontalVelocity(), b.transform->position - c.ballFrom) << c.what;
      // The held update records lastPlayerHeld; the next take then moves it into prevPlayerHeld.
      EXPECT_EQ(b.ball->lastPlayerHeld, holder) << c.what;
    });
  }
}

TEST(BallPossessionTest, AReleaseThrowsTheBallAndATakeStopsIt) {
  BallWorld w;
  sim::EntityRef a, b;
  w.Tick([&](sim::Frame& f) {
    a = test::AddCharacter(f, {0_fp, 0_fp}, 0_fp, 0);
    b = test::AddCharacter(f, {10_fp, 0_fp}, 0_fp, 1);
    // The ball starts with a velocity and a running timer so that the resets of the take are
    // visible.
    PutBall(f, {5_fp, 0_fp}, 0_fp, {5_fp, 0_fp}, 0_fp, EBallState::Idle).ball->Timer = 0.4_fp;
    Take(f, sim::EntityRef::None(), a);
    const Ball& ball = f.Get<Ball>(test::BallOf(f));
    EXPECT_EQ(ball.CurrentState, EBallState::Held);
    EXPECT_EQ(ball.playerHeld, a);
    EXPECT_EQ(ball.Timer, 0_fp);
    EXPECT_EQ(f.Get<Character>(a).Ball, test::BallOf(f));
    EXPECT_EQ(f.Get<Velocity>(test::BallOf(f)).velocity, sim::FPVector3{});
    // The state event comes first because Held is entered inside the handover, which raises the
    // owner event as its last step.
    EXPECT_EQ(test::RaisedBallEvents(f), (std::vector<std::string>{"EventOnBallStateChanged", "EventOnBallOwnerChanged"}));
  });
  w.Tick([&](sim::Frame& f) {
    f.Get<Velocity>(a).setHorizontalVelocity({3_fp, 1_fp});
    Take(f, a, sim::EntityRef::None());
    const Ball& ball = f.Get<Ball>(test::BallOf(f));
    EXPECT_EQ(ball.playerHeld, sim::EntityRef::None());
    EXPECT_EQ(f.Get<Character>(a).Ball, sim::EntityRef::None());
    EXPECT_EQ(ball.CurrentState, EBallState::Held);  // until the ball's own update of this tick
    // Twice the old owner's velocity: (3, 1) becomes (6, 2).
    EXPECT_EQ(f.Get<Velocity>(test::BallOf(f)).horizontalVelocity(), (FPVector2{6_fp, 2_fp}));
    const auto owners = test::Raised<EventOnBallOwnerChanged>(f);
    ASSERT_EQ(owners.size(), 1u);
    EXPECT_EQ(owners[0].oldOwnerEntity, a);
    EXPECT_EQ(owners[0].newOwnerEntity, sim::EntityRef::None());
  });
  // With no holder left, the ball's own update has moved it from Held to Idle by the end of the
  // tick.
  EXPECT_EQ(w.Frame().Get<Ball>(test::BallOf(w.Frame())).CurrentState, EBallState::Idle);

  // Something that is no ball, or a ball gone, changes hands with nothing happening.
  w.Tick([&](sim::Frame& f) {
    signals::OnBallChangeOwner(f, b, a, b);
    signals::OnBallChangeOwner(f, sim::EntityRef{test::BallOf(f).index, test::BallOf(f).version + 1}, a, b);
    // The character b has no Ball component, and a version one too high names an entity that does
    // not exist. Both calls return before the event is raised.
    EXPECT_TRUE(test::Raised<EventOnBallOwnerChanged>(f).empty());
    EXPECT_EQ(f.Get<Character>(b).Ball, sim::EntityRef::None());
  });
}

// Each handover gets its own tick because the ball's update in between records lastPlayerHeld. The
// previous holder therefore goes b1, b2, a1 as b2, a1 and b3 take the ball in turn.
TEST(BallPossessionTest, APassAndTwoStealsLeaveTheFirstThiefAsPreviousHolder) {
  BallWorld w;
  sim::EntityRef b1, b2, b3, a1;
  w.Tick([&](sim::Frame& f) {
    b1 = test::AddCharacter(f, {0_fp, 0_fp}, 0_fp, 1);
    b2 = test::AddCharacter(f, {10_fp, 0_fp}, 0_fp, 1);
    b3 = test::AddCharacter(f, {10_fp, 5_fp}, 0_fp, 1);
    a1 = test::AddCharacter(f, {12_fp, 0_fp}, 0_fp, 0);
    PutBall(f, {1_fp, 0_fp}, 0_fp, {});
    Take(f, sim::EntityRef::None(), b1);
  });
  w.Tick([&](sim::Frame& f) { Take(f, b1, sim::EntityRef::None()); });  // the pass leaves
  w.Tick([&](sim::Frame& f) { Take(f, sim::EntityRef::None(), b2); });  // and arrives
  EXPECT_EQ(w.Frame().Get<Ball>(test::BallOf(w.Frame())).prevPlayerHeld, b1);
  w.Tick([&](sim::Frame& f) { Take(f, b2, a1); });
  w.Tick([&](sim::Frame& f) {
    Take(f, a1, b3);
    // Steals hand a held ball on: no state change.
    EXPECT_TRUE(test::Raised<EventOnBallStateChanged>(f).empty());
  });
  // HoldersOf needs a mutable frame, while the world hands out a const one; the checks below only
  // read.
  sim::Frame& f = const_cast<sim::Frame&>(w.Frame());
  const Ball& ball = f.Get<Ball>(test::BallOf(f));
  EXPECT_EQ(ball.prevPlayerHeld, a1);
  EXPECT_EQ(ball.lastPlayerHeld, b3);
  EXPECT_EQ(ball.playerHeld, b3);
  EXPECT_EQ(f.Get<Character>(b3).Ball, test::BallOf(f));
  EXPECT_EQ(HoldersOf(f, test::BallOf(f)), 1);
}

TEST(BallPossessionTest, AWrongOrMissingOldOwnerStillLeavesOneHolder) {
  BallWorld w;
  sim::EntityRef a, b, c;
  w.Tick([&](sim::Frame& f) {
    a = test::AddCharacter(f, {0_fp, 0_fp}, 0_fp, 0);
    b = test::AddCharacter(f, {10_fp, 0_fp}, 0_fp, 1);
    c = test::AddCharacter(f, {20_fp, 0_fp}, 0_fp, 1);
    PutBall(f, {1_fp, 0_fp}, 0_fp, {});
    Take(f, sim::EntityRef::None(), a);
  });
  w.Tick([&](sim::Frame& f) {
    // Letting go of c does nothing, as its Ball is not this ball. The handover then also releases
    // the ball's actual holder, a, before b takes over.
    Take(f, c, b);  // names c, but a holds it
    EXPECT_EQ(f.Get<Character>(a).Ball, sim::EntityRef::None());
    EXPECT_EQ(f.Get<Character>(b).Ball, test::BallOf(f));
    EXPECT_EQ(HoldersOf(f, test::BallOf(f)), 1);
    // Without an old owner the release step is skipped, so b is let go only because the ball's
    // playerHeld differs from the new owner.
    Take(f, sim::EntityRef::None(), c);  // names nobody, but b holds it
    EXPECT_EQ(f.Get<Character>(b).Ball, sim::EntityRef::None());
    EXPECT_EQ(f.Get<Ball>(test::BallOf(f)).playerHeld, c);
    EXPECT_EQ(HoldersOf(f, test::BallOf(f)), 1);
  });
}

TEST(BallPossessionTest, AHolderDestroyedLeavesTheBallFreeWithoutBeingRead) {
  BallWorld w;
  sim::EntityRef a, b;
  w.Tick([&](sim::Frame& f) {
    a = test::AddCharacter(f, {0_fp, 0_fp}, 0_fp, 0);
    b = test::AddCharacter(f, {10_fp, 10_fp}, 0_fp, 0);
    PutBall(f, {1_fp, 0_fp}, 0_fp, {});
    Take(f, sim::EntityRef::None(), a);
  });
  w.Tick([&](sim::Frame& f) { f.Destroy(a); });
  w.Tick();
  {
    const Ball& ball = w.Frame().Get<Ball>(test::BallOf(w.Frame()));
    EXPECT_EQ(ball.CurrentState, EBallState::Idle);
  }
  // A release naming the holder gone since keeps the ball's own velocity.
  w.Tick([&](sim::Frame& f) {
    BallFilter ball = PutBall(f, {1_fp, 0_fp}, 0_fp, {2_fp, 0_fp}, 0_fp, EBallState::Held);
    // Set by hand to an entity already destroyed, to reach the release with a stale holder.
    ball.ball->playerHeld = a;
    Take(f, a, sim::EntityRef::None());
    EXPECT_EQ(ball.ball->playerHeld, sim::EntityRef::None());
    // The throw needs a live old owner to take a velocity from, so (2, 0) stays as it was, neither
    // doubled nor cleared.
    EXPECT_EQ(ball.velocity->horizontalVelocity(), (FPVector2{2_fp, 0_fp}));
  });
  // Every reference to a destroyed player's entity is forgotten.
  w.Tick([&](sim::Frame& f) {
    Ball& ball = f.Get<Ball>(test::BallOf(f));
    // The entity b is still alive here: the handler compares references and does not look the
    // entity up, so all four fields must be cleared by equality alone.
    ball.playerHeld = ball.lastPlayerHeld = ball.prevPlayerHeld = ball.playerTarget = b;
    signals::OnPlayerEntityDestroyed(f, b, 0);
    EXPECT_EQ(ball.playerHeld, sim::EntityRef::None());
    EXPECT_EQ(ball.lastPlayerHeld, sim::EntityRef::None());
    EXPECT_EQ(ball.prevPlayerHeld, sim::EntityRef::None());
    EXPECT_EQ(ball.playerTarget, sim::EntityRef::None());
  });
}

}  // namespace
}  // namespace ts
