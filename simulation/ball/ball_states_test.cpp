// The ball's state machine: the pitch bounds, the entry rules of each state
// and the transitions of its own update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/ball/ball_test_fixture.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;
using namespace sim::literals;
using test::BallWorld;
using test::PutBall;

constexpr FP kRaw = FP::FromRaw(1);

TEST(BallStatesTest, BoundsAreInclusiveAndABallBeyondThemRespawnsIdleAtSpotZero) {
  struct Case {
    const char* what;
    FPVector2 at;
    bool respawns;
  };
  const Case cases[] = {
      {"on the +x line", {60_fp, 0_fp}, false},
      {"in the -x, +y corner", {-60_fp, 35_fp}, false},
      {"on the -y line", {0_fp, -35_fp}, false},
      {"one raw unit past +x", {60_fp + kRaw, 0_fp}, true},
      {"one raw unit past -x", {-60_fp - kRaw, 10_fp}, true},
      {"one raw unit past +y", {5_fp, 35_fp + kRaw}, true},
      {"one raw unit past -y", {0_fp, -35_fp - kRaw}, true},
  };
  for (const Case& c : cases) {
    BallWorld w;
    w.Tick();
    // A kicked ball at rest, so that only the bounds can change its state.
    w.Tick([&](sim::Frame& f) { PutBall(f, c.at, 0_fp, {}, 0_fp, EBallState::Kick); });
    const sim::Frame& f = w.Frame();
    const sim::EntityRef ball = test::BallOf(f);
    const FPVector2 expected = c.respawns ? FPVector2{} : c.at;  // ball spawn point 0 is the centre spot
    EXPECT_EQ(f.Get<sim::Transform2D>(ball).position, expected) << c.what;
    EXPECT_EQ(f.Get<sim::Transform2DVertical>(ball).position, c.respawns ? 1_fp : 0_fp) << c.what;
    EXPECT_EQ(f.Get<Ball>(ball).CurrentState, c.respawns ? EBallState::Idle : EBallState::Kick) << c.what;
  }
}

TEST(BallStatesTest, EachStateHasItsEntryRuleAndTheSameStateIsNoChangeAtAll) {
  BallWorld w;
  w.Tick();
  w.Tick([&](sim::Frame& f) {
    const sim::EntityRef ball = test::BallOf(f);
    const sim::EntityRef holder = test::AddCharacter(f, {20_fp, 20_fp}, 0_fp, 0);
    const sim::EntityRef previous = test::AddCharacter(f, {25_fp, 20_fp}, 0_fp, 1);

    // Kick -> Kick: nothing, not even the timer.
    BallFilter b = PutBall(f, {0_fp, 0_fp}, 0_fp, {3_fp, 4_fp}, 0_fp, EBallState::Kick);
    b.ball->Timer = 0.3_fp;
    b.ball->kickForce = 7_fp;
    signals::BallEnterState(f, ball, EBallState::Kick);
    EXPECT_EQ(b.ball->Timer, 0.3_fp);
    EXPECT_EQ(b.ball->kickForce, 7_fp);
    EXPECT_TRUE(test::Raised<EventOnBallStateChanged>(f).empty());

    // Kick -> Idle keeps the vertical velocity; Inactive -> Idle pops the ball up.
    b.velocity->setVerticalVelocity(3_fp);
    signals::BallEnterState(f, ball, EBallState::Idle);
    EXPECT_EQ(b.velocity->verticalVelocity(), 3_fp);
    EXPECT_EQ(b.ball->Timer, 0_fp);
    b.ball->CurrentState = EBallState::Inactive;
    signals::BallEnterState(f, ball, EBallState::Idle);
    EXPECT_EQ(b.velocity->verticalVelocity(), 10_fp);

    // Idle -> Kick records the kick from the velocity the kick has set.
    b.velocity->setHorizontalVelocity({3_fp, 4_fp});
    signals::BallEnterState(f, ball, EBallState::Kick);
    EXPECT_EQ(b.ball->kickForce, 5_fp);
    EXPECT_NEAR(b.ball->InitialKickDirection.x.raw, (0.6_fp).raw, 2);
    EXPECT_NEAR(b.ball->InitialKickDirection.y.raw, (0.8_fp).raw, 2);

    // Kick -> Held: the take's resets.
    b.velocity->velocity = {2_fp, 1_fp, 3_fp};
    b.ball->IsCorrectionActive = false;
    b.ball->playerTarget = holder;
    b.ball->Timer = 0.2_fp;
    b.ball->KickCharge = 0.7_fp;
    b.ball->BouncedAgainstGround = true;
    b.ball->ShotOnGoal = true;
    b.ball->lastPlayerHeld = previous;
    b.ball->prevPlayerHeld = holder;
    signals::BallEnterState(f, ball, EBallState::Held);
    EXPECT_EQ(b.velocity->velocity, sim::FPVector3{});
    EXPECT_TRUE(b.ball->IsCorrectionActive);
    EXPECT_EQ(b.ball->playerTarget, sim::EntityRef::None());
    EXPECT_EQ(b.ball->Timer, 0_fp);
    EXPECT_EQ(b.ball->kickForce, 0_fp);
    EXPECT_EQ(b.ball->KickCharge, 0_fp);
    EXPECT_FALSE(b.ball->BouncedAgainstGround);
    EXPECT_FALSE(b.ball->ShotOnGoal);
    EXPECT_EQ(b.ball->prevPlayerHeld, previous);

    // Held -> Inactive lets the holder go first.
    b.ball->playerHeld = holder;
    f.Get<Character>(holder).Ball = ball;
    signals::BallEnterState(f, ball, EBallState::Inactive);
    EXPECT_EQ(b.ball->playerHeld, sim::EntityRef::None());
    EXPECT_EQ(f.Get<Character>(holder).Ball, sim::EntityRef::None());

    const std::vector<std::string> order = test::RaisedBallEvents(f);
    EXPECT_EQ(order, (std::vector<std::string>{"EventOnBallStateChanged", "EventOnBallStateChanged",
                                               "EventOnBallStateChanged", "EventOnBallStateChanged",
                                               "EventOnBallOwnerChanged", "EventOnBallStateChanged"}));
    const auto changes = test::Raised<EventOnBallStateChanged>(f);
    ASSERT_EQ(changes.size(), 5u);
    const std::pair<EBallState, EBallState> expected[] = {{EBallState::Kick, EBallState::Idle},
                                                          {EBallState::Inactive, EBallState::Idle},
                                                          {EBallState::Idle, EBallState::Kick},
                                                          {EBallState::Kick, EBallState::Held},
                                                          {EBallState::Held, EBallState::Inactive}};
    for (size_t i = 0; i < changes.size(); ++i) {
      EXPECT_EQ(changes[i].entity, ball);
      EXPECT_EQ(changes[i].oldState, expected[i].first) << i;
      EXPECT_EQ(changes[i].newState, expected[i].second) << i;
    }
  });
}

TEST(BallStatesTest, AKickEndsOnTheTickItsTimeIsUpWithOneTransitionATick) {
  BallWorld w;
  const FP kickTime = w.ContentBall().ballKickTime;
  sim::EntityRef holder;
  w.Tick([&](sim::Frame& f) { holder = test::AddCharacter(f, {20_fp, 20_fp}, 0_fp, 0); });

  // Just short of the time: still a kick, then up on the next tick.
  w.Tick([&](sim::Frame& f) {
    BallFilter b = PutBall(f, {0_fp, 0_fp}, 0_fp, {}, 0_fp, EBallState::Kick);
    b.ball->Timer = kickTime - kRaw;
  });
  EXPECT_EQ(w.Frame().Get<Ball>(test::BallOf(w.Frame())).CurrentState, EBallState::Kick);
  w.Tick();
  EXPECT_EQ(w.Frame().Get<Ball>(test::BallOf(w.Frame())).CurrentState, EBallState::Idle);

  // Time up with a holder set: Idle on this tick, Held only on the next.
  w.Tick([&](sim::Frame& f) {
    BallFilter b = PutBall(f, {0_fp, 0_fp}, 0_fp, {}, 0_fp, EBallState::Kick);
    b.ball->Timer = kickTime;
    b.ball->playerHeld = holder;
  });
  const Ball& ball = w.Frame().Get<Ball>(test::BallOf(w.Frame()));
  EXPECT_EQ(ball.CurrentState, EBallState::Idle);
  EXPECT_EQ(ball.Timer, sim::kTickLength);  // entered this tick, then one tick counted
  w.Tick();
  EXPECT_EQ(w.Frame().Get<Ball>(test::BallOf(w.Frame())).CurrentState, EBallState::Held);

  // A holder that is none again: Idle.
  w.Tick([&](sim::Frame& f) { f.Get<Ball>(test::BallOf(f)).playerHeld = sim::EntityRef::None(); });
  EXPECT_EQ(w.Frame().Get<Ball>(test::BallOf(w.Frame())).CurrentState, EBallState::Idle);
}

}  // namespace
}  // namespace ts
