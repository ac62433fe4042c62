// The tackle: its aim, the jump at its start, the hit test, its recovery and
// its end; and the auto-tackle query.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/character/contact_test_fixture.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;
using sim::operator""_fp;
using test::CharacterSpec;
using test::ContactBench;
using Lines = std::vector<std::string>;

// One tick is 1092 raw, the step by which Timer grows.
constexpr FP dt = sim::kTickLength;

// The tackle signals among the recorded ones.
Lines Tackles(const Lines& signals) {
  Lines out;
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  for (const std::string& line : signals)
    if (line.rfind("OnTacklePlayer(", 0) == 0) out.push_back(line);
  return out;
}

// Builds the whole expected line, so that one comparison covers the tackler, the target, the
// vector and, in a list, the order.
std::string Tackle(sim::EntityRef tackler, sim::EntityRef target, FPVector2 vector) {
  return "OnTacklePlayer(" + test::Who(tackler) + ", " + test::Who(target) + ", " + test::Raw(vector) + ")";
}

TEST(TackleHitTest, OpponentsInFrontWithinReachAndHeightAreHit) {
  struct Case {
    const char* name;
    FPVector2 target;
    FP targetHeight;  // vertical position
    FP tacklerHeight;
    int32_t targetTeam;
    bool tacklerTeamLink, targetTeamLink;
    bool hit;
  };
  // The tackler stands at the origin facing +x, so the hit circle (radius 1)
  // is centred on (0.5, 0); MaxTackleAngleDiff is 0.5.
  const FP justOut = FP::FromRaw(98305);  // 1.5 and one raw: a squared distance past 1
  // Most rows change one condition of the first. The two beside rows both lie inside the circle,
  // and only the angle parts them: 0.5 / 1.03 is about 0.49, below the limit of 0.5, while 0.6 /
  // 1.08 is about 0.55. The target behind is 0.7 from the centre, so it too is left to the angle
  // test.
  const Case cases[] = {
      {"opponent ahead", {1_fp, 0_fp}, 0_fp, 0_fp, 1, true, true, true},
      {"team-mate ahead", {1_fp, 0_fp}, 0_fp, 0_fp, 0, true, true, false},
      {"tackler without a TeamLink hits a team-0 character", {1_fp, 0_fp}, 0_fp, 0_fp, 0, false, true, true},
      {"target without a TeamLink", {1_fp, 0_fp}, 0_fp, 0_fp, 1, true, false, false},
      {"squared distance exactly the radius squared", {1.5_fp, 0_fp}, 0_fp, 0_fp, 1, true, true, true},
      {"one raw beyond", {justOut, 0_fp}, 0_fp, 0_fp, 1, true, true, false},
      {"beside, below the cosine", {0.5_fp, 0.9_fp}, 0_fp, 0_fp, 1, true, true, false},
      {"beside, above the cosine", {0.6_fp, 0.9_fp}, 0_fp, 0_fp, 1, true, true, true},
      {"behind", {-0.2_fp, 0_fp}, 0_fp, 0_fp, 1, true, true, false},
      {"target's bottom at the tackler's top", {1_fp, 0_fp}, 1.8_fp, 0_fp, 1, true, true, true},
      {"target one raw above the tackler's top", {1_fp, 0_fp}, FP::FromRaw(117965), 0_fp, 1, true, true, false},
      {"airborne tackler's bottom at the target's top", {1_fp, 0_fp}, 0_fp, 1.8_fp, 1, true, true, true},
      {"airborne tackler above the target", {1_fp, 0_fp}, 0_fp, 2_fp, 1, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Standing still, the tackle slides nowhere, so the circle stays put.
    ContactBench b({.tune = [](ASCharacter& a) {
      // The shared tuning comes first, or it could overwrite the speed set after it.
      test::ContactTuning(a);
      a.SpeedTackle = 0_fp;
    }});
    // The target is added first, so it is in place when the tackler, who is created already
    // tackling, takes its first step.
    const sim::EntityRef target = b.Add({.position = c.target, .team = c.targetTeam, .collider = false},
                                        c.targetTeamLink ? 1 : -1, [&](sim::Frame& f, sim::EntityRef e) {
                                          f.Get<sim::Transform2DVertical>(e).position = c.targetHeight;
                                          // Idle never moves: the target stays where it is put.
                                          f.Get<Character>(e).CurrentState = ECharacterState::Idle;
                                        });
    const sim::EntityRef tackler =
        b.Add({.team = 0, .collider = false, .state = ECharacterState::TackleBall}, c.tacklerTeamLink ? 0 : -1,
              [&](sim::Frame& f, sim::EntityRef e) { f.Get<sim::Transform2DVertical>(e).position = c.tacklerHeight; });
    // With no slide the velocity is zero, and so is the tackle vector made from it.
    const Lines expected = c.hit ? Lines{Tackle(tackler, target, {})} : Lines{};
    EXPECT_EQ(Tackles(b.SignalsFrom(0)), expected);
  }
}

TEST(TackleHitTest, EachTargetOncePerTackleInFilterOrderDuringTheHitPhase) {
  ContactBench b;
  const ASCharacter& a = b.Tuning();
  const auto idle = [](sim::Frame& f, sim::EntityRef e) { f.Get<Character>(e).CurrentState = ECharacterState::Idle; };
  // Parked 20 behind the tackler, out of reach until the rules below place them.
  const CharacterSpec away{.position = {-20_fp, 0_fp}, .team = 1, .collider = false};
  // Two opponents in front from the start, one walking in later, one after the hit phase.
  const sim::EntityRef first = b.Add(away, 0, idle);
  // Created after the first one; the expected signals name the two in this order, although both
  // are hit in the same tick.
  const sim::EntityRef second = b.Add(away, 1, idle);
  const sim::EntityRef late = b.Add(away, 2, idle);
  const sim::EntityRef tooLate = b.Add(away, 2, idle);
  // Starts in Idle, so that the tackle begins at the SwitchState below and its ticks can be
  // counted from there.
  const sim::EntityRef tackler = b.Add({.team = 0, .collider = false, .state = ECharacterState::Idle}, 0);
  // The tick in which the switch below runs, and so the first tick of the tackle.
  const int32_t start = b.CurrentTick() + 1;
  // The targets keep just in front of the sliding tackler (which moves 0.1 a tick).
  b.SetRules([&](sim::Frame& f) {
    // The rules run before the characters move. A target placed 1 ahead is therefore 0.9 ahead
    // once the tackler has slid its 0.1, well inside the hit circle.
    const FPVector2 p = f.Get<sim::Transform2D>(tackler).position;
    const auto place = [&](sim::EntityRef e, FP dy) { f.Get<sim::Transform2D>(e).position = p + FPVector2{1_fp, dy}; };
    place(first, 0.2_fp);
    place(second, -0.2_fp);
    // From its sixth tick on the tackle has a new target, while the first two stay in reach and
    // must not be hit again.
    if (f.Tick() >= start + 5) place(late, 0_fp);
    // The tackle's 19th tick (Timer 19 x 1092) is the first past TackleTime.
    if (f.Tick() >= start + 18) place(tooLate, 0_fp);
  });
  test::WithCharacter(b, tackler, [&](sim::Frame& f, CharacterFilter& r) {
    ASSERT_TRUE(a.SwitchState(f, r, ECharacterState::TackleBall));
  });
  // Runs to tick start + 25, so the last opponent spends several ticks in reach after the hit
  // phase.
  b.Ticks(25);
  // Still tackling: the last opponent was spared because the hit phase was over, not because the
  // state had ended.
  ASSERT_EQ(b.State(tackler), ECharacterState::TackleBall);

  const FPVector2 back{-1_fp, 0_fp};  // against the slide along +x
  // Three lines in all: neither a repeated hit on the first two nor one on the opponent who came
  // too late.
  EXPECT_EQ(Tackles(b.SignalsFrom(0)), (Lines{Tackle(tackler, first, back), Tackle(tackler, second, back),
                                              Tackle(tackler, late, back)}));
  EXPECT_EQ(Tackles(b.Signals(start)).size(), 2u);
  // The late target is hit in the very tick it comes into reach, and it is the only hit of that
  // tick.
  EXPECT_EQ(Tackles(b.Signals(start + 5)), Lines{Tackle(tackler, late, back)});
  // The list holds what was signalled, one entry for each target, and is kept through the end lag.
  EXPECT_EQ(b.F().List(b.C(tackler).tackleTargets).Count(), 3);
}

TEST(TackleAim, FacesTheMoveInputElseANearOpposingCarrier) {
  struct Case {
    const char* name;
    FPVector2 input;
    FPVector2 holderAt;
    int32_t holderTeam;
    bool holderDestroyed;
    FP rotation;  // expected afterwards
  };
  // Taken from SignedAngleFromX, since the rotations are compared exactly below.
  const FP up = sim::SignedAngleFromX({0_fp, 1_fp});
  const FP down = sim::SignedAngleFromX({0_fp, -1_fp});
  // The tackler stands at the origin with rotation 0, so an expected 0 means it was not turned. In
  // the first row the input and the carrier point opposite ways, which shows that the input wins.
  // The carrier at distance 4 is exactly at the radius, and the comparison is strict.
  const Case cases[] = {
      {"move input wins", {0_fp, 1_fp}, {0_fp, -2_fp}, 1, false, up},
      {"near opposing carrier", {}, {0_fp, -2_fp}, 1, false, down},
      {"carrier at the radius", {}, {0_fp, -4_fp}, 1, false, 0_fp},
      {"team-mate carrier", {}, {0_fp, -2_fp}, 0, false, 0_fp},
      {"destroyed carrier", {}, {0_fp, -2_fp}, 1, true, 0_fp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContactBench b;
    const sim::EntityRef ball = b.AddBall({.state = EBallState::Held});
    const sim::EntityRef holder =
        b.Add({.position = c.holderAt, .team = c.holderTeam, .collider = false, .state = ECharacterState::Idle}, 1);
    const sim::EntityRef tackler = b.Add({.team = 0, .collider = false, .state = ECharacterState::Idle}, 0);
    // Done in a step of its own, so that the carrier, its destruction and the input are in place
    // before the aim is taken.
    test::WithCharacter(b, tackler, [&](sim::Frame& f, CharacterFilter& r) {
      f.Get<Ball>(ball).playerHeld = holder;
      if (c.holderDestroyed) f.Destroy(holder);
      r.controller->Input.MoveDirection = c.input;
    });
    test::WithCharacter(b, tackler, [&](sim::Frame& f, CharacterFilter& r) {
      // Called directly, without entering the tackle, so the rotation shows the aim alone.
      b.Tuning().CalculateTackleDirection(f, r);
      EXPECT_EQ(r.transform->rotation, c.rotation);
    });
  }
}

TEST(TackleEntry, JumpsForAnAirborneBallWithinReachUnlessTheCarrierWouldDodge) {
  struct Case {
    const char* name;
    EBallState state;
    FP ballX;          // along +x from the tackler; the ball's radius is 0.5
    FP ballHeight;
    int32_t holder;    // -1 none, else the holder's team
    bool holderBuffer;
    bool autoTackling;
    bool jumps;
  };
  // At 3.5 the ball's edge is 3 away, which is the threshold and still jumps, as entry gives up
  // only beyond it. The next row is 16 raw further. A kicked ball is neither Idle nor Held, so it
  // gets no jump even in reach.
  const Case cases[] = {
      {"loose ball", EBallState::Idle, 2_fp, 1_fp, -1, false, false, true},
      {"opponent carrier, buffer off", EBallState::Held, 2_fp, 1_fp, 1, false, false, true},
      {"opponent carrier, buffer on", EBallState::Held, 2_fp, 1_fp, 1, true, false, false},
      {"team-mate carrier", EBallState::Held, 2_fp, 1_fp, 0, false, false, false},
      {"kicked ball", EBallState::Kick, 2_fp, 1_fp, -1, false, false, false},
      {"ball on the ground", EBallState::Idle, 2_fp, 0_fp, -1, false, false, false},
      {"distance - radius at the threshold", EBallState::Idle, 3.5_fp, 1_fp, -1, false, false, true},
      // A raw or two vanish in the distance's square root.
      {"a hair further", EBallState::Idle, FP::FromRaw(3 * 65536 + 32768 + 16), 1_fp, -1, false, false, false},
      {"AutoTackling skips the check", EBallState::Idle, 2_fp, 1_fp, -1, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContactBench b;
    const sim::EntityRef ball = b.AddBall({.position = {c.ballX, 0_fp}, .height = c.ballHeight, .state = c.state});
    // Stays invalid in the rows without a holder.
    sim::EntityRef holder;
    // The holder stands far from the ball on purpose: entry measures the distance to the ball
    // itself and takes only the team and the dodge buffer from the holder.
    if (c.holder >= 0)
      holder = b.Add({.position = {-20_fp, 0_fp}, .team = c.holder, .collider = false, .state = ECharacterState::Idle},
                     1, [&](sim::Frame& f, sim::EntityRef e) {
                       f.Get<Character>(e).IsDodgeBufferActive = c.holderBuffer;
                       f.Get<Ball>(ball).playerHeld = e;
                     });
    // Idle: no automatic jump before the tackle.
    const sim::EntityRef tackler = b.Add({.team = 0, .collider = false, .state = ECharacterState::Idle}, 0);
    test::WithCharacter(b, tackler, [&](sim::Frame& f, CharacterFilter& r) {
      // Seeds the list, if only with an invalid entity, so that the count of 0 below proves that
      // entry emptied it. That includes the AutoTackling row, where the clearing comes before the
      // early return.
      f.List(r.character->tackleTargets).Add(holder);
      r.character->AutoTackling = c.autoTackling;
      ASSERT_TRUE(b.Tuning().SwitchState(f, r, ECharacterState::TackleBall));
      EXPECT_EQ(f.List(r.character->tackleTargets).Count(), 0);
      // Read straight after the switch: the jump lifts the character within the same call, before
      // any movement step.
      EXPECT_EQ(r.vertical->position > 0_fp, c.jumps);
    });
    EXPECT_EQ(bool(b.C(tackler).AutoTackling), c.autoTackling) << "only the tackle's end clears it";
  }
}

TEST(TackleExit, RestoresTheStandingHeightAndClearsTheBufferAndAutoTackling) {
  ContactBench b;
  const sim::EntityRef e = b.Add({.collider = false, .state = ECharacterState::TackleBall}, 0);
  test::WithCharacter(b, e, [&](sim::Frame& f, CharacterFilter& r) {
    // All three values are set to what a tackle could leave behind, so that each check below fails
    // if the exit does not reset its field.
    r.vertical->height = 0.9_fp;
    r.character->IsDodgeBufferActive = true;
    r.character->AutoTackling = true;
    // Leaving TackleBall through SwitchState is what runs the exit code; the checks follow in the
    // same step, before anything else can change the fields.
    ASSERT_TRUE(b.Tuning().SwitchState(f, r, ECharacterState::SeekBall));
    EXPECT_EQ(r.vertical->height, b.Tuning().PlayerHeightStanding);
    EXPECT_FALSE(r.character->IsDodgeBufferActive);
    EXPECT_FALSE(r.character->AutoTackling);
  });
}

TEST(TackleCheck, WonBallsRecoveriesAndStamina) {
  // A tuning of its own, because the times in the table are needed before any bench exists.
  ASCharacter a;
  test::ContactTuning(a);
  const FP gotBall = a.TackleTime + a.TackleEndLagTimeGotBall;
  const FP kickFrom = gotBall - a.KickBufferTimeTackle;
  const FP aerial = a.TackleTime + a.TackleEndLagTimeAerial;
  const FP normal = a.TackleTime + a.TackleEndLagTime;
  const FP goalie = a.TackleTime + a.TackleEndLagTimeGoalie;
  // The smallest step of the number type. A row at a limit and one a raw short of it pin the
  // comparison as at or after the limit.
  const FP raw = FP::FromRaw(1);
  struct Case {
    const char* name;
    bool ball, inGoalArea, airborne, kickHeld;
    FP stamina;
    FP seen;  // Timer as the check sees it
    ECharacterState after;
  };
  // Rows without the ball differ in which end lag applies: aerial in the air, goalie in the area,
  // else normal. Those with the ball show that only being airborne in the area skips the recovery,
  // and that a held kick opens earlier than HoldBall by the buffer.
  const Case cases[] = {
      {"ball, own area, airborne: at once", true, true, true, false, 1_fp, dt, ECharacterState::HoldBall},
      {"ball, own area, on the ground: waits", true, true, false, false, 1_fp, dt, ECharacterState::TackleBall},
      {"ball: got-ball recovery over", true, false, false, false, 1_fp, gotBall, ECharacterState::HoldBall},
      {"ball: one raw short", true, false, false, false, 1_fp, gotBall - raw, ECharacterState::TackleBall},
      {"ball, kick held: within the buffer", true, false, false, true, 1_fp, kickFrom, ECharacterState::Kicking},
      {"ball, kick held: before it", true, false, false, true, 1_fp, kickFrom - raw, ECharacterState::TackleBall},
      {"ball, kick up: no kick", true, false, false, false, 1_fp, kickFrom, ECharacterState::TackleBall},
      {"airborne: aerial end lag", false, false, true, false, 1_fp, aerial, ECharacterState::SeekBall},
      {"airborne: short of it", false, false, true, false, 1_fp, aerial - raw, ECharacterState::TackleBall},
      {"airborne without stamina", false, false, true, false, 0_fp, aerial, ECharacterState::Exhausted},
      {"ground: normal end lag", false, false, false, false, 1_fp, normal, ECharacterState::SeekBall},
      {"ground: short of it", false, false, false, false, 1_fp, normal - raw, ECharacterState::TackleBall},
      {"ground without stamina", false, false, false, false, 0_fp, normal, ECharacterState::Exhausted},
      {"own area: goalie end lag", false, true, false, false, 1_fp, goalie, ECharacterState::SeekBall},
      {"own area: short of it", false, true, false, false, 1_fp, goalie - raw, ECharacterState::TackleBall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContactBench b;
    const sim::EntityRef e = b.Add({.collider = false, .state = ECharacterState::TackleBall}, 0);
    // The code runs before the characters in the same tick, so the transition check sees these
    // values after one step.
    b.Tick([&](sim::Frame& f) {
      Character& ch = f.Get<Character>(e);
      // A bare new entity is enough to count as holding the ball here; no Ball component is
      // needed.
      ch.Ball = c.ball ? f.Create() : sim::EntityRef::None();
      ch.InGoalArea = c.inGoalArea;
      ch.Stamina = c.stamina;
      ch.Timer = c.seen - dt;  // the tick adds its length before the check
      // A height of 1 keeps the character airborne through this one tick.
      f.Get<sim::Transform2DVertical>(e).position = c.airborne ? 1_fp : 0_fp;
      // The button is stepped in the rows without a kick as well, so that it is up in this tick by
      // the same route.
      test::Hold(f, f.Get<Controller>(e).Input.Kick, c.kickHeld);
    });
    // Compared by name, so that a failure prints the states as words.
    EXPECT_EQ(test::StateName(b.State(e)), test::StateName(c.after));
  }
}

}  // namespace
}  // namespace ts
