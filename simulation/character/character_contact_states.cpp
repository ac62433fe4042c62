// ASCharacter: the states a contact leaves a character in (Tackled,
// Knockbacked), the dodge, the health feature's Dead, and the automatic jump
// for a loose ball.
#include "platform/sim/fp_vector.h"
#include "simulation/character/character_asset.h"
#include "simulation/character/character_contact.h"
#include "simulation/events/events.h"
#include "simulation/state/facing.h"
#include "simulation/events/signals.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts {

using sim::FP;
using sim::FPVector2;

// ---- Tackled

void ASCharacter::OnEnterTackledState(sim::Frame& f, CharacterFilter& c, ECharacterState) const {
  // The target is dropped on entry, so it doesn't outlast the hit that stunned the character.
  SetTarget(f, c, sim::EntityRef::None());
}

void ASCharacter::UpdateTackledState(sim::Frame& f, CharacterFilter& c) const {
  // Counted down here and not in a shared step, so the stun doesn't run while the character is in
  // another state.
  c.character->TackledTimer -= f.DeltaTime();
  // Moves before the friction, so this tick's slide uses the velocity the character came in with.
  Move(f, c);
  ApplyFriction(*c.velocity, TackledFriction);
}

bool ASCharacter::CheckTackledStateTransitions(sim::Frame& f, CharacterFilter& c) const {
  // The timer is tested first, so SwitchState isn't tried during the stun. Checks run before
  // updates, so a timer that reaches 0 in one tick ends the state in the next.
  return c.character->TackledTimer <= sim::fp::Zero && SwitchState(f, c, ECharacterState::SeekBall);
}

// ---- Knockbacked

void ASCharacter::UpdateKnockbackedState(sim::Frame& f, CharacterFilter& c) const {
  c.character->KnockbackTimer -= f.DeltaTime();
  Move(f, c);
  // This friction comes from the character, not the asset, so each hit can set its own.
  ApplyFriction(*c.velocity, c.character->KnockbackFriction);
}

bool ASCharacter::CheckKnockbackedStateTransitions(sim::Frame& f, CharacterFilter& c) const {
  return c.character->KnockbackTimer <= sim::fp::Zero && SwitchState(f, c, ECharacterState::SeekBall);
}

// ---- Dodging

void ASCharacter::OnEnterDodgingState(sim::Frame& f, CharacterFilter& c, ECharacterState previous) const {
  // Dodging out of the dribble costs one stamina; a dodge from another state costs nothing.
  if (previous == ECharacterState::HoldBall) ModifyStamina(f, c.entity, c.character->Stamina, -sim::fp::One);
  c.character->IsDodgeBufferActive = true;
  events::DodgeBufferActivated(f, c.entity);
}

void ASCharacter::UpdateDodgingState(sim::Frame& f, CharacterFilter& c) const {
  Character& ch = *c.character;
  const FP t = ch.Timer / DodgeTime;  // 0 when DodgeTime is 0
  // The height is read every tick, so a dodge that leaves the ground changes curve midway.
  const sim::FPCurve& curve = c.vertical->position > sim::fp::Zero ? DodgeSpeedCurveAir : DodgeSpeedCurve;
  FPVector2 velocity = FacingOf(*c.transform) * curve.Evaluate(t) * SpeedDodging;
  // Turned before the move input is added: the input bends the path but not the facing, from which
  // the next tick builds its velocity again.
  FaceDirection(*c.transform, velocity);
  if (c.HasMoveInput()) velocity += c.Input().MoveDirection;
  c.velocity->setHorizontalVelocity(velocity);
  Move(f, c);
  // Exactly DodgeBufferTime still counts as buffered.
  ch.IsDodgeBufferActive = ch.Timer <= DodgeBufferTime;
  if (c.vertical->position != sim::fp::Zero || !ch.IsDodgeBufferActive) return;

  // Hop over the first grounded character just ahead.
  const FPVector2 position = c.transform->position;
  const FPVector2 heading = c.velocity->horizontalVelocity();
  for (auto [e, other, transform, vertical, link] :
       f.Filter<Character, sim::Transform2D, sim::Transform2DVertical, TeamLink>()) {
    (void)other;
    (void)link;
    if (e == c.entity || vertical->position != sim::fp::Zero) continue;
    // Measured after Move, so from where this tick's step ended.
    const FPVector2 offset = transform->position - position;
    // A positive dot product means the half plane ahead; exactly sideways or on the same spot
    // gives 0 and no hop. An offset of (0.6, 0) with heading +x passes: 0.36 is below 1. Team
    // plays no part.
    if (sim::Dot(offset, heading) > sim::fp::Zero && sim::SqrLength(offset) < sim::fp::One) {
      TryJump(f, c.entity);
      // Stops at the first match in filter order, which need not be the nearest.
      return;
    }
  }
}

bool ASCharacter::CheckDodgingStateTransitions(sim::Frame& f, CharacterFilter& c) const {
  const FP timer = c.character->Timer;
  // The end is tested before the kick, so a kick held at exactly DodgeTime gives HoldBall, not
  // Kicking.
  if (timer >= DodgeTime) return SwitchState(f, c, ECharacterState::HoldBall);
  if (c.Input().Kick.IsDown() && timer >= DodgeTime - KickBufferTimeDodge)
    return SwitchState(f, c, ECharacterState::Kicking);
  return false;
}

void ASCharacter::OnExitDodgingState(sim::Frame&, CharacterFilter& c, ECharacterState) const {
  // Cleared on every way out, since a switch in mid-buffer stops UpdateDodgingState from
  // recomputing the flag.
  c.character->IsDodgeBufferActive = false;
}

// ---- Dead

void ASCharacter::OnEnterDeadState(sim::Frame& f, CharacterFilter& c, ECharacterState) const {
  // Copied first, so the signal gets the same ball even if a handler changes the character's
  // field.
  const sim::EntityRef ball = c.character->Ball;
  if (f.Exists(ball)) signals::OnBallChangeOwner(f, ball, c.entity, sim::EntityRef::None());
}

void ASCharacter::UpdateDeadState(sim::Frame& f, CharacterFilter& c) const {
  if (c.character->Timer <= respawnTime) return;
  // A tackle or knockback that hit the dead character ends with its death.
  c.character->TackledTimer = sim::fp::Zero;
  c.character->KnockbackTimer = sim::fp::Zero;
  // The stun timers are cleared before this, or the next any-state check could pick them up. The
  // spawn points run in threes per team: slot 1 is point 1 for team 0 and point 4 for team 1.
  SwitchState(f, c, ECharacterState::SeekBall);
  // Without a TeamLink the character has no spawn point to go back to.
  if (const TeamLink* link = f.TryGet<TeamLink>(c.entity))
    signals::RespawnEntity(f, c.entity, link->index + 3 * link->team);
}

// ---- The automatic jump

void ASCharacter::AutoJump(sim::Frame& f, CharacterFilter& c) const {
  if (c.vertical->position > sim::fp::Zero) return;
  const sim::EntityRef ballEntity = MatchBall(f);
  const Ball* ball = f.TryGet<Ball>(ballEntity);
  const sim::Transform2D* at = f.TryGet<sim::Transform2D>(ballEntity);
  const sim::Transform2DVertical* span = f.TryGet<sim::Transform2DVertical>(ballEntity);
  const Velocity* motion = f.TryGet<Velocity>(ballEntity);
  if (ball == nullptr || at == nullptr || span == nullptr || motion == nullptr) return;
  if (ball->CurrentState != EBallState::Idle) return;
  // A velocity against a height, as the tuning was made with.
  if (motion->verticalVelocity() > JumpHeight * 2) return;
  // The ball's span, from its bottom to its top, must touch the height band; with a maximum of 4,
  // a bottom at exactly 4 still passes.
  if (span->position + span->height < AutoJumpBallHeightMin || span->position > AutoJumpBallHeightMax) return;
  const FPVector2 toBall = at->position - c.transform->position;
  // Distance to the ball's edge, not its centre: 1.5 away with radius 0.5 counts as 1.
  if (sim::Length(toBall) - ColliderRadius(f, ballEntity) > RadiusBallAutoJumpDetection) return;
  // In the own goal area a ball the team played last is left to land.
  const sim::EntityRef last = ball->lastPlayerHeld;
  if (c.character->InGoalArea && (last == c.entity || TurfstormHelper::AreInSameTeam(f, last, c.entity))) return;
  const FPVector2 ballVelocity = motion->horizontalVelocity();
  // Gives up on a ball that moves away faster than the character runs. A resting ball has speed 0,
  // which no character's speed is below, so it never stops the jump here.
  if (sim::Dot(sim::Normalized(ballVelocity), sim::Normalized(toBall)) >= sim::fp::Zero &&
      sim::Length(c.velocity->horizontalVelocity()) < sim::Length(ballVelocity))
    return;
  TryJump(f, c.entity);
}

}  // namespace ts
