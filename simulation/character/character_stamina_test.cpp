// Stamina, the Dash button's taps and holds, sprinting, exhaustion, the
// dribble's entry and exits, running speeds and the facing bend near the own
// goal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/fp_math.h"
#include "simulation/character/character_test_fixture.h"
#include "simulation/state/facing.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;
using sim::operator""_fp;
using test::CharacterBench;
using test::CharacterSpec;
using test::Hold;
using test::Who;
using Lines = std::vector<std::string>;

// The stamina events of a tick.
Lines StaminaEvents(const CharacterBench& b) {
  // Matches the start of the line, so TrySprintWithoutStamina, which merely contains the word, is
  // not picked up.
  Lines out;
  for (const std::string& line : b.Log(b.CurrentTick()))
    if (line.rfind("Stamina", 0) == 0) out.push_back(line);
  return out;
}

// An event belongs to arriving at an end, not to being there: 0.25 - 0.25 reports a depletion,
// while 0 - 0.25 also ends at 0 and stays silent. The same holds for 1 + 0.5 at the upper end.
TEST(CharacterStamina, ModifyStaminaClampsAndRaisesOnlyAtTheEnds) {
  struct Case {
    FP old, amount;
    ECharacterState state;
    FP expected;
    const char* event;  // "" none, "depleted", "refilled", "refilled exhausted"
  };
  const Case cases[] = {
      {1_fp, -0.25_fp, ECharacterState::SeekBall, 0.75_fp, ""},
      {0.25_fp, -0.25_fp, ECharacterState::SeekBall, 0_fp, "depleted"},
      {0.25_fp, -3_fp, ECharacterState::SeekBall, 0_fp, "depleted"},
      {0_fp, -0.25_fp, ECharacterState::SeekBall, 0_fp, ""},
      {0_fp, 0_fp, ECharacterState::SeekBall, 0_fp, ""},
      {0.5_fp, 0.5_fp, ECharacterState::SeekBall, 1_fp, "refilled"},
      {0.5_fp, 7_fp, ECharacterState::SeekBall, 1_fp, "refilled"},
      {1_fp, 0.5_fp, ECharacterState::SeekBall, 1_fp, ""},
      {0.5_fp, 1_fp, ECharacterState::Exhausted, 1_fp, "refilled exhausted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.old.raw) + " + " + std::to_string(c.amount.raw) + " " + c.event);
    CharacterBench b;
    const sim::EntityRef e = b.Add({.stamina = c.old, .state = c.state});
    FP after;
    b.Tick([&](sim::Frame& f) {
      Character& ch = f.Get<Character>(e);
      // Written again right before the call, since the ticks since the character was added may
      // have changed it.
      ch.Stamina = c.old;
      ASCharacter::ModifyStamina(f, e, ch.Stamina, c.amount);
      // Copied at once, because later systems in the same tick may drain or refill the stamina.
      after = ch.Stamina;
    });
    EXPECT_EQ(after, c.expected);
    const std::string event = c.event;
    // Being exhausted changes the text of the refill event, not the amount: 0.5 + 1 still stops at
    // 1.
    const Lines expected = event.empty()                 ? Lines{}
                           : event == "depleted"         ? Lines{"StaminaDepleted(" + Who(e) + ")"}
                           : event == "refilled"         ? Lines{"StaminaRefilled(" + Who(e) + ")"}
                                                         : Lines{"StaminaRefilled(" + Who(e) + ", exhausted)"};
    EXPECT_EQ(StaminaEvents(b), expected);
  }
}

// Tries the game states by number. Stamina may drop in the two running ones; elsewhere it has to
// be full again after a tick, even with Dash held.
TEST(CharacterStamina, IsFullAfterEveryTickOutsideARunningRoundEvenWhileSprinting) {
  for (int32_t s = 1; s <= 9; ++s) {
    const auto state = static_cast<EGameState>(s);
    if (state == EGameState::MatchStarting) continue;  // no behaviour runs
    SCOPED_TRACE(s);
    const bool running = state == EGameState::RoundRunning || state == EGameState::RoundOvertime;
    CharacterBench b({.state = state});
    const sim::EntityRef e = b.Add({.stamina = 0.5_fp, .state = ECharacterState::Sprinting});
    // Applied on each tick, because letting go of Dash would end the sprint and with it the drain
    // being tested.
    b.SetRules([e](sim::Frame& f) { Hold(f, f.Get<Controller>(e).Input.Dash, true); });
    for (int i = 0; i < 5; ++i) {
      // Put back to one half before each tick, so the five ticks are five separate checks: below
      // 0.5 means drained, exactly 1 means refilled.
      b.Tick([&](sim::Frame& f) { f.Get<Character>(e).Stamina = 0.5_fp; });
      EXPECT_EQ(b.State(e), ECharacterState::Sprinting);
      if (running) {
        EXPECT_LT(b.C(e).Stamina, 0.5_fp);
      } else {
        EXPECT_EQ(b.C(e).Stamina, 1_fp);
      }
    }
  }
}

// Presses Dash on the ground in SeekBall and lets go after `heldTicks` ticks.
ECharacterState DashTapOrHold(bool bot, int32_t heldTicks, ECharacterState* during = nullptr) {
  // Returns the state after the release tick. With 12 held ticks, Dash is down from `press` to
  // `press` + 11 and up at `press` + 12, which is the single Tick after the loop of held ones.
  CharacterBench b;
  const sim::EntityRef e = b.Add({.bot = bot});
  const int32_t press = b.CurrentTick() + 1;
  b.SetRules([=](sim::Frame& f) { Hold(f, f.Get<Controller>(e).Input.Dash, f.Tick() < press + heldTicks); });
  b.Ticks(heldTicks);
  // The state in the last tick with Dash still down.
  if (during != nullptr) *during = b.State(e);
  b.Tick();
  return b.State(e);
}

TEST(CharacterDash, AShortTapTacklesALongerHoldSprintsAndBotsNeverTackleByDash) {
  struct Case {
    bool bot;
    int32_t heldTicks;
    ECharacterState after;
  };
  // RushReleaseTackleTime 0.2 is raw 13107; 12 ticks are 13104 and 13 are 14196.
  const Case cases[] = {
      {false, 12, ECharacterState::TackleBall},
      {false, 13, ECharacterState::SeekBall},
      {true, 12, ECharacterState::SeekBall},
      {true, 2, ECharacterState::SeekBall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.heldTicks) + (c.bot ? " bot" : " human"));
    ECharacterState during{};
    // The state while holding is Sprinting in all four rows, so a tap starts out as a sprint as
    // well. Whether it becomes a tackle is settled on release, by how long Dash was down.
    EXPECT_EQ(DashTapOrHold(c.bot, c.heldTicks, &during), c.after);
    EXPECT_EQ(during, ECharacterState::Sprinting);
  }
}

TEST(CharacterDash, ABotsHeldTackleStartsATackleAndIsUsedUp) {
  for (const auto from : {ECharacterState::SeekBall, ECharacterState::Sprinting}) {
    SCOPED_TRACE(test::StateName(from));
    CharacterBench b;
    const sim::EntityRef e = b.Add({.bot = true, .state = from});
    b.Tick([e](sim::Frame& f) {
      // Sprinting ends without Dash, so the press has to be there for the second start state to
      // last until Tackle is read.
      Hold(f, f.Get<Controller>(e).Input.Dash, true);  // keeps Sprinting sprinting
      Hold(f, f.Get<Controller>(e).Input.Tackle, true);
    });
    EXPECT_EQ(b.State(e), ECharacterState::TackleBall);
    // The tackle consumes the button: it reads as released although the input still held it in
    // this tick, so one press cannot start a second tackle.
    const sim::Button& tackle = b.In(e).Tackle;
    EXPECT_FALSE(tackle.IsDown());
    EXPECT_TRUE(tackle.WasReleased());
  }
  // A human's Tackle button is not read.
  CharacterBench b;
  // The same press on a character that is not a bot leaves the state alone; humans tackle through
  // Dash.
  const sim::EntityRef e = b.Add({});
  b.Tick([e](sim::Frame& f) { Hold(f, f.Get<Controller>(e).Input.Tackle, true); });
  EXPECT_EQ(b.State(e), ECharacterState::SeekBall);
}

// In the air the tackle comes in the tick of the press, without waiting for a release as on the
// ground.
TEST(CharacterDash, InTheAirDashTacklesForHumansOnly) {
  for (const bool bot : {false, true}) {
    CharacterBench b;
    const sim::EntityRef e = b.Add({.bot = bot});
    b.Tick([e](sim::Frame& f) {
      f.Get<sim::Transform2DVertical>(e).position = 1_fp;
      Hold(f, f.Get<Controller>(e).Input.Dash, true);
    });
    // A held Dash in the air does not sprint either.
    EXPECT_EQ(b.State(e), bot ? ECharacterState::SeekBall : ECharacterState::TackleBall) << bot;
  }
}

// The limit between tap and hold is the one for sprinting, 12 ticks against 13, yet no sprint
// starts in the meantime. Bots stay exhausted even after a short tap.
TEST(CharacterExhausted, ATapStillTacklesAndAPressTellsThereIsNoStamina) {
  struct Case {
    bool bot;
    int32_t heldTicks;  // HoldDashTimer counts to the tick before the release
    ECharacterState after;
  };
  const Case cases[] = {
      {false, 12, ECharacterState::TackleBall},
      {false, 13, ECharacterState::Exhausted},
      {true, 2, ECharacterState::Exhausted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.heldTicks) + (c.bot ? " bot" : " human"));
    CharacterBench b;
    const sim::EntityRef e = b.Add({.bot = c.bot, .stamina = 0_fp, .state = ECharacterState::Exhausted});
    const int32_t press = b.CurrentTick() + 1;
    b.SetRules([=](sim::Frame& f) { Hold(f, f.Get<Controller>(e).Input.Dash, f.Tick() < press + c.heldTicks); });
    b.Ticks(c.heldTicks);
    EXPECT_EQ(b.State(e), ECharacterState::Exhausted);
    b.Tick();
    EXPECT_EQ(b.State(e), c.after);
    // One notice for the whole hold, though Dash is down for up to 13 ticks; it belongs to the
    // press.
    EXPECT_EQ(b.Count("TrySprintWithoutStamina(" + Who(e) + ")"), 1);
    EXPECT_EQ(b.Log(press), (Lines{"TrySprintWithoutStamina(" + Who(e) + ")"}));
  }
}

TEST(CharacterExhausted, FullStaminaEndsItAndTheBallWinsOverIt) {
  CharacterBench b;
  const sim::EntityRef e = b.Add({.stamina = 0_fp, .state = ECharacterState::Exhausted});
  // Nothing short of full is tried here; reaching 1 is what sends the character back to SeekBall.
  b.Tick([e](sim::Frame& f) { f.Get<Character>(e).Stamina = 1_fp; });
  EXPECT_EQ(b.State(e), ECharacterState::SeekBall);
  const sim::EntityRef held = b.Add({.stamina = 0_fp, .state = ECharacterState::Exhausted});
  // A bare entity will do as the ball, since the switch depends on the reference being to
  // something that exists. Stamina was 0 when this character was added, so the ball alone gets it
  // out of Exhausted.
  b.Tick([held](sim::Frame& f) { f.Get<Character>(held).Ball = f.Create(); });
  EXPECT_EQ(b.State(held), ECharacterState::HoldBall);
}

TEST(CharacterSprint, RunsWhereItFacesAndTurnsTowardsTheStick) {
  CharacterBench b;
  const sim::EntityRef e = b.Add({.state = ECharacterState::Sprinting});
  b.SetRules([e](sim::Frame& f) { Hold(f, f.Get<Controller>(e).Input.Dash, true); });
  // Set once and left in the input, so the 60 ticks further down go on turning towards +y.
  b.Tick([e](sim::Frame& f) { f.Get<Controller>(e).Input.MoveDirection = {0_fp, 1_fp}; });
  // A quarter turn to go, at TurnRateRush 10 per second: a sixth of a radian this tick.
  const FP turned = sim::fp::PiHalf * 10_fp * sim::kTickLength;
  EXPECT_EQ(b.Get<sim::Transform2D>(e).rotation, turned);
  const FPVector2 v = b.Get<Velocity>(e).horizontalVelocity();
  const FPVector2 facing = FacingOf(b.Get<sim::Transform2D>(e));
  // A zero cross product means the velocity lies on the facing line. It would also accept running
  // backwards, which the comparison of x and y below rules out.
  EXPECT_NEAR(sim::Cross(facing, v).raw, 0, 16);
  EXPECT_NEAR(sim::Length(v).raw, (10_fp).raw, 16);  // SpeedWalk 6 + SpeedRush 4 x RushCurve 1
  // At 15 degrees and speed 10 the velocity is about (9.7, 2.6).
  EXPECT_GT(v.x, v.y);  // still mostly along +x, where it faced
  b.Ticks(60);
  // Closing a sixth of the remaining angle per tick approaches the stick without passing it. The
  // tolerance of 700 raw is about 0.6 degrees.
  EXPECT_NEAR(b.Get<sim::Transform2D>(e).rotation.raw, sim::fp::PiHalf.raw, 700);
}

TEST(CharacterSprint, OutOfStaminaItTiresOnTheGroundAndStopsInTheAir) {
  for (const bool airborne : {false, true}) {
    CharacterBench b;
    const sim::EntityRef e =
        b.Add({.stamina = 0_fp, .state = ECharacterState::Sprinting}, [=](sim::Frame& f, sim::EntityRef e) {
          // Dash stays down, so the end of the sprint is due to the empty stamina and not to a
          // release.
          Hold(f, f.Get<Controller>(e).Input.Dash, true);
          if (airborne) f.Get<sim::Transform2DVertical>(e).position = 1_fp;
        });
    // No Tick call is needed, as the state has already moved on by the time Add returns.
    EXPECT_EQ(b.State(e), airborne ? ECharacterState::SeekBall : ECharacterState::Exhausted) << airborne;
  }
}

// Calls SwitchState directly and checks at once, so what is seen is the entry itself, before
// friction or running speed can alter the velocity.
TEST(CharacterHoldBall, EntryFillsStaminaUnlessFromADodgeAndBoostsOnlyFromSeekBall) {
  struct Case {
    ECharacterState from;
    FPVector2 velocity;
    FP stamina;
    FPVector2 after;
  };
  const Case cases[] = {
      {ECharacterState::SeekBall, {2_fp, 0_fp}, 1_fp, {5_fp, 0_fp}},
      {ECharacterState::SeekBall, {}, 1_fp, {}},
      {ECharacterState::Sprinting, {2_fp, 0_fp}, 1_fp, {2_fp, 0_fp}},
      {ECharacterState::Exhausted, {2_fp, 0_fp}, 1_fp, {2_fp, 0_fp}},
      {ECharacterState::Dodging, {2_fp, 0_fp}, 0.25_fp, {2_fp, 0_fp}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(test::StateName(c.from));
    CharacterBench b({.tune = [](ASCharacter& a) {
      // Has to come first, or the shared tuning could overwrite the two values set after it.
      test::BenchTuning(a);
      a.SpeedGetBallBoost = 3_fp;
      a.DodgeTime = 1_fp;  // the dodge outlasts the set-up tick
    }});
    const sim::EntityRef e = b.Add({.stamina = 0.25_fp, .state = c.from});
    b.Tick([&](sim::Frame& f) {
      CharacterFilter filter;
      ASSERT_TRUE(CharacterFilter::TryBuild(f, e, filter));
      // Stamina and velocity are set after the set-up tick, so the rows start from exact values: 2
      // along x with a boost of 3 gives 5, while a standing character has no direction to be
      // boosted in and stays at rest.
      filter.character->Stamina = 0.25_fp;
      filter.velocity->setHorizontalVelocity(c.velocity);
      ASSERT_TRUE(b.Behaviour().SwitchState(f, filter, ECharacterState::HoldBall));
      // A dodge that ends in the dribble keeps its 0.25; the other three start states are filled
      // to 1.
      EXPECT_EQ(filter.character->Stamina, c.stamina);
      EXPECT_EQ(filter.velocity->horizontalVelocity(), c.after);
    });
  }
}

TEST(CharacterHoldBall, LeavesForSeekBallDodgingOrKicking) {
  struct Case {
    const char* name;
    bool ball;
    FP stamina;
    bool dashPressed, kickHeld;
    ECharacterState after;
  };
  // The rows fix the order of the checks. A lost ball wins over both buttons, and Dash wins over
  // Kick when stamina is full. Raw 65535 is one step below 1, enough to refuse the dodge and let
  // the kick through.
  const Case cases[] = {
      {"ball lost", false, 1_fp, true, true, ECharacterState::SeekBall},
      {"dash at full stamina", true, 1_fp, true, true, ECharacterState::Dodging},
      {"dash a hair short of full", true, FP::FromRaw(65535), true, false, ECharacterState::HoldBall},
      {"kick held", true, FP::FromRaw(65535), true, true, ECharacterState::Kicking},
      {"nothing", true, 1_fp, false, false, ECharacterState::HoldBall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterBench b;
    const sim::EntityRef e = b.Add({.state = ECharacterState::HoldBall}, [&](sim::Frame& f, sim::EntityRef e) {
      Character& ch = f.Get<Character>(e);
      ch.Ball = c.ball ? f.Create() : sim::EntityRef::None();
      ch.Stamina = c.stamina;
      // Turned on beforehand, so that its clearing on the way out can be observed.
      ch.IsDodgeBufferActive = true;
      Hold(f, f.Get<Controller>(e).Input.Dash, c.dashPressed);
      Hold(f, f.Get<Controller>(e).Input.Kick, c.kickHeld);
    });
    EXPECT_EQ(b.State(e), c.after);
    // Leaving the dribble clears the dodge buffer; a dodge turns it on again.
    if (c.after != ECharacterState::HoldBall && c.after != ECharacterState::Dodging) {
      EXPECT_FALSE(b.C(e).IsDodgeBufferActive);
    }
  }
}

TEST(CharacterRunning, SpeedsFollowTheCooldownTheEbbingSprintOrTheWalk) {
  struct Case {
    const char* name;
    ECharacterState state;
    FP cooldown, cooldownTime;
    FP speedBefore;
    FP expected;
  };
  constexpr FP dt = sim::kTickLength;
  // In the first row one tick takes the cooldown from 0.5 to 0.5 - dt, which is a progress of 0.5
  // + dt and a speed of about 3.1. A speed of 8 shrinks to 7.2, still above the limit, while 3 or
  // 0 jumps straight to the limit of 6, or 5 with the ball. The dribble rows have a cooldown
  // running and are not slowed by it.
  const Case cases[] = {
      // The recovery curve is linear from 0 to 1 over the cooldown's progress.
      {"kick recovery", ECharacterState::SeekBall, 0.5_fp, 1_fp, 0_fp, 6_fp * (0.5_fp + dt)},
      {"no cooldown time", ECharacterState::SeekBall, 0.5_fp, 0_fp, 0_fp, 6_fp},
      {"a sprint ebbing away", ECharacterState::SeekBall, 0_fp, 1_fp, 8_fp, 8_fp * 0.9_fp},
      {"walking", ECharacterState::Exhausted, 0_fp, 1_fp, 3_fp, 6_fp},
      {"dribbling, faster than allowed", ECharacterState::HoldBall, 0.5_fp, 1_fp, 8_fp, 8_fp * 0.9_fp},
      {"dribbling", ECharacterState::HoldBall, 0.5_fp, 1_fp, 0_fp, 5_fp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterBench b({.tune = [&](ASCharacter& a) {
      test::BenchTuning(a);
      // Zero in one row: progress cannot be worked out from it, and the character is expected to
      // run at full walking speed.
      a.BallInteractionCooldownTime = c.cooldownTime;
      a.SpeedKickRecoveryCurve.Add({0_fp, 0_fp, 1_fp, 1_fp});
      a.SpeedKickRecoveryCurve.Add({1_fp, 1_fp, 1_fp, 1_fp});
    }});
    // Without stamina the Exhausted row stays exhausted; a full bar would end that state before
    // the speed is read.
    const sim::EntityRef e = b.Add({.stamina = 0_fp, .state = c.state}, [&](sim::Frame& f, sim::EntityRef e) {
      Character& ch = f.Get<Character>(e);
      // HoldBall without a ball falls back to SeekBall, which would bring in the other speed
      // rules.
      if (c.state == ECharacterState::HoldBall) ch.Ball = f.Create();
      ch.BallInteractionCooldown = c.cooldown;
      f.Get<Velocity>(e).setHorizontalVelocity({c.speedBefore, 0_fp});
      f.Get<Controller>(e).Input.MoveDirection = {1_fp, 0_fp};
    });
    // Guards the speed check: a changed state would make the expected number meaningless.
    EXPECT_EQ(b.State(e), c.state);
    // Two raw steps allow for fixed-point rounding in the curve and the products.
    EXPECT_NEAR(b.Get<Velocity>(e).horizontalVelocity().x.raw, c.expected.raw, 2);
  }
}

TEST(CharacterRunning, WithoutTheStickFrictionSlowsTheCharacter) {
  CharacterBench b;
  const sim::EntityRef e = b.Add({});
  // The stick is left at rest, so friction alone acts on the velocity.
  b.Tick([e](sim::Frame& f) { f.Get<Velocity>(e).setHorizontalVelocity({4_fp, -2_fp}); });
  // Friction 0.9, squared, once per tick.
  const FP squared = 0.9_fp * 0.9_fp;
  EXPECT_EQ(b.Get<Velocity>(e).horizontalVelocity(), (FPVector2{4_fp * squared, -2_fp * squared}));
}

// The own goal of team 1 lies towards +x and that of team 0 towards -x. The bend is complete at
// 40, gone at 47 and half at 43.5; it needs the goal-area flag and a stick pointing towards the
// goal.
TEST(CharacterFacing, BendsAwayFromTheOwnGoalInItsArea) {
  struct Case {
    const char* name;
    int32_t team;
    FPVector2 position;
    bool inGoalArea;
    FPVector2 input;
    FP rotation;  // raw tolerance below
    int64_t tolerance;
  };
  // For the last row, (-0.2, 0.4) points at about 116.6 degrees, or 2.034 radians, which is raw
  // 133329.
  const Case cases[] = {
      {"in the mouth, blue", 1, {40_fp, 0_fp}, true, {1_fp, 0_fp}, sim::fp::Pi, 0},
      {"in the mouth, red", 0, {-40_fp, 1_fp}, true, {-1_fp, 0_fp}, 0_fp, 0},
      {"at the reach", 1, {47_fp, 0_fp}, true, {1_fp, 0_fp}, 0_fp, 0},
      {"outside the area", 1, {40_fp, 0_fp}, false, {1_fp, 0_fp}, 0_fp, 0},
      {"facing away from the goal", 1, {40_fp, 0_fp}, true, {-1_fp, 0_fp}, sim::fp::Pi, 0},
      // Halfway, straight at the goal: the blend is the zero vector and the facing stays.
      {"halfway, straight in", 1, {43.5_fp, 0_fp}, true, {1_fp, 0_fp}, 0_fp, 0},
      // Halfway from (0.6, 0.8) towards -x: (-0.2, 0.4).
      {"halfway, at an angle", 1, {43.5_fp, 0_fp}, true, {0.6_fp, 0.8_fp}, FP::FromRaw(133329), 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterBench b;
    // The starting rotation of 1 is expected in no row, so a character that failed to turn cannot
    // pass by chance.
    const sim::EntityRef e = b.Add({.position = c.position, .rotation = 1_fp, .team = c.team});
    b.Tick([&](sim::Frame& f) {
      // Written by hand because there is no area entity here; the position alone does not start
      // the bend, as the row outside the area shows.
      f.Get<Character>(e).InGoalArea = c.inGoalArea;
      f.Get<Controller>(e).Input.MoveDirection = c.input;
    });
    EXPECT_NEAR(b.Get<sim::Transform2D>(e).rotation.raw, c.rotation.raw, c.tolerance);
    // Only the facing bends: the run follows the stick.
    EXPECT_EQ(b.Get<Velocity>(e).horizontalVelocity(), c.input * 6_fp);
  }
}

TEST(CharacterTarget, AChangeOfTargetIsToldOnce) {
  CharacterBench b;
  sim::EntityRef x;
  const sim::EntityRef e = b.Add({.state = ECharacterState::Idle});  // a state that leaves the target alone
  b.Tick([&](sim::Frame& f) {
    x = f.Create();
    CharacterFilter c;
    ASSERT_TRUE(CharacterFilter::TryBuild(f, e, c));
    ASCharacter::SetTarget(f, c, x);
    // The same target again: the log below must still hold a single line.
    ASCharacter::SetTarget(f, c, x);
  });
  EXPECT_EQ(b.Log(b.CurrentTick()), (Lines{"TargetChanged(" + Who(e) + ", " + Who(x) + ")"}));
  // Running without the ball aims at nobody: the entry says so before the switch is told.
  b.Tick([&](sim::Frame& f) { signals::SwitchCharacterState(f, e, ECharacterState::SeekBall); });
  // The order matters to listeners: by the time StateChanged arrives, the old target has already
  // been reported as gone.
  EXPECT_EQ(b.Log(b.CurrentTick()),
            (Lines{"TargetChanged(" + Who(e) + ", none)", "StateChanged(" + Who(e) + ", Idle, SeekBall)"}));
  EXPECT_EQ(b.C(e).Target, sim::EntityRef::None());
}

}  // namespace
}  // namespace ts
