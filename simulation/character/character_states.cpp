// ASCharacter: the tick wrapper, stamina, and the free-running and
// dribbling states.
#include "platform/sim/fp_vector.h"
#include "simulation/character/character_asset.h"
#include "simulation/events/events.h"
#include "simulation/match/game_system.h"
#include "simulation/match/turfstorm_helper.h"
#include "simulation/state/facing.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;

// A bot's Tackle request is used up: released at this tick.
void ReleaseTackle(const sim::Frame& f, CharacterFilter& c) { c.controller->Input.Tackle.last_release = f.Tick(); }

// The signed angle that turns `from` onto `to`, -pi..pi.
FP SignedAngle(FPVector2 from, FPVector2 to) {
  // The cross product supplies the sign: from (1, 0) to (0, -1) it is -1, so the angle is negated.
  // For parallel or exactly opposite directions it is zero and the angle stays as it came.
  const FP angle = sim::AngleRadians(from, to);
  return sim::Cross(from, to) < sim::fp::Zero ? -angle : angle;
}

// Gives a at t = 0 and b at t = 1. It does not clamp t, so the callers pass a value already held
// to 0..1.
FPVector2 Lerp(FPVector2 a, FPVector2 b, FP t) { return a + (b - a) * t; }

}  // namespace

// The timers advance before CharacterBehaviour::Update, so what runs inside it sees this tick's
// Timer and cooldown. HoldDashTimer is deliberately last.
void ASCharacter::Update(sim::Frame& f, CharacterFilter& c) const {
  Character& ch = *c.character;
  const FP dt = f.DeltaTime();
  ch.Timer += dt;
  // Not clamped: it goes on falling below zero, so readers must test for "above zero" and not for
  // equality with it.
  ch.BallInteractionCooldown -= dt;
  ch.VelocityAverage =
      Lerp(ch.VelocityAverage, c.velocity->horizontalVelocity(), sim::fp::Clamp01(AverageVelocityAdjustmentSpeed));
  ch.Acceleration = c.Input().MoveDirection;

  CharacterBehaviour::Update(f, c);

  const EGameState state = GameSystem::GetGameState(f);
  // Outside running play and overtime, adding a whole One fills the stamina in a single step. It
  // comes after the behaviour, so whatever a sprint spent this tick is restored at once.
  if (state != EGameState::RoundRunning && state != EGameState::RoundOvertime)
    ModifyStamina(f, c.entity, ch.Stamina, sim::fp::One);
  // Read by the checks, so they see the hold time up to the previous tick.
  ch.HoldDashTimer = c.Input().Dash.IsDown() ? ch.HoldDashTimer + dt : sim::fp::Zero;
}

void ASCharacter::ModifyStamina(sim::Frame& f, sim::EntityRef entity, FP& stamina, FP amount) {
  const FP old = stamina;
  stamina = sim::fp::Clamp01(old + amount);
  if (old > sim::fp::Zero && stamina == sim::fp::Zero) events::StaminaDepleted(f, entity);
  if (old < sim::fp::One && stamina == sim::fp::One) {
    // The flag tells whether the refill ends an exhaustion. UpdateExhaustedState refills while
    // CurrentState is still Exhausted, and the switch to SeekBall comes with a later check.
    const Character* ch = f.TryGet<Character>(entity);
    events::StaminaRefilled(f, entity, ch != nullptr && ch->CurrentState == ECharacterState::Exhausted);
  }
}

bool ASCharacter::CheckAnyStateTransitions(sim::Frame& f, CharacterFilter& c) const {
  // A dead character waits for its respawn whatever hits it.
  if (c.character->CurrentState == ECharacterState::Dead) return false;
  // Order decides when both timers run: being tackled wins over being knocked back.
  if (c.character->TackledTimer > sim::fp::Zero) return SwitchState(f, c, ECharacterState::Tackled);
  if (c.character->KnockbackTimer > sim::fp::Zero) return SwitchState(f, c, ECharacterState::Knockbacked);
  return false;
}

// ---- Speeds and facing

FP ASCharacter::GroundSpeed(const CharacterFilter& c) const {
  const Character& ch = *c.character;
  if (ch.BallInteractionCooldown > sim::fp::Zero) {
    // A zero cooldown time divides to 0: the curve's start.
    const FP progress = sim::fp::One - ch.BallInteractionCooldown / BallInteractionCooldownTime;
    // Progress rises to 1 as the cooldown runs out. With a cooldown time of 0.5 and 0.2 left it is
    // 0.6, and the curve's value there scales the walking speed.
    return SpeedWalk * SpeedKickRecoveryCurve.Evaluate(progress);
  }
  // Speed above walking pace is scaled by the factor again each tick, because Run writes the
  // result to the velocity that the next call reads. With a factor of 0.9, a speed of 10 becomes
  // 9, then 8.1, at full stick. At or below walking pace the speed is SpeedWalk outright.
  const FP current = sim::Length(c.velocity->horizontalVelocity());
  return current > SpeedWalk ? current * RushToWalkSlowDown : SpeedWalk;
}

FP ASCharacter::DribbleSpeed(const CharacterFilter& c) const {
  const FP current = sim::Length(c.velocity->horizontalVelocity());
  // The same per-tick scaling as in GroundSpeed, but towards SpeedDribbling; the ball interaction
  // cooldown plays no part here.
  return current > SpeedDribbling ? current * GrabBallSlowDown : SpeedDribbling;
}

void ASCharacter::BendFacingNearOwnGoal(const sim::Frame& f, CharacterFilter& c) const {
  if (!c.character->InGoalArea) return;
  const TeamLink* link = f.TryGet<TeamLink>(c.entity);
  if (link == nullptr) return;
  // Towards the own goal: the opposite of the team's attack.
  const FP side = -TurfstormHelper::GetTeamAttackDirection(link->team);
  const FPVector2 towardsGoal{side, sim::fp::Zero};
  // Run has just turned the character to the input, so this asks whether the player steers towards
  // the own goal. Sideways or away, the facing is left alone.
  if (sim::Dot(towardsGoal, FacingOf(*c.transform)) <= sim::fp::Zero) return;

  const FPVector2 position = c.transform->position;
  // The goal mouth is a segment on the own goal line between the posts, so a character in front of
  // it is measured straight to the line and one beside it to the nearer post.
  const FPVector2 nearest = sim::NearestPointOnSegment(position, FPVector2{goalX * side, -goalPostsY},
                                                       FPVector2{goalX * side, goalPostsY});
  // The weight is 1 on the goal mouth and 0 from maxGoalAreaDribbleDistance outwards. With a
  // maximum of 4 and a distance of 1 it is 0.75: input (1, 0) towards a goal on the positive side
  // blends to (-0.5, 0), so the character faces away from its goal.
  const FP t = sim::fp::One - sim::fp::Clamp01(sim::Distance(position, nearest) / maxGoalAreaDribbleDistance);
  // Straight into the goal at t = 0.5 the blend is the zero vector: the facing stays.
  FaceDirection(*c.transform, Lerp(sim::Normalized(c.Input().MoveDirection), -towardsGoal, t));
}

namespace {

// Running with the stick: without input the character slows by friction;
// with it, it faces the input and runs along it at `speed`.
void Run(const ASCharacter& a, const sim::Frame& f, CharacterFilter& c, FP speed, bool bendNearOwnGoal) {
  if (!c.HasMoveInput()) {
    ASCharacter::ApplyFriction(*c.velocity, a.Friction);
    return;
  }
  const FPVector2 input = c.Input().MoveDirection;
  // This must precede the bend, which reads the facing set here and then overwrites it.
  FaceDirection(*c.transform, input);
  if (bendNearOwnGoal) a.BendFacingNearOwnGoal(f, c);
  // The velocity follows the input and not the facing, so a bent facing does not change the path.
  // The input's length counts too: at length 0.5 the character runs at half of `speed`.
  c.velocity->setHorizontalVelocity(input * speed);
}

}  // namespace

// ---- SeekBall

void ASCharacter::OnEnterSeekBallState(sim::Frame& f, CharacterFilter& c, ECharacterState) const {
  // UpdateHoldBallState picks the target, so one left over from a lost ball is cleared here.
  SetTarget(f, c, sim::EntityRef::None());
}

bool ASCharacter::CheckSeekBallStateTransitions(sim::Frame& f, CharacterFilter& c) const {
  const InputData& input = c.Input();
  // Possession comes first, so a Dash or Tackle given on the tick the ball is won does not start a
  // sprint or a tackle.
  if (c.HoldsBall(f)) return SwitchState(f, c, ECharacterState::HoldBall);
  if (c.IsBotDriven() && input.Tackle.IsDown()) {
    CalculateTackleDirection(f, c);
    ReleaseTackle(f, c);
    return SwitchState(f, c, ECharacterState::TackleBall);
  }
  // This tests a held Dash, not a fresh press, so a Dash still down on landing starts the sprint.
  // A human's fresh press in the air is a tackle instead, below.
  if (input.Dash.IsDown() && c.AtGroundLevel()) return SwitchState(f, c, ECharacterState::Sprinting);
  if (!c.IsBotDriven() && input.Dash.WasPressed() && c.Airborne()) {
    CalculateTackleDirection(f, c);
    return SwitchState(f, c, ECharacterState::TackleBall);
  }
  return false;
}

void ASCharacter::UpdateSeekBallState(sim::Frame& f, CharacterFilter& c) const {
  Run(*this, f, c, GroundSpeed(c), true);
  AutoJump(f, c);
  Move(f, c);
  Character& ch = *c.character;
  // The refill waits for the delay and for the ground. The curve is read at the current stamina,
  // so the rate changes as the bar fills.
  if (ch.Timer >= StaminaRefillDelay && c.AtGroundLevel())
    ModifyStamina(f, c.entity, ch.Stamina, f.DeltaTime() * StaminaRefillRate * StaminaRefillCurve.Evaluate(ch.Stamina));
}

// ---- Sprinting

bool ASCharacter::CheckSprintingStateTransitions(sim::Frame& f, CharacterFilter& c) const {
  const InputData& input = c.Input();
  if (c.HoldsBall(f)) return SwitchState(f, c, ECharacterState::HoldBall);
  if (c.IsBotDriven()) {
    if (input.Tackle.IsDown()) {
      CalculateTackleDirection(f, c);
      SwitchState(f, c, ECharacterState::TackleBall);
      ReleaseTackle(f, c);
      return false;  // reported as no switch; the caller does not look at it
    }
    if (input.Dash.WasReleased()) return SwitchState(f, c, ECharacterState::SeekBall);
  } else if (input.Dash.WasReleased()) {
    // A short tap of Dash tackles, a longer hold sprints.
    if (c.character->Timer > RushReleaseTackleTime) return SwitchState(f, c, ECharacterState::SeekBall);
    // A release exactly at RushReleaseTackleTime still tackles, because the test above is strict.
    CalculateTackleDirection(f, c);
    return SwitchState(f, c, ECharacterState::TackleBall);
  }
  // Exhaustion begins only on the ground. In the air the next line returns to SeekBall, even with
  // no stamina left.
  if (c.character->Stamina <= sim::fp::Zero && c.AtGroundLevel()) return SwitchState(f, c, ECharacterState::Exhausted);
  if (c.Airborne()) return SwitchState(f, c, ECharacterState::SeekBall);
  return false;
}

void ASCharacter::UpdateSprintingState(sim::Frame& f, CharacterFilter& c) const {
  const FP dt = f.DeltaTime();
  Character& ch = *c.character;
  sim::Transform2D& transform = *c.transform;
  if (c.HasMoveInput())
    transform.rotation += SignedAngle(FacingOf(transform), c.Input().MoveDirection) * TurnRateRush * dt;
  // The ramp's input is capped at 1: with RushTimeIncrease at 2, the curve's end is reached once
  // Timer is 0.5. The sprint speed is added on top of SpeedWalk.
  const FP speed = SpeedWalk + SpeedRush * RushCurve.Evaluate(sim::fp::Min(sim::fp::One, ch.Timer * RushTimeIncrease));
  // The sprint runs where the character faces, whatever the stick says.
  c.velocity->setHorizontalVelocity(FacingOf(transform) * speed);
  // Reaching 0 here fires the depletion event at once; the switch to Exhausted follows when the
  // transitions are next checked.
  ModifyStamina(f, c.entity, ch.Stamina, -(dt * RushStaminaUseMultiplier * RushStaminaCostCurve.Evaluate(ch.Stamina)));
  AutoJump(f, c);
  Move(f, c);
}

// ---- Exhausted

bool ASCharacter::CheckExhaustedStateTransitions(sim::Frame& f, CharacterFilter& c) const {
  const InputData& input = c.Input();
  // Full stamina can be met exactly because ModifyStamina clamps to One.
  if (c.character->Stamina >= sim::fp::One) return SwitchState(f, c, ECharacterState::SeekBall);
  if (c.HoldsBall(f)) return SwitchState(f, c, ECharacterState::HoldBall);
  if (input.Dash.WasPressed()) events::TrySprintWithoutStamina(f, c.entity);
  // No sprint without stamina, but a tap still tackles.
  if (!c.IsBotDriven() && input.Dash.WasReleased() && c.character->HoldDashTimer <= RushReleaseTackleTime) {
    // HoldDashTimer is reset only at the end of Update, so on the release tick it still holds the
    // length of the press. With a limit of 0.2, a press of 0.1 gets here and one of 0.3 does not.
    CalculateTackleDirection(f, c);
    return SwitchState(f, c, ECharacterState::TackleBall);
  }
  return false;
}

void ASCharacter::UpdateExhaustedState(sim::Frame& f, CharacterFilter& c) const {
  // Unlike SeekBall, this state neither bends the facing near the own goal nor calls AutoJump.
  Run(*this, f, c, GroundSpeed(c), false);
  Move(f, c);
  Character& ch = *c.character;
  if (ch.Timer >= StaminaRefillDelayExhausted && c.AtGroundLevel())
    ModifyStamina(f, c.entity, ch.Stamina,
                  f.DeltaTime() * StaminaRefillRateExhausted * StaminaRefillCurveExhausted.Evaluate(ch.Stamina));
}

// ---- HoldBall

void ASCharacter::OnEnterHoldBallState(sim::Frame& f, CharacterFilter& c, ECharacterState previous) const {
  // A dodge keeps the ball and spent the stamina on purpose.
  if (previous == ECharacterState::Dodging) return;
  // Adding One fills the bar from any level, so winning the ball also ends a shortage left by
  // sprinting.
  ModifyStamina(f, c.entity, c.character->Stamina, sim::fp::One);
  // Only a ball won from SeekBall gives the boost. It lengthens the velocity without turning it: a
  // speed of 5 with a boost of 2 becomes 7, which DribbleSpeed then scales if it exceeds
  // SpeedDribbling.
  if (previous == ECharacterState::SeekBall) {
    const FPVector2 velocity = c.velocity->horizontalVelocity();
    c.velocity->setHorizontalVelocity(velocity + sim::Normalized(velocity) * SpeedGetBallBoost);
  }
}

void ASCharacter::OnExitHoldBallState(sim::Frame&, CharacterFilter& c, ECharacterState) const {
  // The protection ends with possession, even if HoldBallBufferTime has not yet passed.
  c.character->IsDodgeBufferActive = false;
}

bool ASCharacter::CheckHoldBallStateTransitions(sim::Frame& f, CharacterFilter& c) const {
  const InputData& input = c.Input();
  if (!c.HoldsBall(f)) return SwitchState(f, c, ECharacterState::SeekBall);
  // A dodge needs a completely full bar; the equality is reliable thanks to the clamp in
  // ModifyStamina. When both are asked for on one tick, the dodge goes before the kick.
  if (input.Dash.WasPressed() && c.character->Stamina == sim::fp::One) return SwitchState(f, c, ECharacterState::Dodging);
  if (input.Kick.IsDown()) return SwitchState(f, c, ECharacterState::Kicking);
  return false;
}

void ASCharacter::UpdateHoldBallState(sim::Frame& f, CharacterFilter& c) const {
  Run(*this, f, c, DribbleSpeed(c), true);
  Move(f, c);
  Character& ch = *c.character;
  // No delay applies here as it does in SeekBall, but the refill waits until the jump timer has
  // run out.
  if (ch.JumpTimer <= sim::fp::Zero && c.AtGroundLevel())
    ModifyStamina(f, c.entity, ch.Stamina,
                  f.DeltaTime() * StaminaRefillRateHoldBall * StaminaRefillCurve.Evaluate(ch.Stamina));
  // The buffer set when the ball was won protects the carrier this long.
  if (ch.Timer >= HoldBallBufferTime) ch.IsDodgeBufferActive = false;
  // The target is chosen afresh each tick on the ground and dropped while the character is above
  // it.
  SetTarget(f, c, c.vertical->position <= sim::fp::Zero ? GetBestTarget(f, c) : sim::EntityRef::None());
}

}  // namespace ts
