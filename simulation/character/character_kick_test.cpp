// The Kicking state: the charge, the aim, the target kept or dropped, the
// kind of kick, and what leaving the state does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "simulation/ball/kick_behaviour.h"
#include "simulation/character/character_kick_test_fixture.h"
#include "simulation/map/extra_prototypes.h"
#include "simulation/session/asset_types.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;
using namespace sim::literals;
using test::BallWorld;

// One tick of 1/60 second as the timer counts it: 65536 / 60 is 1092.27, cut to 1092 raw. Sixty of
// them make 65520, a little under 1, so the expectations below use multiples of kTick and not
// decimal fractions.
constexpr FP kTick = FP::FromRaw(1092);
// These references are made from the paths under which TwoSpeedKicks adds its assets; the two
// places have to change together.
const sim::AssetRef kSlowGround = sim::AssetRefFromPath("kicks/test_ground");
const sim::AssetRef kFastLob = sim::AssetRefFromPath("kicks/test_lob");

// Kicks of the test's own: the charge is the strength (capped at 2), the lob
// charging twice as fast, so that the kick a charge went through shows.
test::BallWorldOptions TwoSpeedKicks() {
  return test::RunningRound({.assets = [](sim::AssetDB& db) {
    for (const auto& [path, multiplier] : {std::pair{"kicks/test_ground", 1_fp}, std::pair{"kicks/test_lob", 2_fp}}) {
      auto kick = std::make_unique<KickBehaviour>();
      // Two keys on the line y = x with slope 1 at both: a charge of 0.5 reads as 0.5. The
      // multiplier then separates the kicks, giving 0.5 through the ground kick and 1 through the
      // lob.
      kick->KickChargeCurve.Add({0_fp, 0_fp, 1_fp, 1_fp});
      kick->KickChargeCurve.Add({2_fp, 2_fp, 1_fp, 1_fp});
      kick->KickChargeMultiplier = multiplier;
      // LobSpeed multiplies this curve by MaxVelocity, so the flat key at 1 means a lob speed of
      // 20, independent of the strength.
      kick->KickVelocityCurve.Add({0_fp, 1_fp, 0_fp, 0_fp});
      kick->KickHeightCurve.Add({0_fp, 0_fp, 0_fp, 0_fp});
      kick->MaxVelocity = 20_fp;
      kick->MaxHeight = 1_fp;
      db.Add(path, "KickBehaviour", std::move(kick));
    }
  }});
}

// References and no pointers: components are looked up again in the current frame after each tick.
struct Kicker {
  sim::EntityRef self;
  sim::EntityRef mate;
};

// A red carrier at (0, 0) facing +x with the ball, and a team-mate 8 units
// ahead as its automatic target; the test kicks decide the charge.
Kicker Carrier(BallWorld& w, bool testKicks) {
  Kicker k;
  w.Tick();
  w.Tick([&](sim::Frame& f) {
    k.self = test::AddPlayer(f, {0_fp, 0_fp}, 0_fp, 0, 0);
    k.mate = test::AddPlayer(f, {8_fp, 0_fp}, 0_fp, 0, 1);
    test::HandBallTo(f, k.self);
    if (testKicks) {
      Character& ch = f.Get<Character>(k.self);
      ch.Groundkick = ch.Aerialkick = kSlowGround;
      ch.Lobkick = kFastLob;
      // UpdateKickingState charges through the behaviour it finds before choosing a new one.
      // Without this line the first charge would still run through another kick, and the strengths
      // expected below would not hold.
      f.Get<Kick>(k.self).Behaviour = kSlowGround;
    }
  });
  w.Tick();  // HoldBall picks the target
  EXPECT_EQ(w.Frame().Get<Character>(k.self).Target, k.mate);
  return k;
}

TEST(CharacterKickingTest, EnteringResetsAndEveryChargeTickRaisesTheStrengthEvent) {
  BallWorld w(TwoSpeedKicks());
  const Kicker k = Carrier(w, true);
  w.Tick([&](sim::Frame& f) {
    Character& ch = f.Get<Character>(k.self);
    // Leftover values that differ from the reset ones, so that the checks after the switch can
    // tell that OnEnterKickingState cleared them.
    ch.KickStrength = 5_fp;
    ch.Aiming = true;
    test::Press(f, k.self, true);
  });
  const Character& ch = w.Frame().Get<Character>(k.self);
  EXPECT_EQ(ch.CurrentState, ECharacterState::Kicking);
  EXPECT_FALSE(ch.Aiming);
  EXPECT_EQ(ch.KickStrength, 0_fp);  // Timer 0: nothing charged yet
  for (int i = 1; i <= 3; ++i) {
    // The number of the tick about to run, read before the world advances.
    const int32_t tick = w.Frame().Tick() + 1;
    w.Tick();
    // Timer grows by kTick per tick and the ground kick passes it through unchanged: at i = 3 the
    // strength is 3276 raw, just under 0.05.
    EXPECT_EQ(w.Frame().Get<Character>(k.self).KickStrength, kTick * FP::FromInt(i));
    EXPECT_EQ(test::DeliveredIn(w, tick, "EventOnKickStrengthChanged"), 1) << tick;
  }
  // Held at one charge, the strength stays, and the event keeps coming.
  w.Tick([&](sim::Frame& f) { f.Get<Character>(k.self).Timer = -kTick; });
  // The tick adds kTick to the timer, so -kTick makes the update read exactly 0. In this second
  // round the old and the new strength are both 0, and the event is still raised, because
  // UpdateKickingState does not compare them.
  w.Tick([&](sim::Frame& f) { f.Get<Character>(k.self).Timer = -kTick; });
  EXPECT_EQ(w.Frame().Get<Character>(k.self).KickStrength, 0_fp);
  EXPECT_EQ(test::DeliveredIn(w, w.Frame().Tick(), "EventOnKickStrengthChanged"), 1);
}

TEST(CharacterKickingTest, AnActiveComboChargesAtItsPrototypesMultiplier) {
  // A combo prototype of the content's own, three times faster than the
  // code default, so that the charge shows which value was read.
  Combo_Prototype authored;
  authored.OnFireKickChargeMultiplier = 3_fp;
  // The id is computed from this local copy. The prototype stored in the content below gets the
  // same multiplier, so that looking up the id leads to it.
  const sim::AssetRef comboId = ComboPrototypeId(authored);
  test::BallWorldOptions options = TwoSpeedKicks();
  // Taken out before the member is replaced: the new callback calls this copy, whereas calling
  // `options.assets` from inside it would call itself.
  const auto kicks = options.assets;
  options.assets = [&](sim::AssetDB& db) {
    kicks(db);
    sim::AssetRegistry types;
    // The types have to be registered before a component prototype can be created by name.
    RegisterAssetTypes(types);
    auto combo = types.CreateComponentPrototype(Combo::kTypeName);
    // The cast to a reference throws if the registry made another type, so a wrong name ends the
    // test here.
    dynamic_cast<Combo_Prototype&>(*combo).OnFireKickChargeMultiplier = 3_fp;
    auto holder = std::make_unique<sim::EntityPrototype>();
    holder->components.Put(std::move(combo));
    db.Add("prototypes/test_combo", "EntityPrototype", std::move(holder));
  };
  options.frameOptions.combos = true;

  struct Case {
    const char* name;
    bool hasCombo, active;
    sim::AssetRef prototype;
    FP multiplier;
  };
  // An id one past the stored prototype's, which the content has no combo for.
  const sim::AssetRef unknown{comboId.id + 1};
  // One case for each way through ChargeMultiplier: no component, an inactive one, a prototype
  // that is found and one that is not. All but the found one fall back to 1.
  for (const Case& c : {Case{"no combo", false, false, {}, 1_fp}, Case{"inactive", true, false, comboId, 1_fp},
                        Case{"active", true, true, comboId, 3_fp},
                        Case{"active, prototype not in the content", true, true, unknown, 1_fp}}) {
    SCOPED_TRACE(c.name);
    BallWorld w(options);
    const Kicker k = Carrier(w, true);
    w.Tick([&](sim::Frame& f) {
      if (c.hasCombo) {
        Combo& combo = *f.Add<Combo>(k.self);
        combo.Active = c.active;
        combo.Prototype = c.prototype;
      }
      test::Press(f, k.self, true);
    });
    for (int i = 1; i <= 3; ++i) {
      w.Tick();
      // With the multiplier 3, the second charge tick gives 3 * 1092 * 2 = 6552 raw; the other
      // cases give 2184.
      EXPECT_EQ(w.Frame().Get<Character>(k.self).KickStrength, c.multiplier * kTick * FP::FromInt(i)) << i;
    }
  }
}

TEST(CharacterKickingTest, TheAimStickCountsOnlyOffBothAxes) {
  struct Case {
    FPVector2 stick;
    bool taken;
  };
  // One stick off both axes and one on each axis. The aim needs x and y both non-zero, so pushing
  // straight along an axis is ignored.
  for (const Case& c : {Case{{0.3_fp, 0.9_fp}, true}, Case{{0_fp, 1_fp}, false}, Case{{1_fp, 0_fp}, false}}) {
    SCOPED_TRACE(testing::Message() << c.stick.x.raw << "," << c.stick.y.raw);
    BallWorld w(TwoSpeedKicks());
    const Kicker k = Carrier(w, true);
    w.Tick([&](sim::Frame& f) { test::Press(f, k.self, true); });
    // This is the first tick that charges: a taken stick gives 1092 + 6553 = 7645 raw, an ignored
    // one 1092.
    w.Tick([&](sim::Frame& f) { f.Get<Controller>(k.self).Input.KickDirection = c.stick; });
    const Character& ch = w.Frame().Get<Character>(k.self);
    EXPECT_EQ(static_cast<bool>(ch.Aiming), c.taken);
    // The aim adds 0.1 and drops the target; an ignored stick keeps both.
    // (The charge curve's interpolation may round a raw unit off.)
    EXPECT_LE(sim::fp::Abs(ch.KickStrength - (kTick + (c.taken ? FP::FromRaw(6553) : 0_fp))).raw, 1);
    EXPECT_EQ(ch.Target, c.taken ? sim::EntityRef::None() : k.mate);
    // The taken stick is stored as it comes, without being normalized. When it is ignored, the
    // direction follows the kept target at (8, 0), which is (1, 0).
    EXPECT_EQ(ch.KickDirection, c.taken ? c.stick : (FPVector2{1_fp, 0_fp}));
  }
}

TEST(CharacterKickingTest, OnlyAShortPressOnTheGroundKeepsTheTarget) {
  struct Case {
    const char* name;
    std::function<void(sim::Frame&, sim::EntityRef)> change;
    bool kept;
  };
  const Case cases[] = {
      {"short press", [](sim::Frame&, sim::EntityRef) {}, true},
      {"held past the threshold",
       [](sim::Frame& f, sim::EntityRef e) { f.Get<Character>(e).Timer = 0.15_fp; }, false},
      {"airborne", [](sim::Frame& f, sim::EntityRef e) { f.Get<sim::Transform2DVertical>(e).position = 1_fp; },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BallWorld w(TwoSpeedKicks());
    const Kicker k = Carrier(w, true);
    w.Tick([&](sim::Frame& f) { test::Press(f, k.self, true); });
    // One changed condition per case, applied a tick after the press, when the kicker is already
    // in Kicking; the target is then read after that single update.
    w.Tick([&](sim::Frame& f) { c.change(f, k.self); });
    const Character& ch = w.Frame().Get<Character>(k.self);
    EXPECT_EQ(ch.Target, c.kept ? k.mate : sim::EntityRef::None());
  }
}

TEST(CharacterKickingTest, TheKindOfKickFollowsHeightAndTheAutoLob) {
  struct Case {
    const char* name;
    FP height;
    bool opponentAhead;
    const char* expected;
  };
  // The mate stands straight ahead in all three cases, so the ground case also shows that a
  // team-mate in the line of the kick does not cause a lob.
  for (const Case& c : {Case{"ground", 0_fp, false, "ground"}, Case{"air", 1_fp, false, "aerial"},
                        Case{"opponent ahead", 0_fp, true, "lob"}}) {
    SCOPED_TRACE(c.name);
    BallWorld w(test::RunningRound());
    const Kicker k = Carrier(w, false);
    w.Tick([&](sim::Frame& f) { test::Press(f, k.self, true); });
    w.Tick([&](sim::Frame& f) {
      // Added in the same tick whose update chooses the behaviour, 3 units ahead and slightly to
      // the side, so the choice already has to take the new player into account.
      if (c.opponentAhead) test::AddPlayer(f, {3_fp, 1_fp}, 0_fp, 1, 0);
      f.Get<sim::Transform2DVertical>(k.self).position = c.height;
      f.Get<Character>(k.self).Timer = 1_fp;  // long past the tap: no target
    });
    const sim::Frame& f = w.Frame();
    const Character& ch = f.Get<Character>(k.self);
    // The expected asset is read from the character itself, so the test does not depend on which
    // kicks the content assigns.
    const sim::AssetRef expected = std::string(c.expected) == "lob"      ? ch.Lobkick
                                   : std::string(c.expected) == "aerial" ? ch.Aerialkick
                                                                         : ch.Groundkick;
    EXPECT_EQ(f.Get<Kick>(k.self).Behaviour, expected);
  }
}

TEST(CharacterKickingTest, TheLobEstimateAndTheShownStrengthUseTheLastTicksKick) {
  BallWorld w(TwoSpeedKicks());
  const Kicker k = Carrier(w, true);
  w.Tick([&](sim::Frame& f) {
    test::AddPlayer(f, {3_fp, 0.5_fp}, 0_fp, 1, 0);  // an opponent in the way: lob
    test::Press(f, k.self, true);
  });
  // The tick adds the kTick subtracted here, so the update charges with exactly 0.5.
  w.Tick([&](sim::Frame& f) { f.Get<Character>(k.self).Timer = 0.5_fp - kTick; });
  const sim::Frame& f = w.Frame();
  const Character& ch = f.Get<Character>(k.self);
  const Kick& kick = f.Get<Kick>(k.self);
  // The same update charges twice: 0.5 through the ground kick left from before, then, once the
  // lob has been chosen, 0.5 * 2 = 1 through the lob.
  EXPECT_EQ(kick.Behaviour, kFastLob);
  // Shown: charged through the ground kick of the tick before. Kept: the lob's.
  EXPECT_EQ(ch.KickStrength, 0.5_fp);
  // KickStrength was copied between the two charges, so it stays at 0.5 while the Kick component
  // ends at 1. Moving that copy after the second charge would change the strength shown to the
  // player.
  EXPECT_EQ(kick.Strength, 1_fp);
}

TEST(CharacterKickingTest, AReleaseKicksAndTheNextTickSeeksWithTheKickerStoppedDead) {
  BallWorld w(test::RunningRound());
  const Kicker k = Carrier(w, false);
  w.Tick([&](sim::Frame& f) {
    f.Get<Character>(k.self).Timer = 1_fp;
    test::Press(f, k.self, true);
  });
  w.Tick([&](sim::Frame& f) {
    // Off both axes, so it counts as an aim and drops the mate as target. It has length 1, which
    // is why the kick's direction can be compared with the same numbers.
    f.Get<Controller>(k.self).Input.KickDirection = {0.6_fp, 0.8_fp};
    f.Get<Controller>(k.self).Input.MoveDirection = {1_fp, 0_fp};
  });
  // PerformKick runs in this tick, but the character stays in Kicking: the check that finds the
  // ball gone comes one tick later.
  w.Tick([&](sim::Frame& f) { test::Press(f, k.self, false); });
  {
    const sim::Frame& f = w.Frame();
    const Ball& ball = f.Get<Ball>(test::BallOf(f));
    EXPECT_EQ(ball.playerHeld, sim::EntityRef::None());
    EXPECT_EQ(ball.CurrentState, EBallState::Kick);
    EXPECT_EQ(f.Get<Kick>(k.self).Direction, (FPVector2{0.6_fp, 0.8_fp}));
    EXPECT_EQ(ball.playerTarget, sim::EntityRef::None());  // no target: no pass
  }
  // Now the transition to SeekBall happens, and the exit handler clears the aim, the strength and
  // the target checked below.
  w.Tick();
  const sim::Frame& f = w.Frame();
  const Character& ch = f.Get<Character>(k.self);
  EXPECT_EQ(ch.CurrentState, ECharacterState::SeekBall);
  EXPECT_FALSE(ch.Aiming);
  EXPECT_EQ(ch.KickStrength, 0_fp);
  EXPECT_EQ(ch.Target, sim::EntityRef::None());
}

TEST(CharacterKickingTest, TheKickerCannotTakeTheBallBackWhileItsCooldownRuns) {
  BallWorld w(test::RunningRound());
  const Kicker k = Carrier(w, false);
  w.Tick([&](sim::Frame& f) {
    f.Get<Character>(k.self).Timer = 1_fp;  // no pass
    test::Press(f, k.self, true);
  });
  w.Tick([&](sim::Frame& f) { test::Press(f, k.self, false); });
  // Asserted, since a ball still in hand would make the loop below end at once without testing the
  // cooldown.
  ASSERT_EQ(w.Frame().Get<Ball>(test::BallOf(w.Frame())).playerHeld, sim::EntityRef::None());
  // The ball lies still at the kicker's feet every tick until it is taken.
  int32_t blocked = 0;
  bool taken = false;
  // The limit of 40 lies well above the expected count, so a cooldown that never ran out would
  // leave `taken` false and fail.
  for (int i = 0; i < 40 && !taken; ++i) {
    // Put back at the kicker's current position with no height and no speed, so distance or motion
    // cannot be what keeps it from being taken.
    w.Tick([&](sim::Frame& f) { test::PutBall(f, f.Get<sim::Transform2D>(k.self).position, 0_fp, {}); });
    const sim::Frame& f = w.Frame();
    taken = f.Get<Ball>(test::BallOf(f)).playerHeld == k.self;
    const FP cooldown = f.Get<Character>(k.self).BallInteractionCooldown;
    if (!taken) ++blocked;
    // Getting the ball back while some cooldown is left is the failure; an untaken ball passes
    // whatever the cooldown.
    EXPECT_TRUE(!taken || cooldown <= 0_fp) << "taken back at tick " << i;
  }
  EXPECT_TRUE(taken);
  // 0.4 s at 60 ticks a second, the first tick after the kick spent seeking.
  EXPECT_GE(blocked, 23);
  // 0.4 * 60 is 24 blocked ticks; the range of 23 to 26 leaves room for rounding and for the tick
  // in which the state changes.
  EXPECT_LE(blocked, 26);
}

TEST(CharacterKickingTest, LeavingKickingZeroesTheWholeVelocity) {
  BallWorld w(test::RunningRound());
  const Kicker k = Carrier(w, false);
  w.Tick([&](sim::Frame& f) { test::Press(f, k.self, true); });
  w.Tick([&](sim::Frame& f) {
    // The record points into this frame, so the switch and its checks stay inside one callback.
    // The checks read through the same pointers and see the result at once, without another tick.
    CharacterFilter c = test::FilterFor(f, k.self);
    // All three components are non-zero, because the exit handler clears the horizontal and the
    // vertical part by separate calls and leaving out either one has to show.
    c.velocity->velocity = {2_fp, 3_fp, 4_fp};
    c.character->Aiming = true;
    c.character->KickStrength = 1_fp;
    // Switched directly, with the ball still held and the button still down, so what is checked is
    // the exit handler's work and not that of a kick.
    test::ContentCharacter(w).SwitchState(f, c, ECharacterState::SeekBall);
    EXPECT_EQ(c.velocity->velocity, (sim::FPVector3{0_fp, 0_fp, 0_fp}));
    EXPECT_FALSE(c.character->Aiming);
    EXPECT_EQ(c.character->KickStrength, 0_fp);
    // The mate was the target before the press, so None here shows that the exit handler dropped
    // it.
    EXPECT_EQ(c.character->Target, sim::EntityRef::None());
  });
}

}  // namespace
}  // namespace ts
