// The ball as an entity of the match: its set-up and reset, its look drawn
// from the players' balls, its parking after a goal, and the backboard
// triggers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "simulation/ball/ball_test_fixture.h"
#include "simulation/match/match_flow_test_fixture.h"
#include "simulation/wire/runtime_player.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;
using namespace sim::literals;
using test::BallWorld;
using test::PutBall;

// Encodes a record in the wire form that RandomizeBallModel decodes again with FromByteArray, so
// the tests cover that decoding as well.
std::vector<uint8_t> RecordWithBall(int32_t ballIndex) {
  RuntimePlayer p;
  p.username = "player";
  p.ballIndex = ballIndex;
  return RuntimePlayer::ToByteArray(p, 256).value;
}

TEST(BallSystemTest, TheBallIsSetUpParkedAndAResetParksItAgain) {
  BallWorld w;
  w.Tick();
  // At the set-up the new ball enters Inactive before it is announced.
  std::vector<std::string> setup;
  // Events of the set-up carry tick 0; the filter keeps just the two whose relative order matters
  // here.
  for (const auto& d : w.delivered)
    if (d.tick == 0 && (d.name == "EventOnBallStateChanged" || d.name == "EventOnBallEntitySetup")) setup.push_back(d.name);
  EXPECT_EQ(setup, (std::vector<std::string>{"EventOnBallStateChanged", "EventOnBallEntitySetup"}));
  ASSERT_FALSE(w.states.empty());
  // The ball comes out of its prototype as Idle, so parking it is a real state change and raises
  // an event.
  EXPECT_EQ(w.states[0].oldState, EBallState::Idle);
  EXPECT_EQ(w.states[0].newState, EBallState::Inactive);

  // The ball is first made to differ from its parked form in place, height, velocity, state and
  // owner, so a reset that skipped one of them would fail below.
  w.Tick([&](sim::Frame& f) {
    const sim::EntityRef holder = test::AddCharacter(f, {10_fp, 10_fp}, 0_fp, 0);
    PutBall(f, {10_fp, 11_fp}, 0.5_fp, {3_fp, 0_fp}, 2_fp, EBallState::Idle);
    signals::OnBallChangeOwner(f, test::BallOf(f), sim::EntityRef::None(), holder);
    BallSystem::ResetBall(f);
    const BallFilter b = test::FilterOf(f);
    // Possession is stored on both sides, in the character's Ball and the ball's playerHeld, and
    // the reset has to clear both.
    EXPECT_EQ(f.Get<Character>(holder).Ball, sim::EntityRef::None());
    EXPECT_EQ(b.ball->playerHeld, sim::EntityRef::None());
    EXPECT_EQ(b.ball->CurrentState, EBallState::Inactive);
    EXPECT_EQ(b.transform->position, FPVector2{});  // ball spawn point 0
    EXPECT_EQ(b.vertical->position, 1_fp);
    EXPECT_EQ(b.velocity->velocity, sim::FPVector3{});
  });
}

TEST(BallSystemTest, TheLookIsDrawnOnceFromThePlayersPresent) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> records;  // slot, ball index
    bool draws;
    int32_t expected;  // -1: the drawn record's index
  };
  // The negative index still costs a draw and is then stored as 0. Slot 7 lies beyond the six
  // slots that are scanned, so its record counts as absent and nothing is drawn.
  const Case cases[] = {
      {"no record", {}, false, 0},
      {"one record", {{2, 5}}, true, 5},
      {"a negative index", {{0, -3}}, true, 0},
      {"three records", {{0, 4}, {3, 7}, {5, 9}}, true, -1},
      {"a record past the match's six slots", {{7, 5}}, false, 0},
  };
  for (const Case& c : cases) {
    BallWorld w;  // a public match: six slots
    w.Tick();
    for (const auto& [slot, index] : c.records) ASSERT_TRUE(w.Session().SetPlayerRecord(slot, RecordWithBall(index)));
    w.Tick([&](sim::Frame& f) {
      // The generator is copied before the call and advanced by one draw on the copy. Equal states
      // afterwards prove that exactly one draw was taken, or none where the case expects none; an
      // extra draw would shift later random results in the match.
      const sim::FrameRandom before = f.Random();
      BallSystem::RandomizeBallModel(f);
      sim::FrameRandom oneDraw = before;
      const int32_t drawn = oneDraw.Next(0, static_cast<int32_t>(c.records.size()));
      EXPECT_EQ(f.Random().state, c.draws ? oneDraw.state : before.state) << c.what;
      // The records are listed in slot order, the order in which the indices are collected, so the
      // copy's draw picks the same entry: a draw of 1 among three records gives slot 3's index, 7.
      const int32_t expected = c.expected >= 0 ? c.expected : c.records[static_cast<size_t>(drawn)].second;
      EXPECT_EQ(f.Get<Ball>(test::BallOf(f)).modelIndex, expected) << c.what;
      const auto events = test::Raised<EventOnBallModelIndexChanged>(f);
      // The event is expected even when nothing was drawn and the model is 0.
      ASSERT_EQ(events.size(), 1u) << c.what;
      EXPECT_EQ(events[0].modelIndex, expected) << c.what;
      EXPECT_EQ(events[0].ballEntity, test::BallOf(f)) << c.what;
    });
  }
  // The same seed, the same draw, on every device.
  std::vector<int32_t> models;
  for (int run = 0; run < 2; ++run) {
    BallWorld w({.seed = 99});
    w.Tick();
    // Slots 0 to 5 hold the indices 10 to 15, which gives the bounds checked after the loop.
    for (int32_t slot = 0; slot < 6; ++slot) ASSERT_TRUE(w.Session().SetPlayerRecord(slot, RecordWithBall(10 + slot)));
    w.Tick([](sim::Frame& f) { BallSystem::RandomizeBallModel(f); });
    models.push_back(w.Frame().Get<Ball>(test::BallOf(w.Frame())).modelIndex);
  }
  EXPECT_EQ(models[0], models[1]);
  EXPECT_GE(models[0], 10);
  EXPECT_LE(models[0], 15);
}

TEST(BallSystemTest, TheLookIsRedrawnAsTheMatchStartsAndAfterEachCountedGoal) {
  test::ScriptedMatch m;
  m.Tick();
  // Only slot 0 is given a record, so the outcome does not depend on the draw, and a changed index
  // shows whether a redraw took place.
  ASSERT_TRUE(m.Session().SetPlayerRecord(0, RecordWithBall(6)));
  auto state = [&] { return GameSystem::GetGameState(m.Frame()); };
  auto ball = [&]() -> const Ball& { return m.Frame().Get<Ball>(test::BallOf(m.Frame())); };
  m.TickUntil([](const sim::Frame& f) { return GameSystem::GetGameState(f) == EGameState::MatchStarting; });
  EXPECT_EQ(ball().modelIndex, 6);

  // A goal before play runs does not count: the ball stays in play and keeps its look.
  ASSERT_TRUE(m.Session().SetPlayerRecord(0, RecordWithBall(8)));
  m.TickUntil([](const sim::Frame& f) { return GameSystem::GetGameState(f) == EGameState::RoundStarting; });
  m.Tick([](sim::Frame& f) { test::ScoreInto(f, 0); });
  EXPECT_EQ(state(), EGameState::RoundStarting);
  EXPECT_EQ(ball().CurrentState, EBallState::Idle);
  EXPECT_EQ(ball().modelIndex, 6);

  m.TickUntil([](const sim::Frame& f) { return GameSystem::GetGameState(f) == EGameState::RoundRunning; });
  // Now the goal counts: OnGoal parks the ball and redraws, picking up the 8 that was stored
  // before the uncounted goal.
  m.Tick([](sim::Frame& f) { test::ScoreInto(f, 0); });
  EXPECT_EQ(ball().CurrentState, EBallState::Inactive);
  EXPECT_EQ(ball().modelIndex, 8);
}

TEST(BallSystemTest, ABallEnteringABackboardTriggerComesBack) {
  struct Case {
    const char* what;
    bool blue;  // the board at +x, facing -x; else the one at -x, facing +x
    FPVector2 velocity;
    FP height;
    bool bounces;
    FPVector2 expected;
    bool goalPost;
  };
  // Authored: x 0.6 and 1 down; the boards span heights 3 to 8.
  const Case cases[] = {
      {"into the blue board", true, {10_fp, 2_fp}, 4_fp, true, {-(10_fp * 0.6_fp), 2_fp}, true},
      {"into it above its edge + 1", true, {10_fp, 2_fp}, 4_fp + FP::FromRaw(1), true, {-(10_fp * 0.6_fp), 2_fp}, false},
      {"along its face", true, {0_fp, 5_fp}, 5_fp, true, {0_fp, 5_fp}, false},
      {"away from it", true, {-10_fp, 0_fp}, 4_fp, false, {-10_fp, 0_fp}, false},
      {"into the red board", false, {-8_fp, 0_fp}, 3.5_fp, true, {8_fp * 0.6_fp, 0_fp}, true},
  };
  for (const Case& c : cases) {
    BallWorld w;
    w.Tick();
    w.Tick([&](sim::Frame& f) {
      sim::EntityRef board;
      // The sign of the board's x tells the two sides apart.
      for (auto [e, bb, at] : f.Filter<Backboard, sim::Transform2D>())
        if ((at->position.x > 0_fp) == c.blue) board = e;
      const FPVector2 boardAt = f.Get<sim::Transform2D>(board).position;
      BallFilter b = PutBall(f, boardAt, c.height, c.velocity, 0_fp, EBallState::Kick);
      // The trigger is raised directly, so no physics step moves the ball first and it still sits
      // exactly at the board's position, where the bounce is expected.
      sim::Raise(f, &sim::ISignalOnTriggerEnter2D::OnTriggerEnter2D, sim::TriggerInfo2D{board, b.entity});
      EXPECT_EQ(b.velocity->horizontalVelocity(), c.expected) << c.what;
      EXPECT_EQ(b.velocity->verticalVelocity(), c.bounces ? -1_fp : 0_fp) << c.what;
      const auto bounces = test::Raised<EventBallBounced>(f);
      ASSERT_EQ(bounces.size(), c.bounces ? 1u : 0u) << c.what;
      // Leaves the lambda for this case only; without a bounce there is no event to inspect.
      if (!c.bounces) return;
      EXPECT_EQ(bounces[0].bounceNormal, (sim::FPVector3{c.blue ? -1_fp : 1_fp, 0_fp, 0_fp})) << c.what;
      // The force is the speed along the normal alone: 10 for a velocity of (10, 2), and 0 along
      // the face.
      EXPECT_EQ(bounces[0].impactForce, sim::fp::Abs(c.velocity.x)) << c.what;
      EXPECT_EQ(bool(bounces[0].hitGoalPost), c.goalPost) << c.what;
      EXPECT_EQ(bounces[0].bouncePos, boardAt) << c.what;
    });
  }
}

TEST(BallSystemTest, AShotOverTheBarMeetsTheBoardAndComesBack) {
  BallWorld w;
  w.Tick();
  // From x 37 at 20 units per second the ball needs 0.16 s to reach 40.2. Rising at 4 it gains at
  // most 0.64 on its height of 5, which keeps it within the board's 3 to 8.
  w.Tick([](sim::Frame& f) { PutBall(f, {37_fp, 0_fp}, 5_fp, {20_fp, 0_fp}, 4_fp, EBallState::Kick); });
  w.Ticks(20);
  // Searched by place, since the log may also hold bounces off other things; fixed-point positions
  // can be compared exactly.
  const auto board = std::find_if(w.bounces.begin(), w.bounces.end(),
                                  [](const EventBallBounced& e) { return e.bouncePos == FPVector2{40.2_fp, 0_fp}; });
  ASSERT_NE(board, w.bounces.end());
  EXPECT_LT(w.Frame().Get<Velocity>(test::BallOf(w.Frame())).horizontalVelocity().x, 0_fp);
  EXPECT_LT(w.Frame().Get<sim::Transform2D>(test::BallOf(w.Frame())).position.x, 40_fp);
}

}  // namespace
}  // namespace ts
