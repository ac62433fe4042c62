// CharacterSignalsSystem: the outcome of a tackle for both sides, stomps,
// knockbacks and the goal-area flags.
#include <gtest/gtest.h>

#include <algorithm>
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

// Multiplies before dividing, so the integer division cuts off less than one raw step in total
// rather than some for each degree.
FP Degrees(int32_t deg) { return FP::FromRaw(sim::fp::Pi.raw * deg / 180); }

// A tackler of team 0 at the origin facing +x, and the character it hits,
// of team 1, one ahead. The tackle vector points back at the tackler.
struct Duel {
  ContactBench b;
  sim::EntityRef ball, tackler, tackled;
  const FPVector2 vector{-1_fp, 0_fp};

  // The bodies have no colliders and the ball lies 30 units away, so the tackle raised by hand is
  // the contact under test. The tackled one's half stamina differs from both full and the 0.75 of
  // a dodge, which makes either change visible.
  explicit Duel(ECharacterState tackledState, FP tackledRotation = sim::fp::Pi) {
    ball = b.AddBall({.position = {-30_fp, 0_fp}, .state = EBallState::Held});
    tackler = b.Add({.team = 0, .collider = false, .state = ECharacterState::Idle}, 0);
    tackled = b.Add({.position = {1_fp, 0_fp}, .rotation = tackledRotation, .team = 1, .collider = false,
                     .stamina = 0.5_fp, .state = ECharacterState::Idle},
                    0);
    // Kept for Tackle to apply. The character is added as Idle, so the state under test has no
    // update of its own before the tackle arrives.
    state = tackledState;
  }
  // Raises the tackle in the next tick, with `before` run first and `after`
  // right after, before the characters move.
  void Tackle(const std::function<void(sim::Frame&)>& before, const std::function<void(sim::Frame&)>& after) {
    // Noted before the tick runs, so that a test can ask for this tick's signals and log
    // afterwards.
    tick = b.CurrentTick() + 1;
    b.Tick([&](sim::Frame& f) {
      // The tackler stays Idle, so that no hit test of its own joins in.
      f.Get<Character>(tackled).CurrentState = state;
      // Either callback may be null, as the calls are guarded.
      if (before) before(f);
      signals::OnTacklePlayer(f, tackler, tackled, vector);
      if (after) after(f);
    });
  }
  // Possession is stored on both sides, the character's Ball and the ball's playerHeld, and the
  // two have to agree.
  void HoldBall(sim::Frame& f) const {
    f.Get<Character>(tackled).Ball = ball;
    f.Get<Ball>(ball).playerHeld = tackled;
  }
  ECharacterState state;
  int32_t tick = 0;
};

// Each row gets a fresh Duel. State and timers are checked inside the tick, right after the
// signal, and the order of signals and events once the tick is over.
TEST(TackleOutcome, ByTheTackledCharactersSituation) {
  struct Case {
    const char* name;
    ECharacterState state;
    FP rotation;
    bool ball, buffer, enemyArea;
    // Tells a stun already running from a new one; the two lead to different events.
    FP stunBefore;
    FP stun;  // TackledTimer right after
    bool knockback;  // both knocked back
    bool dodge;
    bool steal;
  };
  const FP stun = 1_fp;         // TackleStunTime
  const FP lightStun = 0.5_fp;  // x TackleStunTimeMultiplierNoBall 0.5
  // The first two rows form a pair. The exhausted one has a ball but a zero timer, so it keeps the
  // ball; the tackled one has 0.3 left, so the owner change is raised although nothing new hit it.
  const Case cases[] = {
      {"Exhausted: immune", ECharacterState::Exhausted, sim::fp::Pi, true, false, false, 0_fp, 0_fp, false, false,
       false},
      {"Tackled: no new stun, possession again", ECharacterState::Tackled, sim::fp::Pi, false, false, false, 0.3_fp,
       0.3_fp, false, false, false},
      {"buffer on: dodge", ECharacterState::HoldBall, sim::fp::Pi, true, true, false, 0_fp, 0_fp, false, true, false},
      {"tackling head-on at 135 degrees: clash", ECharacterState::TackleBall, Degrees(135), false, false, false, 0_fp,
       0_fp, true, false, false},
      {"tackling at 134 degrees: stunned", ECharacterState::TackleBall, Degrees(134), false, false, false, 0_fp,
       lightStun, false, false, false},
      {"holding the ball", ECharacterState::HoldBall, sim::fp::Pi, true, false, false, 0_fp, stun, false, false, true},
      {"buffer on in the enemy goal area: robbed", ECharacterState::HoldBall, sim::fp::Pi, true, true, true, 0_fp,
       stun, false, false, true},
      {"without the ball", ECharacterState::SeekBall, sim::fp::Pi, false, false, false, 0_fp, lightStun, false, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Duel d(c.state, c.rotation);
    d.Tackle(
        [&](sim::Frame& f) {
          Character& ch = f.Get<Character>(d.tackled);
          if (c.ball) d.HoldBall(f);
          ch.IsDodgeBufferActive = c.buffer;
          ch.InEnemyGoalArea = c.enemyArea;
          ch.TackledTimer = c.stunBefore;
        },
        [&](sim::Frame& f) {
          const Character& ch = f.Get<Character>(d.tackled);
          // Read before the systems of this tick can count the timer down, which is why an exact
          // match works.
          EXPECT_EQ(ch.TackledTimer, c.stun);
          // The tackler's buffer comes on with a steal alone, not with the lighter stun.
          EXPECT_EQ(bool(f.Get<Character>(d.tackler).IsDodgeBufferActive), c.steal);
          EXPECT_EQ(ch.Stamina, c.dodge ? FP::FromRaw(49152) : 0.5_fp);
          // The hop lifts the character within the call itself, so its height is above 0 before
          // any movement step.
          EXPECT_EQ(f.Get<sim::Transform2DVertical>(d.tackled).position > 0_fp, c.dodge);
        });
    const std::string a = Who(d.tackler), t = Who(d.tackled), ballName = c.ball ? Who(d.ball) : "none";
    // Vectors are logged as raw fixed-point values with 65536 for 1, so this is (-1, 0).
    Lines signals{"OnTacklePlayer(" + a + ", " + t + ", (-65536, 0))"};
    Lines events;
    if (c.knockback) {
      // In raw values 262144 is speed 4, 32768 is 0.5 seconds and 52428 is friction 0.8 rounded
      // down. The tackled one is sent along +x because the tackle vector, pointing at the tackler,
      // is negated.
      signals.push_back("KnockbackPlayer(" + a + ", " + t + ", (262144, 0), 32768, 52428)");
      signals.push_back("KnockbackPlayer(" + t + ", " + a + ", (-262144, 0), 32768, 52428)");
    }
    // Jumped comes first because TryJump raises it before the response reports the dodge.
    if (c.dodge) events = {"Jumped(" + t + ")", "Dodge(" + t + ")"};
    // A new stun, as opposed to one still running. A steal puts its two events ahead of
    // GotTackled, so the list is assigned first and then appended to.
    if (c.stun > 0_fp && c.stunBefore == 0_fp) {
      if (c.steal) events = {"DodgeBufferActivated(" + a + ")", "Steal(" + a + ")"};
      events.push_back("GotTackled(" + t + (c.ball ? ", with ball)" : ")"));
      signals.push_back("CharacterGotTackled(" + t + (c.ball ? ", with ball)" : ")"));
    }
    // Holds for an old stun as well, so the row that starts with 0.3 expects these two lines and
    // none of the block above.
    if (c.stun > 0_fp) {
      events.push_back("DidTackle(" + a + ", " + t + ")");
      signals.push_back("OnBallChangeOwner(" + ballName + ", " + t + ", " + a + ")");
    }
    // Whole lists are compared, so an extra signal or a changed order fails as well.
    EXPECT_EQ(d.b.Signals(d.tick), signals);
    Lines logged;
    for (const std::string& line : d.b.Log(d.tick))
      // The state machine's and the stamina's own notices aside.
      if (line.rfind("StateChanged", 0) != 0 && line.rfind("TargetChanged", 0) != 0 && line.rfind("Stamina", 0) != 0)
        logged.push_back(line);
    EXPECT_EQ(logged, events);
  }
}

// The two states take different paths through GotTackledResponse: a runner is turned and given the
// tackle vector as its velocity, a tackler slides on. Both end up stunned.
TEST(TackleOutcome, AHitCharacterFacesTheTackleAndTakesItAsVelocityUnlessItWasTackling) {
  for (const ECharacterState state : {ECharacterState::SeekBall, ECharacterState::TackleBall}) {
    SCOPED_TRACE(test::StateName(state));
    // Facing +y, 90 degrees off the tackler: no clash.
    Duel d(state, sim::fp::PiHalf);
    // A starting velocity across the tackle line makes a kept slide easy to tell from a replaced
    // one.
    d.Tackle([&](sim::Frame& f) { f.Get<Velocity>(d.tackled).setHorizontalVelocity({0_fp, 3_fp}); },
             [&](sim::Frame& f) {
               const bool tackling = state == ECharacterState::TackleBall;
               // The tackle vector (-1, 0) stands for half a turn, well away from the quarter turn
               // the character starts with.
               EXPECT_EQ(f.Get<sim::Transform2D>(d.tackled).rotation,
                         tackling ? sim::fp::PiHalf : sim::SignedAngleFromX(d.vector));
               EXPECT_EQ(f.Get<Velocity>(d.tackled).horizontalVelocity(),
                         (tackling ? FPVector2{0_fp, 3_fp} : d.vector));
               EXPECT_GT(f.Get<Character>(d.tackled).TackledTimer, 0_fp);
             });
  }
}

TEST(TackleOutcome, AClashKnocksBothBackAlongTheTackleLineFasterOnTheGround) {
  struct Case {
    const char* name;
    bool tacklerAir, tackledAir;
    FP speed;
  };
  // SpeedKnockbacked 8 x knockbackPlayer 0.5, x knockbackPlayerAirMultiplier 0.25 with both in the air.
  const Case cases[] = {
      {"both on the ground", false, false, 4_fp},
      {"both in the air", true, true, 1_fp},
      {"only the tackler in the air", true, false, 4_fp},
      {"only the tackled in the air", false, true, 4_fp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The default rotation of Pi faces the tackler squarely, 180 degrees apart, so each row is a
    // clash whatever the heights are.
    Duel d(ECharacterState::TackleBall);
    d.Tackle(
        [&](sim::Frame& f) {
          // Heights are set inside the tick just before the signal, so gravity has no chance to
          // bring anyone down first.
          f.Get<sim::Transform2DVertical>(d.tackler).position = c.tacklerAir ? 1_fp : 0_fp;
          f.Get<sim::Transform2DVertical>(d.tackled).position = c.tackledAir ? 1_fp : 0_fp;
        },
        [&](sim::Frame& f) {
          // The tackled flies on along the tackler's slide (+x), the tackler back.
          EXPECT_EQ(f.Get<Velocity>(d.tackled).horizontalVelocity(), (FPVector2{c.speed, 0_fp}));
          EXPECT_EQ(f.Get<Velocity>(d.tackler).horizontalVelocity(), (FPVector2{-c.speed, 0_fp}));
          // Both sides share one duration and friction, taken from the tackled character's tuning.
          // A zero TackledTimer on both shows that a clash stuns nobody.
          for (const sim::EntityRef e : {d.tackler, d.tackled}) {
            EXPECT_EQ(f.Get<Character>(e).KnockbackTimer, 0.5_fp);
            EXPECT_EQ(f.Get<Character>(e).KnockbackFriction, 0.8_fp);
            EXPECT_EQ(f.Get<Character>(e).TackledTimer, 0_fp);
          }
        });
  }
}

TEST(TackleOutcome, ADodgeSetsStaminaWithoutStaminaEvents) {
  Duel d(ECharacterState::HoldBall);
  d.Tackle(
      [&](sim::Frame& f) {
        d.HoldBall(f);
        f.Get<Character>(d.tackled).IsDodgeBufferActive = true;
        // Starting from nothing shows that a dodge needs no stamina and that the result is a fixed
        // value, not a gain or a cost.
        f.Get<Character>(d.tackled).Stamina = 0_fp;
      },
      [&](sim::Frame& f) { EXPECT_EQ(f.Get<Character>(d.tackled).Stamina.raw, 49152); });
  // Searches the whole tick's log, so a stamina event from any system running after the tackle
  // would fail too.
  for (const std::string& line : d.b.Log(d.tick)) EXPECT_EQ(line.find("Stamina"), std::string::npos) << line;
}

// The stomp is raised by hand, so neither body needs a collider or has to fall onto the other.
TEST(Stomp, TheJumperBouncesAndGainsStaminaTheStompedOnlyHearsOfIt) {
  ContactBench b;
  const ASCharacter& a = b.Tuning();
  const sim::EntityRef jumper = b.Add({.collider = false, .stamina = 0.25_fp, .state = ECharacterState::Idle}, 0);
  const sim::EntityRef stomped = b.Add({.team = 1, .collider = false, .state = ECharacterState::Idle}, 0);
  const int32_t tick = b.CurrentTick() + 1;
  b.Tick([&](sim::Frame& f) {
    // Set away from zero so that the reset can be seen.
    f.Get<Character>(jumper).JumpTimer = 0.4_fp;
    // The jumper is falling at 3 with a run of (1, 2). The bounce must replace the middle
    // component and leave the outer two.
    f.Get<Velocity>(jumper).velocity = {1_fp, -3_fp, 2_fp};
    f.Get<Velocity>(stomped).velocity = {2_fp, 0_fp, 1_fp};
    signals::OnGoombaStompPlayer(f, jumper, stomped);
    const Character& j = f.Get<Character>(jumper);
    EXPECT_EQ(f.Get<Velocity>(jumper).velocity, (sim::FPVector3{1_fp, a.JumpStompVelocity, 2_fp}));
    EXPECT_EQ(j.JumpTimer, 0_fp);
    EXPECT_EQ(j.Gravity, -20_fp);  // -(10^2) / (2 x 2.5)
    // 0.25 plus the gain of 0.5 stays short of full, which is why the log below has no refill
    // line.
    EXPECT_EQ(j.Stamina, 0.75_fp);
    EXPECT_EQ(f.Get<Velocity>(stomped).velocity, (sim::FPVector3{2_fp, 0_fp, 1_fp}));
    EXPECT_EQ(f.Get<Character>(stomped).Stamina, 1_fp);
  });
  // The order follows OnGoombaStompPlayer: the stomped side answers first, then the jumper reports
  // a jump and a stomp.
  EXPECT_EQ(b.Log(tick), (Lines{"Stomped(" + Who(stomped) + ")", "Jumped(" + Who(jumper) + ")",
                                "Stomp(" + Who(jumper) + ")"}));
}

// Goes through the combinations of target and instigator in sequence. Later calls overwrite what
// earlier ones set, so each uses other numbers than the one before.
TEST(Knockback, TargetAndInstigatorBranches) {
  ContactBench b;
  const sim::EntityRef ball = b.AddBall({.position = {-30_fp, 0_fp}});
  const sim::EntityRef other = b.Add({.collider = false, .state = ECharacterState::Idle}, 0);
  const sim::EntityRef target = b.Add({.team = 1, .collider = false, .state = ECharacterState::Idle}, 0);
  const FPVector2 push{2_fp, -1_fp};
  b.Tick([&](sim::Frame& f) {
    Character& t = f.Get<Character>(target);
    Character& o = f.Get<Character>(other);
    f.Get<Velocity>(ball).setHorizontalVelocity({5_fp, 10_fp});
    f.Get<Velocity>(other).setHorizontalVelocity({3_fp, 3_fp});

    // A character target, the flag clear: only the target changes.
    signals::KnockbackPlayer(f, other, target, push, 0.7_fp, 0.6_fp, false);
    EXPECT_EQ(t.KnockbackTimer, 0.7_fp);
    EXPECT_EQ(t.KnockbackFriction, 0.6_fp);
    EXPECT_EQ(f.Get<Velocity>(target).horizontalVelocity(), push);
    // The instigator keeps its own timer and velocity while the flag is clear.
    EXPECT_EQ(o.KnockbackTimer, 0_fp);
    EXPECT_EQ(f.Get<Velocity>(other).horizontalVelocity(), (FPVector2{3_fp, 3_fp}));

    // The opposite force on a character instigator.
    signals::KnockbackPlayer(f, other, target, push, 0.9_fp, 0.4_fp, true);
    EXPECT_EQ(o.KnockbackTimer, 0.9_fp);
    EXPECT_EQ(o.KnockbackFriction, 0.4_fp);
    EXPECT_EQ(f.Get<Velocity>(other).horizontalVelocity(), -push);

    // The opposite force on a ball instigator: it keeps 0.2 of its speed.
    signals::KnockbackPlayer(f, ball, target, push, 0.9_fp, 0.4_fp, true);
    // The expected speeds use the same product instead of 1 and 2, because 13107 is slightly under
    // a fifth: 5 x 13107 is 65535, one raw step below 1.
    const FP kept = FP::FromRaw(13107);
    EXPECT_EQ(f.Get<Velocity>(ball).horizontalVelocity(), (FPVector2{5_fp * kept, 10_fp * kept}));

    // A target without Velocity keeps the timers; one without Character only moves.
    f.Remove<Velocity>(target);
    signals::KnockbackPlayer(f, ball, target, push, 0.3_fp, 0.2_fp, false);
    EXPECT_EQ(t.KnockbackTimer, 0.3_fp);
    signals::KnockbackPlayer(f, other, ball, push, 0.3_fp, 0.2_fp, false);
    // The ball now moves at exactly the push, with nothing left of the slowed velocity from
    // before.
    EXPECT_EQ(f.Get<Velocity>(ball).horizontalVelocity(), push);
    // Destroyed at the end of this tick, so the next one meets a reference to an entity that no
    // longer exists.
    f.Destroy(target);
  });
  // A destroyed target is never touched, nor its instigator.
  b.Tick([&](sim::Frame& f) {
    // A copy, not a reference, or the comparison below would hold a value against itself. The flag
    // is on and the duration is a distinct 2, so a recoil that slipped through would show in the
    // timer.
    const Character before = f.Get<Character>(other);
    signals::KnockbackPlayer(f, other, target, push, 2_fp, 2_fp, true);
    EXPECT_EQ(f.Get<Character>(other).KnockbackTimer, before.KnockbackTimer);
  });
}

// ---- Goal areas

// A goal area of `team`: a trigger box on the GoalArea layer around `at`.
sim::EntityRef AddGoalArea(sim::Frame& f, FPVector2 at, int32_t team) {
  const sim::EntityRef area = f.Create();
  f.Add<sim::Transform2D>(area, sim::Transform2D{at, {}});
  sim::PhysicsCollider2D collider{};
  collider.shape = sim::ColliderShape::Box;
  collider.kind = sim::ColliderKind::Static;
  collider.layer = 3;
  collider.isTrigger = 1;
  collider.enabled = 1;
  // Half sizes: an area at the origin spans -2 to 2 on both axes, so (1, 0) lies inside and (-20,
  // 0) far outside.
  collider.halfExtents = {2_fp, 2_fp};
  f.Add<sim::PhysicsCollider2D>(area, collider);
  *f.Add<TeamLink>(area) = TeamLink{0, team};
  return area;
}

// Runs through real physics contacts, unlike the next test, which raises the trigger signals
// itself.
TEST(GoalArea, OwnAndEnemyAreasSetTheirFlagsAndOnlyTheOwnRaisesEvents) {
  struct Case {
    const char* name;
    int32_t areaTeam;
    bool own;
  };
  for (const Case& c : {Case{"own area", 0, true}, Case{"enemy area", 1, false}}) {
    SCOPED_TRACE(c.name);
    ContactBench b;
    const sim::EntityRef e = b.Add({.position = {-20_fp, 0_fp}}, 0);
    sim::EntityRef area;
    b.Tick([&](sim::Frame& f) { area = AddGoalArea(f, {0_fp, 0_fp}, c.areaTeam); });
    const std::string who = Who(e);
    // Walked in: the physics step of the next tick reports the enter.
    b.Tick([&](sim::Frame& f) { f.Get<sim::Transform2D>(e).position = {1_fp, 0_fp}; });
    // An extra tick is needed because the position was written in the previous one and the enter
    // is reported a tick later.
    b.Tick();
    EXPECT_EQ(bool(b.C(e).InGoalArea), c.own);
    EXPECT_EQ(bool(b.C(e).InEnemyGoalArea), !c.own);
    EXPECT_EQ(b.Log(b.CurrentTick()), c.own ? Lines{"EnterGoalArea(" + who + ")"} : Lines{});
    // Sent back to a spawn point outside: the flags clear on the next tick.
    b.Tick([&](sim::Frame& f) { f.Get<sim::Transform2D>(e).position = {-20_fp, 0_fp}; });
    // Still set in the tick that moves the character out; the exit follows in the next.
    EXPECT_EQ(bool(b.C(e).InGoalArea), c.own);
    b.Tick();
    EXPECT_FALSE(b.C(e).InGoalArea);
    EXPECT_FALSE(b.C(e).InEnemyGoalArea);
    // Leaving the enemy area is as silent as entering it, though its flag clears all the same.
    EXPECT_EQ(b.Log(b.CurrentTick()), c.own ? Lines{"ExitGoalArea(" + who + ")"} : Lines{});
  }
}

// Enters and exits are raised directly, so contacts can be combined freely: the areas at 10, 20
// and 30 do not overlap and the character stands in none of them.
TEST(GoalArea, LeavingAnyAreaClearsBothFlagsAndOtherContactsAreIgnored) {
  ContactBench b;
  const sim::EntityRef e = b.Add({.position = {-20_fp, 0_fp}}, 0);
  const sim::EntityRef mate = b.Add({.position = {-25_fp, 0_fp}}, 1);
  const sim::EntityRef ball = b.AddBall({.position = {-30_fp, 0_fp}});
  b.Tick([&](sim::Frame& f) {
    const sim::EntityRef own = AddGoalArea(f, {10_fp, 0_fp}, 0);
    const sim::EntityRef enemy = AddGoalArea(f, {20_fp, 0_fp}, 1);
    // Built like an enemy area, TeamLink included, so the Goal component is the one thing that
    // rules it out.
    const sim::EntityRef goal = AddGoalArea(f, {30_fp, 0_fp}, 1);
    f.Add<Goal>(goal);
    const auto enter = [&](sim::EntityRef trigger, sim::EntityRef other) {
      sim::Raise(f, &sim::ISignalOnTriggerEnter2D::OnTriggerEnter2D, sim::TriggerInfo2D{trigger, other});
    };
    const auto exit = [&](sim::EntityRef trigger, sim::EntityRef other) {
      sim::Raise(f, &sim::ISignalOnTriggerExit2D::OnTriggerExit2D, sim::TriggerInfo2D{trigger, other});
    };
    // A reference to the live component, so the checks below see the flags as each signal leaves
    // them.
    const Character& c = f.Get<Character>(e);
    enter(own, e);
    enter(enemy, e);  // overlapping areas: the later enter wins
    EXPECT_FALSE(c.InGoalArea);
    EXPECT_TRUE(c.InEnemyGoalArea);
    enter(own, e);
    exit(enemy, e);  // still inside the own area, yet both clear
    EXPECT_FALSE(c.InGoalArea);
    EXPECT_FALSE(c.InEnemyGoalArea);

    enter(goal, e);   // the goal line's trigger
    enter(mate, e);   // a character's own trigger is no area
    enter(own, ball);  // only characters count
    EXPECT_FALSE(c.InGoalArea);
    EXPECT_FALSE(c.InEnemyGoalArea);
    // Puts the flag back on first, so an exit from the goal or from the team mate that was wrongly
    // accepted would show by clearing it.
    enter(own, e);
    exit(goal, e);
    exit(mate, e);
    EXPECT_TRUE(c.InGoalArea);
    // The owner of a trigger is not flagged either; the flags go to the character that met it.
    EXPECT_FALSE(f.Get<Character>(mate).InGoalArea);
  });
  const Lines log = b.Log(b.CurrentTick());
  // The own area was entered three times, and each counts, even without an exit in between.
  EXPECT_EQ(std::count(log.begin(), log.end(), "EnterGoalArea(" + Who(e) + ")"), 3);
  // No exit from the own area took place. The one area left was the enemy's, which clears the
  // flags without an event.
  EXPECT_EQ(std::count(log.begin(), log.end(), "ExitGoalArea(" + Who(e) + ")"), 0);
}

}  // namespace
}  // namespace ts
