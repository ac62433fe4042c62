// The authored ball and kicks in play, and a scripted ball run that the sync
// test re-simulates.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "simulation/ball/ball_test_fixture.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;
using namespace sim::literals;
using test::BallWorld;
using test::PutBall;

// Has the character kick the held ball with one of its kicks at a charge.
void KickWith(sim::Frame& f, sim::EntityRef kicker, sim::AssetRef behaviour, FP charge, FPVector2 direction) {
  Kick& kick = f.Get<Kick>(kicker);
  kick.Behaviour = behaviour;
  signals::ChargeKick(f, kick, charge);
  signals::SetKickDirection(f, kick, direction);
  signals::DoKick(f, kick, kicker, test::BallOf(f));
}

const Character& CharacterOf(const sim::Frame& f, sim::EntityRef e) { return f.Get<Character>(e); }

TEST(BallContentTest, AFullGroundKickRollsFarAndTheChargeHasANarrowPerfectWindow) {
  BallWorld w;
  w.Tick();
  FPVector2 from;
  w.Tick([&](sim::Frame& f) {
    const sim::EntityRef kicker = test::CharacterWithBall(f, {-40_fp, 20_fp});
    from = f.Get<sim::Transform2D>(test::BallOf(f)).position;
    KickWith(f, kicker, CharacterOf(f, kicker).Groundkick, 1_fp, {1_fp, 0_fp});
  });
  int32_t ticks = 0;
  while (sim::Length(w.Frame().Get<Velocity>(test::BallOf(w.Frame())).horizontalVelocity()) >= 1_fp && ticks < 1200) {
    w.Tick();
    ++ticks;
  }
  const FP rolled = sim::Distance(w.Frame().Get<sim::Transform2D>(test::BallOf(w.Frame())).position, from);
  EXPECT_GE(rolled, 40_fp) << "rolled " << rolled.raw / 65536.0;
  EXPECT_LT(ticks, 1200);

  // Perfect only just short of full charge.
  struct Case {
    FP charge;
    bool perfect;
  };
  for (const Case& c : {Case{1_fp, false}, Case{0.96_fp, true}, Case{0.9_fp, false}, Case{0.5_fp, false}}) {
    BallWorld k;
    k.Tick();
    k.Tick([&](sim::Frame& f) {
      const sim::EntityRef kicker = test::CharacterWithBall(f, {0_fp, 20_fp});
      KickWith(f, kicker, CharacterOf(f, kicker).Groundkick, c.charge, {1_fp, 0_fp});
      EXPECT_EQ(bool(test::Raised<EventCharacterDidKick>(f).at(0).perfectKick), c.perfect) << c.charge.raw;
    });
  }
}

TEST(BallContentTest, ADroppedBallSettlesAndAFullLobClearsTheBar) {
  BallWorld w;
  w.Tick();
  w.Tick([](sim::Frame& f) { PutBall(f, {0_fp, 20_fp}, 3_fp, {}); });
  int32_t ticks = 1;
  auto resting = [&] {
    const sim::Frame& f = w.Frame();
    return f.Get<sim::Transform2DVertical>(test::BallOf(f)).position == 0_fp &&
           f.Get<Velocity>(test::BallOf(f)).verticalVelocity() == 0_fp;
  };
  while (!resting() && ticks < 180) {
    w.Tick();
    ++ticks;
  }
  EXPECT_TRUE(resting()) << "still bouncing after 3 s";
  EXPECT_GE(w.bounces.size(), 2u);  // it bounced on before it settled

  BallWorld l;
  l.Tick();
  l.Tick([&](sim::Frame& f) {
    const sim::EntityRef kicker = test::CharacterWithBall(f, {-30_fp, 20_fp});
    KickWith(f, kicker, CharacterOf(f, kicker).Lobkick, 1_fp, {1_fp, 0_fp});
  });
  FP peak;
  for (int32_t t = 0; t < 120; ++t) {
    l.Tick();
    peak = sim::fp::Max(peak, l.Frame().Get<sim::Transform2DVertical>(test::BallOf(l.Frame())).position);
  }
  EXPECT_GT(peak, 3_fp) << "peaked at " << peak.raw / 65536.0;
}

// The run: a curled kick off the south wall, a lob against the blue board,
// then a pass that homes in on a moving team-mate, who takes the ball and
// dribbles on. All of it follows from the frame, so that re-simulations
// repeat it.
void BallRun(sim::Frame& f) {
  const int32_t t = f.Tick();
  if (t == 1) {
    test::AddCharacter(f, {-20_fp, -25_fp}, 0_fp, 0, 0);
    test::AddCharacter(f, {10_fp, 8_fp}, 0_fp, 0);
  }
  std::vector<sim::EntityRef> characters;
  for (auto [e, c] : f.Filter<Character>()) characters.push_back(e);
  if (characters.size() < 2) return;
  const sim::EntityRef kicker = characters[0], mate = characters[1];
  const sim::EntityRef ball = test::BallOf(f);
  auto place = [&](sim::EntityRef e, FPVector2 at) { f.Get<sim::Transform2D>(e).position = at; };
  auto take = [&](sim::EntityRef e) { signals::OnBallChangeOwner(f, ball, f.Get<Ball>(ball).playerHeld, e); };
  // The kicker gets the ball at its feet.
  auto hand = [&](FPVector2 at) {
    place(kicker, at);
    place(ball, at + FPVector2{1_fp, 0_fp});
    take(kicker);
  };
  const Character& c = f.Get<Character>(kicker);

  if (t == 3) {
    hand({-20_fp, -25_fp});
  } else if (t == 10) {
    f.Get<Controller>(kicker).Input.KickDirection = {0_fp, -1_fp};  // held to the right: the shot curls
    KickWith(f, kicker, c.Groundkick, 1_fp, sim::Normalized(FPVector2{1_fp, -1_fp}));
  } else if (t == 150) {
    f.Get<Controller>(kicker).Input.KickDirection = {};
    hand({30_fp, 0_fp});
  } else if (t == 152) {
    KickWith(f, kicker, c.Lobkick, 1_fp, {1_fp, 0_fp});
  } else if (t == 260) {
    hand({-10_fp, 10_fp});
  } else if (t == 262) {
    KickWith(f, kicker, c.Groundkick, 0.6_fp, {1_fp, 0_fp});
    f.Get<Ball>(ball).playerTarget = mate;
  }
  // The team-mate runs up the pitch; near the pass it takes the ball.
  if (t >= 262) {
    Velocity& v = f.Get<Velocity>(mate);
    v.setHorizontalVelocity({0_fp, 3_fp});
    f.Get<sim::Transform2D>(mate).position += v.horizontalVelocity() * f.DeltaTime();
    f.Get<sim::Transform2D>(mate).rotation = sim::fp::PiHalf;
    const Ball& b = f.Get<Ball>(ball);
    if (b.playerHeld != mate &&
        sim::Distance(f.Get<sim::Transform2D>(ball).position, f.Get<sim::Transform2D>(mate).position) < 1.5_fp)
      take(mate);
  }
}

struct RunResult {
  std::vector<uint64_t> checksums;
  std::vector<EventBallBounced> bounces;
  bool mateHolds = false;
  FP mateY;
};

RunResult PlayBallRun(int32_t syncTestTicks) {
  BallWorld w({.syncTestTicks = syncTestTicks, .rules = BallRun});
  w.Ticks(420);
  RunResult r;
  r.checksums = w.checksums;
  r.bounces = w.bounces;
  const sim::Frame& f = w.Frame();
  std::vector<sim::EntityRef> characters;
  for (auto [e, c] : const_cast<sim::Frame&>(f).Filter<Character>()) characters.push_back(e);
  r.mateHolds = f.Get<Character>(characters[1]).Ball == test::BallOf(f);
  r.mateY = f.Get<sim::Transform2D>(characters[1]).position.y;
  return r;
}

TEST(BallContentTest, AScriptedBallRunRepeatsAndPassesTheSyncTest) {
  const RunResult first = PlayBallRun(0);
  // The run did what it says: a wall, the board, and the pass arrived.
  auto bounced = [&](auto pred) { return std::any_of(first.bounces.begin(), first.bounces.end(), pred); };
  EXPECT_TRUE(bounced([](const EventBallBounced& e) { return e.bounceNormal == sim::FPVector3{0_fp, 0_fp, 1_fp}; }))
      << "no bounce off the south wall";
  EXPECT_TRUE(bounced([](const EventBallBounced& e) { return e.bouncePos == FPVector2{40.2_fp, 0_fp}; }))
      << "no bounce off the blue board";
  EXPECT_TRUE(first.mateHolds);
  EXPECT_GT(first.mateY, 12_fp);  // it moved on with the ball

  const RunResult second = PlayBallRun(0);
  EXPECT_EQ(second.checksums, first.checksums);
  const RunResult checked = PlayBallRun(4);  // a mismatch would stop the session and fail its ticks
  EXPECT_EQ(checked.checksums, first.checksums);
}

}  // namespace
}  // namespace ts
