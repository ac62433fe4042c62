// GrabBallSystem: who may take the ball and from how far, kicked balls that
// knock opponents away, and what a take raises.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "simulation/character/contact_test_fixture.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;
using sim::operator""_fp;
using test::ContactBench;
using test::Who;
using Lines = std::vector<std::string>;

// Builds by hand the record that Update gets from its filter. TryGet gives null for a missing
// component and TryGrabBall dereferences without checking, so the entity needs every component the
// grab reads.
GrabBallSystem::CharacterRecord CharacterOf(sim::Frame& f, sim::EntityRef e) {
  return {e, f.TryGet<Character>(e), f.TryGet<sim::Transform2D>(e), f.TryGet<sim::Transform2DVertical>(e),
          f.TryGet<Velocity>(e)};
}
GrabBallSystem::BallRecord BallOf(sim::Frame& f, sim::EntityRef e) {
  return {e, f.TryGet<Ball>(e), f.TryGet<sim::Transform2D>(e), f.TryGet<sim::Transform2DVertical>(e),
          f.TryGet<sim::PhysicsCollider2D>(e), f.TryGet<Velocity>(e)};
}

// A character at the origin (Idle, so that nothing but the test moves it) and
// the match ball far away; `Try` places both and asks the grab.
struct GrabBench {
  ContactBench b;
  sim::EntityRef ball, self;
  GrabBench() {
    // Far outside any reach used here, so the system's own pass over the characters during a tick
    // does not find the ball near self.
    ball = b.AddBall({.position = {-30_fp, 0_fp}});
    self = b.Add({.collider = false, .state = ECharacterState::Idle}, 0);
  }
  // Runs one tick and calls TryGrabBall directly inside it, from a starting point that would
  // succeed: ball 1 ahead, character in SeekBall. setup runs after those defaults, so a case can
  // override any of them, including the ball's position.
  bool Try(const std::function<void(sim::Frame&, Character&, Ball&)>& setup) {
    bool took = false;
    b.Tick([&](sim::Frame& f) {
      f.Get<sim::Transform2D>(ball).position = {1_fp, 0_fp};
      f.Get<Character>(self).CurrentState = ECharacterState::SeekBall;
      setup(f, f.Get<Character>(self), f.Get<Ball>(ball));
      took = GrabBallSystem::TryGrabBall(f, CharacterOf(f, self), BallOf(f, ball));
      // Leave the rest of the tick alone.
      f.Get<sim::Transform2D>(ball).position = {-30_fp, 0_fp};
      // Idle is not among the states MayTakeBall accepts, so GrabBallSystem cannot take the ball
      // for self later in this tick.
      f.Get<Character>(self).CurrentState = ECharacterState::Idle;
    });
    return took;
  }
};

// The one character's and the ball's placement, inside a tick.
sim::EntityRef SelfIn(sim::Frame& f) {
  // Returns on the first pass, so it is meant for a bench with a single character; with more, it
  // would give whichever comes first in the filter.
  for (auto [e, c] : f.Filter<Character>()) return e;
  return sim::EntityRef::None();
}
// These lookups go through the frame because the case lambdas capture nothing: their table is
// built before any bench exists.
sim::Transform2DVertical& SelfHeight(sim::Frame& f) { return f.Get<sim::Transform2DVertical>(SelfIn(f)); }
sim::Transform2DVertical& BallHeight(sim::Frame& f) {
  return f.Get<sim::Transform2DVertical>(f.GetSingleton<BallManager>().ballEntity);
}

// Each refusing case spoils one condition of a setup that otherwise takes the ball, which the
// first case proves, so a failure points at one test in TryGrabBall. The taking cases of group 6
// sit exactly on a height bound, and their refusing partners lie just past it.
TEST(TryGrabBall, EachTestRefusesOnItsOwn) {
  struct Case {
    const char* name;
    std::function<void(sim::Frame&, Character&, Ball&)> change;
    bool takes;
  };
  // The ball lies 1 ahead: within GrabBallRadius 1 + its radius 0.5.
  const Case cases[] = {
      {"all pass", [](sim::Frame&, Character&, Ball&) {}, true},
      {"1: a state that does not take the ball",
       [](sim::Frame&, Character& c, Ball&) { c.CurrentState = ECharacterState::HoldBall; }, false},
      {"1: holds a ball already", [](sim::Frame& f, Character& c, Ball&) { c.Ball = f.Create(); }, false},
      {"1: just kicked", [](sim::Frame&, Character& c, Ball&) { c.BallInteractionCooldown = FP::FromRaw(1); }, false},
      {"2: ball held", [](sim::Frame&, Character&, Ball& b) { b.CurrentState = EBallState::Held; }, false},
      {"2: ball inactive", [](sim::Frame&, Character&, Ball& b) { b.CurrentState = EBallState::Inactive; }, false},
      {"3: ball on the ground, character off it",
       [](sim::Frame& f, Character&, Ball&) { SelfHeight(f).position = FP::FromRaw(1); }, false},
      {"5: out of reach",
       [](sim::Frame& f, Character&, Ball&) {
         // The reach of 1.5 is 98304 in raw units, so this is the smallest distance beyond it.
         f.Get<sim::Transform2D>(f.GetSingleton<BallManager>().ballEntity).position = {FP::FromRaw(98305), 0_fp};
       },
       false},
      {"6: ball below the character's feet",
       [](sim::Frame& f, Character&, Ball&) {
         // The ball's top is at 2 and the feet are one raw unit higher, so dv falls just below -1.
         // The horizontal distance of 1 stays within the air reach of 1.2 + 0.5, which leaves
         // height as the only reason to refuse.
         BallHeight(f).position = 1_fp;
         SelfHeight(f).position = FP::FromRaw(2 * 65536 + 1);  // in the air: GrabBallRadiusInAir 1.2
       },
       false},
      {"6: ball top at the character's feet",
       [](sim::Frame& f, Character&, Ball&) {
         // Here dv is exactly -1, the negated ball height, and the bound itself still counts as
         // contact.
         BallHeight(f).position = 1_fp;
         SelfHeight(f).position = 2_fp;
       },
       true},
      {"6: ball above the character's head",
       [](sim::Frame& f, Character&, Ball&) { BallHeight(f).position = FP::FromRaw(117965); }, false},
      {"6: ball at head height", [](sim::Frame& f, Character&, Ball&) { BallHeight(f).position = 1.8_fp; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new bench for each case, so that a taken ball or an entity created by one case cannot
    // affect the next.
    GrabBench g;
    EXPECT_EQ(g.Try(c.change), c.takes);
  }
}

TEST(TryGrabBall, TheRadiusDependsOnStateAreaAndAir) {
  struct Case {
    const char* name;
    ECharacterState state;
    bool inGoalArea, airborne;
    FP radius;
  };
  // The tackling row sets both inGoalArea and airborne and still expects 1.4, which shows that the
  // tackle overrides them. The other four rows cover each combination of the two flags.
  const Case cases[] = {
      {"tackling", ECharacterState::TackleBall, true, true, 1.4_fp},
      {"on the ground", ECharacterState::SeekBall, false, false, 1_fp},
      {"on the ground in the own area", ECharacterState::Sprinting, true, false, 1.6_fp},
      {"in the air", ECharacterState::Exhausted, false, true, 1.2_fp},
      {"in the air in the own area", ECharacterState::SeekBall, true, true, 2_fp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each radius is tried exactly at its reach and one raw unit past it, so a radius that is too
    // small fails the first try and one that is too large fails the second. For tackling that is
    // 1.4 + 0.5 = 1.9, then 1.9 plus one unit.
    for (const FP beyond : {0_fp, FP::FromRaw(1)}) {
      GrabBench g;
      const bool took = g.Try([&](sim::Frame& f, Character& ch, Ball&) {
        ch.CurrentState = c.state;
        ch.InGoalArea = c.inGoalArea;
        // Ball and character are raised together, so dv stays 0 and neither the ground-ball test
        // nor the height test can interfere.
        const FP height = c.airborne ? 1_fp : 0_fp;
        f.Get<sim::Transform2DVertical>(g.self).position = height;
        f.Get<sim::Transform2DVertical>(g.ball).position = height;
        // Along y, so the squared distance is exact.
        f.Get<sim::Transform2D>(g.ball).position = {0_fp, c.radius + 0.5_fp + beyond};
      });
      EXPECT_EQ(took, beyond == 0_fp);
    }
  }
}

// An opponent's ball kicked from 0.5 behind a character of team 0, flying
// along (0.8, 0.6), optionally with a team-mate of the kicker next in line.
struct KickedBallBench {
  ContactBench b;
  sim::EntityRef kicker, ball, hit, mate;
  // The tick in which Kick ran, kept because Signals is asked by tick number.
  int32_t tick = 0;
  explicit KickedBallBench(bool withMate) {
    kicker = b.Add({.position = {-20_fp, 0_fp}, .team = 1, .collider = false, .state = ECharacterState::Idle}, 0);
    ball = b.AddBall({.position = {-30_fp, 0_fp}});
    hit = b.Add({.position = {10_fp, 0_fp}, .collider = false}, 0);
    // Half a unit behind hit and 1 away from the kicked ball at 9.5, so within the ground reach of
    // 1.5.
    if (withMate) mate = b.Add({.position = {10.5_fp, 0_fp}, .team = 1, .collider = false}, 1);
  }
  void Kick(FP charge) {
    // Read before Tick advances the counter; the tick about to run is the current one plus one.
    tick = b.CurrentTick() + 1;
    // Unlike GrabBench::Try, this only places the ball and leaves the contact to the
    // GrabBallSystem running in the same tick.
    b.Tick([&](sim::Frame& f) {
      Ball& x = f.Get<Ball>(ball);
      x.CurrentState = EBallState::Kick;
      x.lastPlayerHeld = kicker;
      x.playerTarget = kicker;
      x.KickCharge = charge;
      f.Get<sim::Transform2D>(ball).position = {9.5_fp, 0_fp};
      // The horizontal part (8, 6) has length 10, which normalizes to (0.8, 0.6); the middle
      // component is the vertical speed, which a bounce must leave alone.
      f.Get<Velocity>(ball).velocity = {8_fp, 1_fp, 6_fp};
    });
  }
  // Builds the expected signal as text with raw fixed-point values, so a difference of a single
  // raw unit shows up.
  std::string Knockback(FP duration) const {
    return "KnockbackPlayer(" + Who(ball) + ", " + Who(hit) + ", " +
           test::Raw(sim::Normalized(FPVector2{8_fp, 6_fp}) * 10_fp) + ", " + test::Raw(duration) + ", 52428)";
  }
};

TEST(KickedBall, AnOpponentsKickKnocksTheCharacterAwayForALongerTimeTheHarderItWas) {
  struct Case {
    FP charge;
    FP duration;  // KnockbackedTime 0.5 x lerp(0.5, 2, charge), the charge held to [0, 1]
  };
  // TryGrabBall passes KickCharge on as it is, so the limit seen at 1.5 comes from sim::fp::Lerp:
  // 0.5 * 2 = 1, the same as for a full charge.
  for (const Case& c : {Case{0_fp, 0.25_fp}, Case{1_fp, 1_fp}, Case{1.5_fp, 1_fp}}) {
    SCOPED_TRACE(c.charge.raw);
    KickedBallBench k(false);
    k.Kick(c.charge);
    EXPECT_EQ(k.b.Signals(k.tick), Lines{k.Knockback(c.duration)});
    // The timer still holds the full duration after the tick, so nothing may count it down in the
    // tick that set it.
    EXPECT_EQ(k.b.C(k.hit).KnockbackTimer, c.duration);
    // Reversed at half the speed, the vertical kept; the pass target forgotten.
    EXPECT_EQ(k.b.Get<Velocity>(k.ball).velocity, (sim::FPVector3{-4_fp, 1_fp, -3_fp}));
    EXPECT_EQ(k.b.Get<Ball>(k.ball).playerTarget, sim::EntityRef::None());
  }
}

// A knockback makes TryGrabBall return false, so Update moves on from hit to mate. The mate shares
// the kicker's team and therefore catches the ball, giving both signals in one tick, knockback
// first. The old owner reads none because Kick leaves playerHeld unset.
TEST(KickedBall, TheNextCharacterMayStillTakeItInTheSameTick) {
  KickedBallBench k(true);
  k.Kick(0_fp);
  EXPECT_EQ(k.b.Signals(k.tick),
            (Lines{k.Knockback(0.25_fp), "OnBallChangeOwner(" + Who(k.ball) + ", none, " + Who(k.mate) + ")"}));
}

TEST(KickedBall, ATeamMatesKickOrAnEarlyTackleCatchesIt) {
  struct Case {
    const char* name;
    int32_t kickerTeam;
    ECharacterState state;
    int32_t tackleTicks;  // Timer when tackling, in ticks
    bool caught;
  };
  // 2 x TackleTime is 0.6: 36 ticks is 0.59976, 37 is past it.
  const Case cases[] = {
      {"team-mate's kick", 0, ECharacterState::SeekBall, 0, true},
      {"opponent's kick", 1, ECharacterState::SeekBall, 0, false},
      {"opponent's kick, early in a tackle", 1, ECharacterState::TackleBall, 36, true},
      {"opponent's kick, late in a tackle", 1, ECharacterState::TackleBall, 37, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GrabBench g;
    // self is on team 0, so kickerTeam alone decides whether this is a team-mate or an opponent.
    // The kicker stands far off and Idle, because it only has to exist as a character.
    const sim::EntityRef kicker = g.b.Add(
        {.position = {-20_fp, 0_fp}, .team = c.kickerTeam, .collider = false, .state = ECharacterState::Idle}, 1);
    const bool took = g.Try([&](sim::Frame& f, Character& ch, Ball& x) {
      ch.CurrentState = c.state;
      // Timer matters only in the TackleBall rows, since the early-tackle test checks the state
      // first; the SeekBall rows leave it at 0.
      ch.Timer = sim::kTickLength * c.tackleTicks;
      x.CurrentState = EBallState::Kick;
      x.lastPlayerHeld = kicker;
      f.Get<Velocity>(g.ball).setHorizontalVelocity({-5_fp, 0_fp});
    });
    EXPECT_EQ(took, c.caught);
  }
}

TEST(GrabBall, ASaveForAShotOnGoalAndTheDodgeBufferOnlyAtGroundLevel) {
  struct Case {
    const char* name;
    bool shotOnGoal;
    FP height;
    bool buffer;
  };
  const Case cases[] = {
      {"shot on goal, on the ground", true, 0_fp, true},
      {"plain ball, on the ground", false, 0_fp, true},
      {"plain ball, just off the ground", false, FP::FromRaw(1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GrabBench g;
    // Taken before Try, which runs the tick whose signals and events are read back below.
    const int32_t tick = g.b.CurrentTick() + 1;
    ASSERT_TRUE(g.Try([&](sim::Frame& f, Character&, Ball& x) {
      x.ShotOnGoal = c.shotOnGoal;
      x.playerHeld = f.EntityAt(0);  // whatever the ball names is handed on as the old owner
      // Both heights change together: raising only the character would make TryGrabBall refuse a
      // ball on the ground, and GrabBall would never run.
      f.Get<sim::Transform2DVertical>(g.self).position = c.height;
      f.Get<sim::Transform2DVertical>(g.ball).position = c.height;
    }));
    Lines signals;
    // The badge must precede the ownership line, as the whole list is compared in order; 7 is how
    // EBadges::Save appears in the log.
    if (c.shotOnGoal) signals.push_back("AwardBadge(" + Who(g.self) + ", 7)");
    signals.push_back("OnBallChangeOwner(" + Who(g.ball) + ", e0, " + Who(g.self) + ")");
    EXPECT_EQ(g.b.Signals(tick), signals);
    EXPECT_EQ(bool(g.b.C(g.self).IsDodgeBufferActive), c.buffer);
    // Signals and events are logged separately, so the dodge buffer event is looked up in Log. One
    // raw unit off the ground is already enough for it to stay empty.
    EXPECT_EQ(g.b.Log(tick), c.buffer ? Lines{"DodgeBufferActivated(" + Who(g.self) + ")"} : Lines{});
  }
}

}  // namespace
}  // namespace ts
