// Kicks: charging and aiming, and what a kick does to the ball and the kicker.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "simulation/ball/ball_test_fixture.h"
#include "simulation/ball/kick_behaviour.h"
#include "simulation/character/character_asset.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;
using namespace sim::literals;
using test::BallWorld;
using test::PutBall;

// The paths must match the ones KickWorld registers: a Kick whose Behaviour finds no KickBehaviour
// stops the session.
const sim::AssetRef kCharge = sim::AssetRefFromPath("kicks/test_charge");
const sim::AssetRef kExact = sim::AssetRefFromPath("kicks/test_exact");
const sim::AssetRef kAbove = sim::AssetRefFromPath("kicks/test_above");

// A single key makes the curve constant, so the result does not depend on the kick's Strength.
sim::FPCurve Flat(FP value) {
  sim::FPCurve c;
  c.Add({0_fp, value, 0_fp, 0_fp});
  return c;
}

// Three kicks of the test's own: one to charge, and two flat ones at a
// velocity share of exactly 1 and of 1 plus one raw unit, without lift.
BallWorld KickWorld() {
  return BallWorld({.assets = [](sim::AssetDB& db) {
    // The test evaluates this curve only on its keys or past the last one, so the expected
    // strengths are exact and do not rest on how it interpolates.
    auto charge = std::make_unique<KickBehaviour>();
    charge->KickChargeCurve.Add({0_fp, 0_fp, 0_fp, 0_fp});
    charge->KickChargeCurve.Add({0.5_fp, 0.8_fp, 0_fp, 0_fp});
    charge->KickChargeCurve.Add({1_fp, 1_fp, 0_fp, 0_fp});
    charge->KickChargeMultiplier = 2_fp;
    db.Add("kicks/test_charge", "KickBehaviour", std::move(charge));
    // One raw unit is the smallest step of FP: the two shares are raw 65536 and 65537, on either
    // side of DoKick's strict test against 1.
    for (const auto& [path, share] : {std::pair{"kicks/test_exact", sim::fp::One},
                                      std::pair{"kicks/test_above", sim::fp::One + FP::FromRaw(1)}}) {
      auto kick = std::make_unique<KickBehaviour>();
      kick->KickVelocityCurve = Flat(share);
      // With no height the ball's vertical velocity is 0, which leaves kKickLift as the only thing
      // that raises it.
      kick->KickHeightCurve = Flat(0_fp);
      kick->MaxVelocity = 10_fp;
      kick->MaxHeight = 5_fp;
      db.Add(path, "KickBehaviour", std::move(kick));
    }
  }});
}

// A kicker on the ground holding the ball, aiming along +x with a full kick.
sim::EntityRef KickerWithBall(sim::Frame& f, FPVector2 at, sim::AssetRef kick) {
  const sim::EntityRef kicker = test::CharacterWithBall(f, at);
  Kick& k = f.Get<Kick>(kicker);
  k.Behaviour = kick;
  // Strength is written directly because the flat kicks fill in no charge curve for ChargeKick to
  // evaluate.
  k.Strength = 1_fp;
  k.Direction = {1_fp, 0_fp};
  return kicker;
}

TEST(KickSignalsTest, ChargingGoesThroughTheChargeCurveAndAimingIsKeptAsGiven) {
  BallWorld w = KickWorld();
  w.Tick();
  w.Tick([&](sim::Frame& f) {
    Kick& kick = f.Get<Kick>(test::AddCharacter(f, {0_fp, 0_fp}, 0_fp, 0));
    kick.Behaviour = kCharge;
    signals::ChargeKick(f, kick, 0.25_fp);  // x 2 = 0.5, a key
    EXPECT_EQ(kick.Strength, 0.8_fp);
    signals::ChargeKick(f, kick, 0.75_fp);  // past the last key
    // 0.75 x 2 = 1.5, and the curve holds its last value there, so charging for longer cannot push
    // Strength above 1.
    EXPECT_EQ(kick.Strength, 1_fp);
    signals::ChargeKick(f, kick, 0_fp);
    EXPECT_EQ(kick.Strength, 0_fp);
    signals::SetKickDirection(f, kick, {0.6_fp, -0.8_fp});
    // Both components come back unscaled. The length matters, since DoKick multiplies the
    // direction by the force.
    EXPECT_EQ(kick.Direction, (FPVector2{0.6_fp, -0.8_fp}));
  });
}

TEST(KickSignalsTest, AKickThrowsTheBallAndHoldsTheKickerBack) {
  BallWorld w = KickWorld();
  w.Tick();
  sim::EntityRef kicker;
  w.Tick([&](sim::Frame& f) {
    kicker = KickerWithBall(f, {10_fp, 10_fp}, kExact);
    const sim::EntityRef ball = test::BallOf(f);
    // Copied before the kick, because DoKick may move the ball and does move the kicker; both are
    // compared with this spot below.
    const FPVector2 ballAt = f.Get<sim::Transform2D>(ball).position;
    signals::DoKick(f, f.Get<Kick>(kicker), kicker, ball);

    const BallFilter b = test::FilterOf(f);
    EXPECT_EQ(b.ball->CurrentState, EBallState::Kick);
    EXPECT_EQ(b.ball->playerHeld, sim::EntityRef::None());
    EXPECT_EQ(f.Get<Character>(kicker).Ball, sim::EntityRef::None());
    // Direction (1, 0) x velocity share 1 x MaxVelocity 10.
    EXPECT_EQ(b.velocity->horizontalVelocity(), (FPVector2{10_fp, 0_fp}));
    EXPECT_EQ(b.velocity->verticalVelocity(), 0_fp);
    EXPECT_EQ(b.vertical->position, FP::FromRaw(655));  // lifted, though the kick has no lift
    EXPECT_EQ(b.ball->KickCharge, 1_fp);
    // KickSignalsSystem itself writes neither kickForce nor InitialKickDirection, so these two
    // checks cover work done behind the signals it sends.
    EXPECT_EQ(b.ball->kickForce, 10_fp);
    EXPECT_EQ(b.ball->InitialKickDirection, (FPVector2{1_fp, 0_fp}));
    // The kicker steps onto the ball's spot and may not take it back at once.
    EXPECT_EQ(f.Get<sim::Transform2D>(kicker).position, ballAt);
    const auto* character = w.Assets().FindAsset<ASCharacter>(f.Get<Character>(kicker).Behaviour);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(f.Get<Character>(kicker).BallInteractionCooldown, character->BallInteractionCooldownTime);

    // The order follows DoKick: the kicker's side releases the ball and reports the kick, then the
    // ball's side changes state, and EventOnBallKicked comes last.
    EXPECT_EQ(test::RaisedBallEvents(f),
              (std::vector<std::string>{"EventOnBallStateChanged", "EventOnBallOwnerChanged",  // the take above
                                        "EventOnBallOwnerChanged", "EventCharacterDidKick", "EventOnBallStateChanged",
                                        "EventOnBallKicked"}));
    const auto kicked = test::Raised<EventOnBallKicked>(f);
    ASSERT_EQ(kicked.size(), 1u);
    EXPECT_EQ(kicked[0].pos, ballAt);
    EXPECT_EQ(kicked[0].force, 10_fp);
    const auto did = test::Raised<EventCharacterDidKick>(f);
    ASSERT_EQ(did.size(), 1u);
    EXPECT_EQ(did[0].entity, kicker);
    EXPECT_FALSE(did[0].perfectKick);  // a share of exactly 1
    EXPECT_FALSE(did[0].aerialKick);
  });
  // Without lift the ball comes down on the next ticks.
  for (int32_t t = 0; t < 5 && w.Frame().Get<sim::Transform2DVertical>(test::BallOf(w.Frame())).position > 0_fp; ++t) w.Tick();
  // The loop gives up after five ticks, so a ball still in the air by then fails here instead of
  // hanging the test.
  EXPECT_EQ(w.Frame().Get<sim::Transform2DVertical>(test::BallOf(w.Frame())).position, 0_fp);
}

TEST(KickSignalsTest, PerfectAboveAShareOfOneAndAerialFromTheKickBefore) {
  struct Case {
    const char* what;
    sim::AssetRef kick;
    FP previousKickerHeight;  // as the ball recorded it; -1: never kicked
    bool perfect, aerial;
  };
  const Case cases[] = {
      {"exactly 1 is not perfect", kExact, -1_fp, false, false},
      {"one raw unit above is", kAbove, -1_fp, true, false},
      {"a previous kicker at 0.01 was on the ground", kExact, FP::FromRaw(655), false, false},
      {"a previous kicker just above it was in the air", kExact, FP::FromRaw(656), false, true},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh world, since a kick overwrites the InitialKickVerticalPosition that
    // the next one reads.
    BallWorld w = KickWorld();
    w.Tick();
    w.Tick([&](sim::Frame& f) {
      const sim::EntityRef kicker = KickerWithBall(f, {10_fp, 10_fp}, c.kick);
      // This has to be set before DoKick, which reads it for the aerial flag before storing the
      // new kicker's height. The marker -1 leaves the ball's own initial value in place.
      if (c.previousKickerHeight >= 0_fp) f.Get<Ball>(test::BallOf(f)).InitialKickVerticalPosition = c.previousKickerHeight;
      signals::DoKick(f, f.Get<Kick>(kicker), kicker, test::BallOf(f));
      const auto did = test::Raised<EventCharacterDidKick>(f);
      ASSERT_EQ(did.size(), 1u) << c.what;
      EXPECT_EQ(bool(did[0].perfectKick), c.perfect) << c.what;
      EXPECT_EQ(bool(did[0].aerialKick), c.aerial) << c.what;
    });
  }
  // A kick from the air reports aerial on the kick after it, not on its own.
  BallWorld w = KickWorld();
  // One world serves all three kicks, so that the height stored by each carries over to the next.
  w.Tick();
  std::vector<bool> aerial;
  // The first kick finds no earlier height and stores 2; the second reads 2, above 0.01, and
  // stores 0; the third reads 0.
  for (const FP height : {2_fp, 0_fp, 0_fp}) {
    w.Tick([&](sim::Frame& f) {
      const sim::EntityRef kicker = KickerWithBall(f, {10_fp, 10_fp}, kExact);
      f.Get<sim::Transform2DVertical>(kicker).position = height;
      signals::DoKick(f, f.Get<Kick>(kicker), kicker, test::BallOf(f));
      aerial.push_back(test::Raised<EventCharacterDidKick>(f).at(0).aerialKick);
    });
  }
  EXPECT_EQ(aerial, (std::vector<bool>{false, true, false}));
}

TEST(KickSignalsTest, ABallStuckInAWallIsFreedBeforeTheKick) {
  struct Case {
    const char* what;
    FPVector2 ball, kicker;
    FPVector2 expected;
  };
  // The unstick circle has radius 1 and the wall stands at x = 60. A ball at 59.5 reaches 60.5 and
  // is stuck, while a spot at 57 reaches only 58. From 59.3 the pull back is 0.3 x 1.01 = 0.303,
  // to about 58.997, whose circle ends just short of the wall.
  const Case cases[] = {
      {"a free ball stays", {30_fp, 0_fp}, {29_fp, 0_fp}, {30_fp, 0_fp}},
      {"onto a free kicker's spot", {59.5_fp, 0_fp}, {57_fp, 0_fp}, {57_fp, 0_fp}},
      // The kicker's spot reaches 0.3 into the wall: back against the kick by 1.01 x that.
      {"and back from a kicker at the wall", {59.5_fp, 0_fp}, {59.3_fp, 0_fp},
       {59.3_fp - 0.3_fp * FP::FromRaw(66191), 0_fp}},
  };
  for (const Case& c : cases) {
    BallWorld w = KickWorld();
    w.Tick();
    w.Tick([&](sim::Frame& f) {
      const sim::EntityRef kicker = KickerWithBall(f, c.kicker, kExact);
      // The ball is moved only after the kicker has taken it, so the two start the kick at
      // different places.
      f.Get<sim::Transform2D>(test::BallOf(f)).position = c.ball;
      signals::DoKick(f, f.Get<Kick>(kicker), kicker, test::BallOf(f));
      const FPVector2 at = f.Get<sim::Transform2D>(test::BallOf(f)).position;
      // Two raw units allow for fixed-point rounding in the penetration and its product. The y
      // stays exact because the kick runs along x.
      EXPECT_NEAR(at.x.raw, c.expected.x.raw, 2) << c.what;
      EXPECT_EQ(at.y, c.expected.y) << c.what;
      // The kicker steps onto the ball after it is freed, so in the last case the kicker leaves
      // the wall along with it.
      EXPECT_EQ(f.Get<sim::Transform2D>(kicker).position, at) << c.what;
      EXPECT_EQ(test::Raised<EventOnBallKicked>(f).at(0).pos, at) << c.what;
    });
  }
}

}  // namespace
}  // namespace ts
