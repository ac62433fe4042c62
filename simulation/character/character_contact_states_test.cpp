// The states a contact leaves a character in, the dodge with its hop, the
// respawn of the health feature's Dead, and the automatic jump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/character/contact_test_fixture.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;
using sim::operator""_fp;
using test::ContactBench;
using Lines = std::vector<std::string>;

// One tick in fixed point, 1092 raw: slightly less than 1/60, so limits given in seconds can fall
// one tick later than expected.
constexpr FP dt = sim::kTickLength;

// Follows one character with both timers set through Tackled, Knockbacked and back to SeekBall,
// checking each tick which timer moved.
TEST(ContactStates, TackledComesFirstAndEachTimerRunsOnlyInItsOwnState) {
  ContactBench b;
  const ASCharacter& a = b.Tuning();
  const sim::EntityRef e = b.Add({.collider = false}, 0);
  b.Tick([&](sim::Frame& f) {
    Character& ch = f.Get<Character>(e);
    ch.TackledTimer = 2 * dt;
    ch.KnockbackTimer = 3 * dt;
    ch.KnockbackFriction = 0.8_fp;
    // The character itself serves as the target: what matters is that the field isn't None before
    // the entry clears it.
    ch.Target = e;
    f.Get<Velocity>(e).setHorizontalVelocity({6_fp, 0_fp});
  });
  // Entered and updated in the same tick: the stun ran one tick, the knockback none.
  EXPECT_EQ(b.State(e), ECharacterState::Tackled);
  EXPECT_EQ(b.C(e).TackledTimer, dt);
  EXPECT_EQ(b.C(e).KnockbackTimer, 3 * dt);
  EXPECT_EQ(b.C(e).Target, sim::EntityRef::None());
  // The slide used the velocity before the friction (TackledFriction 0.5, squared).
  EXPECT_EQ(b.Get<sim::Transform2D>(e).position.x, 6_fp * dt);
  // 6 x 0.25 leaves 1.5 after the first tick, and the second leaves 0.375.
  EXPECT_EQ(b.Get<Velocity>(e).horizontalVelocity().x, 6_fp * (a.TackledFriction * a.TackledFriction));

  b.Tick();
  // The timer reaches 0 in this tick's update, after the checks have run, so the state lasts until
  // the next tick.
  EXPECT_EQ(b.State(e), ECharacterState::Tackled);
  EXPECT_EQ(b.C(e).TackledTimer, 0_fp);
  EXPECT_EQ(b.C(e).KnockbackTimer, 3 * dt);
  // The stun is over: the any-state check hands over to the waiting knockback.
  const FP vx = b.Get<Velocity>(e).horizontalVelocity().x;
  const FP x = b.Get<sim::Transform2D>(e).position.x;
  b.Tick();
  EXPECT_EQ(b.State(e), ECharacterState::Knockbacked);
  EXPECT_EQ(b.C(e).KnockbackTimer, 2 * dt);
  EXPECT_EQ(b.Get<sim::Transform2D>(e).position.x, x + vx * dt);
  // The knockback brakes with the character's own 0.8, so 0.375 becomes about 0.24.
  EXPECT_EQ(b.Get<Velocity>(e).horizontalVelocity().x, vx * (0.8_fp * 0.8_fp));
  b.Ticks(2);
  EXPECT_EQ(b.State(e), ECharacterState::Knockbacked);
  EXPECT_EQ(b.C(e).KnockbackTimer, 0_fp);
  b.Tick();
  EXPECT_EQ(b.State(e), ECharacterState::SeekBall);
}

TEST(Dodge, FromTheDribbleItSpendsTheStaminaAndKeepsTheBufferForDodgeBufferTime) {
  ContactBench b;
  // The Ball field points at a bare entity, so the character has something to hold without a
  // working ball in the match.
  const sim::EntityRef e = b.Add({.collider = false, .state = ECharacterState::HoldBall}, 0,
                                 [](sim::Frame& f, sim::EntityRef e) { f.Get<Character>(e).Ball = f.Create(); });
  // Taken before the tick runs, so that the log and the length of the dodge can be read against it
  // later.
  const int32_t dodge = b.CurrentTick() + 1;
  b.Tick([&](sim::Frame& f) { test::Hold(f, f.Get<Controller>(e).Input.Dash, true); });
  ASSERT_EQ(b.State(e), ECharacterState::Dodging);
  EXPECT_EQ(b.C(e).Stamina, 0_fp);
  // The entry raises the first two, stamina before buffer; StateChanged comes last, because
  // SwitchState raises it after the entry.
  EXPECT_EQ(b.Log(dodge), (Lines{"StaminaDepleted(e" + std::to_string(e.index) + ")",
                                 "DodgeBufferActivated(e" + std::to_string(e.index) + ")",
                                 "StateChanged(e" + std::to_string(e.index) + ", HoldBall, Dodging)"}));
  // The buffer holds while Timer <= DodgeBufferTime (0.2): Timer 0 to 12 x 1092.
  int32_t bufferTicks = 0;
  while (b.State(e) == ECharacterState::Dodging && !::testing::Test::HasFatalFailure()) {
    // Counted before ticking, so the tick that began the dodge is included.
    if (b.C(e).IsDodgeBufferActive) ++bufferTicks;
    b.Tick();
  }
  // 12 x 1092 = 13104 is within 0.2 (13107 raw) and 13 x 1092 = 14196 is past it. Timer values 0
  // to 12 make 13 ticks.
  EXPECT_EQ(bufferTicks, 13);
  EXPECT_EQ(b.State(e), ECharacterState::HoldBall);
  EXPECT_FALSE(b.C(e).IsDodgeBufferActive);
  EXPECT_EQ(b.C(e).Stamina, 0_fp) << "back in the dribble without a refill";
  // Timer >= DodgeTime ends it: 0.5 is 30 ticks and a bit, so the 31st.
  EXPECT_EQ(b.CurrentTick() - dodge, 31);
}

TEST(Dodge, HopsOverTheFirstGroundedCharacterAheadOnlyWhileBuffered) {
  struct Case {
    const char* name;
    std::vector<FPVector2> others;  // relative to the dodger, which dashes along +x
    FP otherHeight;
    bool buffered;
    int jumps;
  };
  // One limit of the hop at a time: direction, distance, height, buffer, and the stop after the
  // first match.
  const Case cases[] = {
      {"one ahead", {{0.6_fp, 0_fp}}, 0_fp, true, 1},
      {"two ahead: one hop", {{0.6_fp, 0_fp}, {0.5_fp, 0.1_fp}}, 0_fp, true, 1},
      {"behind", {{-0.5_fp, 0_fp}}, 0_fp, true, 0},
      {"just past 1 after the step", {{1.1_fp, 0_fp}}, 0_fp, true, 0},
      {"ahead but in the air", {{0.6_fp, 0_fp}}, 0.5_fp, true, 0},
      {"ahead, buffer over", {{0.6_fp, 0_fp}}, 0_fp, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContactBench b;
    std::vector<sim::EntityRef> others;
    // The others wait far away while they are being added, and move into place inside the tested
    // tick, so no hop can happen early.
    for (size_t i = 0; i < c.others.size(); ++i)
      others.push_back(b.Add({.position = {-10_fp, 5_fp}, .team = 1, .collider = false, .state = ECharacterState::Idle},
                             static_cast<int32_t>(i)));
    const sim::EntityRef e = b.Add({.collider = false, .state = ECharacterState::Dodging}, 0,
                                   [](sim::Frame& f, sim::EntityRef e) { f.Get<Character>(e).Ball = f.Create(); });
    const int32_t tick = b.CurrentTick() + 1;
    b.Tick([&](sim::Frame& f) {
      // The tick adds dt before the dodge looks at the Timer: from 0 it is well inside the buffer,
      // from 0.3 it is already past 0.2.
      f.Get<Character>(e).Timer = c.buffered ? 0_fp : 0.3_fp;
      // Puts the dodger at the origin, so each case's offsets can be used as positions. It steps
      // along +x before the distance is taken, which must still leave the 1.1 case above 1.
      f.Get<sim::Transform2D>(e).position = {};
      for (size_t i = 0; i < others.size(); ++i) {
        f.Get<sim::Transform2D>(others[i]).position = c.others[i];
        f.Get<sim::Transform2DVertical>(others[i]).position = c.otherHeight;
      }
    });
    int jumps = 0;
    // Searching backwards from position 0 can match only at the start of the line, so this counts
    // lines that begin with "Jumped(". It counts anyone's jump, so a hop by one of the others
    // would fail the case too.
    for (const std::string& line : b.Log(tick)) jumps += line.rfind("Jumped(", 0) == 0 ? 1 : 0;
    EXPECT_EQ(jumps, c.jumps);
  }
}

TEST(Dodge, KickHeldNearTheEndKicks) {
  struct Case {
    // The Timer as the transition check sees it, not as the test stores it.
    FP seen;
    bool kick;
    ECharacterState after;
  };
  ASCharacter a;
  test::ContactTuning(a);
  // The first Timer value at which a held kick counts.
  const FP from = a.DodgeTime - a.KickBufferTimeDodge;
  // Both edges of the window: its first value, one raw step before it, the same value without the
  // button, and DodgeTime itself, where the end of the dodge wins over the kick.
  const Case cases[] = {
      {from, true, ECharacterState::Kicking},
      {from - FP::FromRaw(1), true, ECharacterState::Dodging},
      {from, false, ECharacterState::Dodging},
      {a.DodgeTime, true, ECharacterState::HoldBall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen.raw);
    ContactBench b;
    const sim::EntityRef e = b.Add({.collider = false, .state = ECharacterState::Dodging}, 0,
                                   [](sim::Frame& f, sim::EntityRef e) { f.Get<Character>(e).Ball = f.Create(); });
    b.Tick([&](sim::Frame& f) {
      // The tick adds dt before the checks run, so storing dt less makes the check see exactly
      // `seen`.
      f.Get<Character>(e).Timer = c.seen - dt;
      test::Hold(f, f.Get<Controller>(e).Input.Kick, c.kick);
    });
    // Compared as names, so a failure prints the states in words.
    EXPECT_EQ(test::StateName(b.State(e)), test::StateName(c.after));
  }
}

TEST(Dead, LetsTheBallGoAndRespawnsOnThe181stTickPastRespawnTime) {
  ContactBench b;
  // The tick counts below hold for 3 seconds exactly (3 x 65536), so different tuning stops the
  // test here.
  ASSERT_EQ(b.Tuning().respawnTime.raw, 196608);
  const sim::EntityRef ball = b.AddBall({.state = EBallState::Held});
  // Links both sides, the character's Ball and the ball's playerHeld, so that the death has a real
  // owner to release.
  const sim::EntityRef e = b.Add({.team = 1}, 2, [&](sim::Frame& f, sim::EntityRef e) {
    f.Get<Character>(e).Ball = ball;
    f.Get<Ball>(ball).playerHeld = e;
  });
  const int32_t died = b.CurrentTick() + 1;
  test::WithCharacter(b, e, [&](sim::Frame& f, CharacterFilter& r) {
    ASSERT_TRUE(b.Tuning().SwitchState(f, r, ECharacterState::Dead));
  });
  const std::string who = test::Who(e);
  // The entry passes the ball on to nobody, in the same tick as the switch.
  EXPECT_EQ(b.Signals(died), Lines{"OnBallChangeOwner(" + test::Who(ball) + ", " + who + ", none)"});
  // The switch tick is the first in Dead: Timer is 1092 x n on the nth.
  b.Ticks(179);
  // The 180th tick in Dead: 180 x 1092 = 196560 has not passed 196608. The next makes it 197652.
  EXPECT_EQ(b.State(e), ECharacterState::Dead);
  // Nothing may be signalled during the wait, so a respawn sent early fails here.
  EXPECT_TRUE(b.SignalsFrom(died + 1).empty());
  b.Tick();
  EXPECT_EQ(b.State(e), ECharacterState::SeekBall);
  // Slot 2 of team 1: spawn point 2 + 3 x 1.
  EXPECT_EQ(b.Signals(died + 180), Lines{"RespawnEntity(" + who + ", 5)"});
}

// Starts each case from a setup in which the jump happens, then applies its change inside the
// tested tick. The numbers in the names follow the order of the conditions in AutoJump.
TEST(AutoJump, EveryConditionIsNeeded) {
  struct Case {
    const char* name;
    std::function<void(sim::Frame&, sim::EntityRef self, sim::EntityRef ball, sim::EntityRef opponent)> change;
    bool jumps;
  };
  const auto none = [](sim::Frame&, sim::EntityRef, sim::EntityRef, sim::EntityRef) {};
  const Case cases[] = {
      {"all pass", none, true},
      {"1: character in the air",
       [](sim::Frame& f, sim::EntityRef self, sim::EntityRef, sim::EntityRef) {
         f.Get<sim::Transform2DVertical>(self).position = 0.5_fp;
       },
       false},
      {"2: ball not loose",
       [](sim::Frame& f, sim::EntityRef, sim::EntityRef ball, sim::EntityRef) {
         f.Get<Ball>(ball).CurrentState = EBallState::Kick;
       },
       false},
      {"3: ball rising faster than 2 x JumpHeight",
       [](sim::Frame& f, sim::EntityRef, sim::EntityRef ball, sim::EntityRef) {
         // One raw step above 5, which is 2 x JumpHeight in this tuning.
         f.Get<Velocity>(ball).setVerticalVelocity(FP::FromRaw(5 * 65536 + 1));
       },
       false},
      {"3: at exactly 2 x JumpHeight",
       [](sim::Frame& f, sim::EntityRef, sim::EntityRef ball, sim::EntityRef) {
         // The limit itself still passes, since the comparison is strict.
         f.Get<Velocity>(ball).setVerticalVelocity(5_fp);
       },
       true},
      {"4: ball top below AutoJumpBallHeightMin",
       [](sim::Frame& f, sim::EntityRef, sim::EntityRef ball, sim::EntityRef) {
         // The ball is 1 high, so its top is at 1.7, under the band.
         f.Get<sim::Transform2DVertical>(ball).position = 0.7_fp;
       },
       false},
      {"4: ball above AutoJumpBallHeightMax",
       [](sim::Frame& f, sim::EntityRef, sim::EntityRef ball, sim::EntityRef) {
         // Tests the bottom of the ball, one raw step above 4.
         f.Get<sim::Transform2DVertical>(ball).position = FP::FromRaw(4 * 65536 + 1);
       },
       false},
      {"5: a hair out of reach",
       [](sim::Frame& f, sim::EntityRef, sim::EntityRef ball, sim::EntityRef) {
         // 16 raw steps past 2.5, which is the reach of 2 plus the ball's radius of 0.5.
         f.Get<sim::Transform2D>(ball).position = {FP::FromRaw(2 * 65536 + 32768 + 16), 0_fp};
       },
       false},
      {"6: own goal area, played last by the character",
       [](sim::Frame& f, sim::EntityRef self, sim::EntityRef ball, sim::EntityRef) {
         f.Get<Character>(self).InGoalArea = true;
         f.Get<Ball>(ball).lastPlayerHeld = self;
       },
       false},
      {"6: own goal area, played last by an opponent",
       [](sim::Frame& f, sim::EntityRef self, sim::EntityRef ball, sim::EntityRef opponent) {
         // Being in the goal area is not enough to hold the character back: the last player must
         // also be on its side.
         f.Get<Character>(self).InGoalArea = true;
         f.Get<Ball>(ball).lastPlayerHeld = opponent;
       },
       true},
      {"7: ball moving away faster than the character",
       [](sim::Frame& f, sim::EntityRef, sim::EntityRef ball, sim::EntityRef) {
         // The character stands still, so any speed away from it is too fast.
         f.Get<Velocity>(ball).setHorizontalVelocity({3_fp, 0_fp});
       },
       false},
      {"7: ball moving away, character faster",
       [](sim::Frame& f, sim::EntityRef self, sim::EntityRef ball, sim::EntityRef) {
         f.Get<Velocity>(ball).setHorizontalVelocity({3_fp, 0_fp});
         // Uses the move input, so the character gains its speed through its own update before
         // AutoJump compares it with 3.
         f.Get<Controller>(self).Input.MoveDirection = {1_fp, 0_fp};
       },
       true},
      {"7: ball coming towards the character",
       [](sim::Frame& f, sim::EntityRef, sim::EntityRef ball, sim::EntityRef) {
         // Here the dot product is negative, so the speeds aren't compared and a standing
         // character still jumps.
         f.Get<Velocity>(ball).setHorizontalVelocity({-3_fp, 0_fp});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContactBench b;
    const sim::EntityRef opponent =
        b.Add({.position = {-20_fp, 0_fp}, .team = 1, .collider = false, .state = ECharacterState::Idle}, 0);
    // A loose ball 1.5 ahead (1.0 past its radius), at 1.5 to 2.5: within every limit.
    const sim::EntityRef ball = b.AddBall({.position = {1.5_fp, 0_fp}, .height = 1.5_fp});
    // Waits in Idle while the scene is set up, so that it doesn't jump before the case's change is
    // in place.
    const sim::EntityRef self = b.Add({.collider = false, .state = ECharacterState::Idle}, 0);
    const int32_t tick = b.CurrentTick() + 1;
    b.Tick([&](sim::Frame& f) {
      c.change(f, self, ball, opponent);
      // Written straight into the component: no exit, entry or event runs, and the tick goes on as
      // if the character had been in SeekBall already.
      f.Get<Character>(self).CurrentState = ECharacterState::SeekBall;
    });
    bool jumped = false;
    // Matches the whole line with this character's name, so a jump by the opponent doesn't count.
    for (const std::string& line : b.Log(tick)) jumped = jumped || line == "Jumped(" + test::Who(self) + ")";
    EXPECT_EQ(jumped, c.jumps);
  }
}

}  // namespace
}  // namespace ts
