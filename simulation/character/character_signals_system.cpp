// CharacterSignalsSystem: the outcome of tackles, stomps and knockbacks for
// both characters, and the goal-area flags.
#include "simulation/character/character_signals_system.h"

#include "platform/sim/fp_vector.h"
#include "simulation/character/character_contact.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/match/turfstorm_helper.h"
#include "simulation/state/facing.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;

// Facings at least this far apart (degrees) make a tackle on a tackler a clash.
constexpr FP kHeadOnAngle = FP::FromInt(135);
// The stamina a dodge leaves, set without stamina events.
constexpr FP kDodgeStamina = FP::FromRaw(49152);
// What an instigating ball keeps of its speed when it recoils.
constexpr FP kBallRecoil = FP::FromRaw(13107);
// Added to what the stomper has, not set: 0.25 becomes 0.75, and 0.75 stops at a full 1 because
// ModifyStamina clamps.
constexpr FP kStompStamina = sim::fp::Half;

// An entity without a Transform2D yields the zero vector, so HeadOn needs no null check of its
// own.
FPVector2 FacingOf(const sim::Frame& f, sim::EntityRef e) {
  const sim::Transform2D* transform = f.TryGet<sim::Transform2D>(e);
  return transform != nullptr ? ts::FacingOf(*transform) : FPVector2::Zero();
}

// Compares where the two face, not where they stand. With the tackler at 0 degrees, a victim at
// 135 clashes and one at 134 is stunned, since the bound is inclusive.
bool HeadOn(const sim::Frame& f, sim::EntityRef a, sim::EntityRef b) {
  return sim::AngleDegrees(FacingOf(f, a), FacingOf(f, b)) >= kHeadOnAngle;
}

// A height of exactly 0 counts as grounded, and so does an entity without a vertical transform.
bool Airborne(const sim::Frame& f, sim::EntityRef e) {
  const sim::Transform2DVertical* vertical = f.TryGet<sim::Transform2DVertical>(e);
  return vertical != nullptr && vertical->position > sim::fp::Zero;
}

// A ball carrier in the enemy goal area cannot dodge.
bool Dodges(const Character& c) { return c.IsDodgeBufferActive && !c.InEnemyGoalArea; }

// A goal area owns the trigger, and a character met it.
bool IsGoalAreaContact(const sim::Frame& f, const sim::TriggerInfo2D& info) {
  // A TeamLink alone does not mark an area, because a goal can carry one too. Without the two
  // exclusions, the trigger of a linked goal or character would switch the area flags.
  return f.Has<TeamLink>(info.entity) && !f.Has<Goal>(info.entity) && !f.Has<Character>(info.entity) &&
         f.Has<Character>(info.other);
}

}  // namespace

// GotTackledResponse has to run before the timer is read below, because it writes the stun that
// decides whether the ball changes hands.
void CharacterSignalsSystem::OnTacklePlayer(sim::Frame& f, sim::EntityRef tackler, sim::EntityRef tackled,
                                            FPVector2 vector) {
  signals::GotTackledResponse(f, tackler, tackled, vector);
  signals::DidTackleResponse(f, tackler, tackled, vector);
  // A dodge or a clash leaves a timer of zero at zero, so the function ends here and the victim
  // keeps the ball.
  const Character* victim = f.TryGet<Character>(tackled);
  if (victim == nullptr || victim->TackledTimer <= sim::fp::Zero) return;
  // A running stun is what lets the tackler take the ball, also on a
  // character stunned before.
  events::CharacterDidTackle(f, tackler, tackled);
  // A stunned victim without a ball still causes the owner change signal, with None as the ball.
  const sim::EntityRef ball = f.Exists(victim->Ball) ? victim->Ball : sim::EntityRef::None();
  signals::OnBallChangeOwner(f, ball, tackled, tackler);
}

void CharacterSignalsSystem::GotTackledResponse(sim::Frame& f, sim::EntityRef tackler, sim::EntityRef tackled,
                                                FPVector2 vector) {
  Character* attacker = f.TryGet<Character>(tackler);
  Character* victim = f.TryGet<Character>(tackled);
  Velocity* velocity = f.TryGet<Velocity>(tackled);
  // Checked before anything is written, so a victim without Velocity gets no stun either.
  if (attacker == nullptr || victim == nullptr || velocity == nullptr) return;
  const ASCharacter& tuning = CharacterTuning(f, tackled);

  switch (victim->CurrentState) {
    // Leaving before the timer is written keeps a second tackle from prolonging a stun: with 0.3
    // left it stays 0.3.
    case ECharacterState::Tackled:
    case ECharacterState::Exhausted:
      return;
    // DidTackleResponse repeats this HeadOn test for its own side. The two must agree, or a victim
    // could be both stunned and knocked back, or neither.
    case ECharacterState::TackleBall:
      // A clash is the tackler side's to resolve; a tackling victim keeps its slide.
      if (HeadOn(f, tackler, tackled) || Dodges(*victim)) return;
      break;
    default:
      // Comes before the turn and the new velocity, so a dodging character takes its old facing
      // and speed into the hop.
      if (Dodges(*victim)) return;
      if (sim::Transform2D* transform = f.TryGet<sim::Transform2D>(tackled)) FaceDirection(*transform, vector);
      velocity->setHorizontalVelocity(vector);
      break;
  }

  // The ball is still the victim's at this point; OnTacklePlayer hands it over after both
  // responses.
  const bool withBall = f.Exists(victim->Ball);
  if (withBall) {
    victim->TackledTimer = tuning.TackleStunTime;
    // The robber can dodge a counter-tackle from now on, as long as the buffer stays on and it is
    // outside the enemy goal area.
    attacker->IsDodgeBufferActive = true;
    events::DodgeBufferActivated(f, tackler);
    events::CharacterSteal(f, tackler);
  } else {
    victim->TackledTimer = tuning.TackleStunTime * tuning.TackleStunTimeMultiplierNoBall;
  }
  // Raised after the timer is set, so listeners already find the new stun on the victim.
  events::CharacterGotTackled(f, tackled, withBall);
  signals::CharacterGotTackled(f, tackled, withBall);
}

void CharacterSignalsSystem::DidTackleResponse(sim::Frame& f, sim::EntityRef tackler, sim::EntityRef tackled,
                                               FPVector2 vector) {
  Character* victim = f.TryGet<Character>(tackled);
  if (!f.Has<Character>(tackler) || victim == nullptr) return;
  const ASCharacter& tuning = CharacterTuning(f, tackled);

  if (victim->CurrentState == ECharacterState::TackleBall && HeadOn(f, tackler, tackled)) {
    // Scales the tackle vector, so the knockback has exactly this speed when that vector has
    // length 1.
    FP speed = tuning.SpeedKnockbacked * tuning.knockbackPlayer;
    if (Airborne(f, tackler) && Airborne(f, tackled)) speed = speed * tuning.knockbackPlayerAirMultiplier;
    // The victim flies on along the tackler's slide, the tackler back.
    signals::KnockbackPlayer(f, tackler, tackled, -vector * speed, tuning.KnockbackedTime, tuning.KnockbackedFriction,
                             false);
    signals::KnockbackPlayer(f, tackled, tackler, vector * speed, tuning.KnockbackedTime, tuning.KnockbackedFriction,
                             false);
    // A clash excludes a dodge: a tackling victim met head-on with its buffer on is knocked back
    // and its stamina stays as it was.
    return;
  }
  if (Dodges(*victim)) {
    tuning.TryJump(f, tackled);
    // Assigned after TryJump, so it replaces whatever the jump left: 0 and 1 both end as 0.75.
    victim->Stamina = kDodgeStamina;
    events::CharacterDodge(f, tackled);
  }
}

void CharacterSignalsSystem::OnGoombaStompPlayer(sim::Frame& f, sim::EntityRef jumping, sim::EntityRef stomped) {
  signals::GotStompedResponse(f, stomped, jumping);
  signals::DidStompResponse(f, jumping);
}

void CharacterSignalsSystem::GotStompedResponse(sim::Frame& f, sim::EntityRef stomped, sim::EntityRef) {
  // The loss is the on-fire meter's; the stomped character moves on unchanged.
  events::CharacterStomped(f, stomped);
}

void CharacterSignalsSystem::DidStompResponse(sim::Frame& f, sim::EntityRef jumping) {
  Character* character = f.TryGet<Character>(jumping);
  Velocity* velocity = f.TryGet<Velocity>(jumping);
  if (character == nullptr || velocity == nullptr) return;
  const ASCharacter& tuning = CharacterTuning(f, jumping);
  // Replaces the vertical part alone, so the run carries on through the bounce. The gravity set
  // below comes from JumpInitialVelocity, so a larger JumpStompVelocity gives a higher bounce, not
  // a faster fall.
  velocity->setVerticalVelocity(tuning.JumpStompVelocity);
  character->JumpTimer = sim::fp::Zero;
  // The same fall as a jump's; a zero JumpHeight divides to 0.
  character->Gravity = -(tuning.JumpInitialVelocity * tuning.JumpInitialVelocity / (tuning.JumpHeight * 2));
  // Unlike the dodge's plain assignment, this can raise the refill event when it reaches full.
  ASCharacter::ModifyStamina(f, jumping, character->Stamina, kStompStamina);
  events::CharacterJumped(f, jumping);
  events::CharacterStomp(f, jumping);
}

void CharacterSignalsSystem::KnockbackPlayer(sim::Frame& f, sim::EntityRef instigator, sim::EntityRef target,
                                             FPVector2 knockback, FP duration, FP friction,
                                             bool applyOppositeForceToInstigator) {
  // Also skips the recoil: with the target gone, the instigator stays as it is whatever the flag
  // says.
  if (!f.Exists(target)) return;
  if (Character* character = f.TryGet<Character>(target)) {
    character->KnockbackFriction = friction;
    character->KnockbackTimer = duration;
  }
  // Replaces the old velocity instead of adding to it. Character and Velocity are looked up
  // separately, so a ball as the target moves without needing knockback timers.
  if (Velocity* velocity = f.TryGet<Velocity>(target)) velocity->setHorizontalVelocity(knockback);
  if (!applyOppositeForceToInstigator) return;

  Velocity* recoil = f.TryGet<Velocity>(instigator);
  if (f.Has<Ball>(instigator)) {
    // A ball slows down but keeps its own direction; the knockback vector plays no part. (5, 10)
    // becomes about (1, 2).
    if (recoil != nullptr) recoil->setHorizontalVelocity(recoil->horizontalVelocity() * kBallRecoil);
  } else if (Character* character = f.TryGet<Character>(instigator)) {
    // The instigator gets the target's friction and duration, with the exact opposite velocity.
    character->KnockbackFriction = friction;
    character->KnockbackTimer = duration;
    if (recoil != nullptr) recoil->setHorizontalVelocity(-knockback);
  }
}

void CharacterSignalsSystem::OnTriggerEnter2D(sim::Frame& f, sim::TriggerInfo2D info) {
  if (IsGoalAreaContact(f, info)) OnCharacterEnteredGoalArea(f, info.other, info.entity);
}

void CharacterSignalsSystem::OnTriggerExit2D(sim::Frame& f, sim::TriggerInfo2D info) {
  if (IsGoalAreaContact(f, info)) OnCharacterLeftGoalArea(f, info.other, info.entity);
}

void CharacterSignalsSystem::OnCharacterEnteredGoalArea(sim::Frame& f, sim::EntityRef character, sim::EntityRef area) {
  Character* c = f.TryGet<Character>(character);
  if (c == nullptr) return;
  const bool own = TurfstormHelper::AreInSameTeam(f, character, area);
  // Both flags are written on each enter, so one at most is set, and with overlapping areas the
  // latest enter decides.
  c->InGoalArea = own;
  c->InEnemyGoalArea = !own;
  if (own) events::OnEnterGoalArea(f, character);
}

void CharacterSignalsSystem::OnCharacterLeftGoalArea(sim::Frame& f, sim::EntityRef character, sim::EntityRef area) {
  Character* c = f.TryGet<Character>(character);
  if (c == nullptr) return;
  c->InGoalArea = false;
  c->InEnemyGoalArea = false;
  // Goes by the team of the area being left, not by the flags, which are already cleared.
  if (TurfstormHelper::AreInSameTeam(f, character, area)) events::OnExitGoalArea(f, character);
}

}  // namespace ts
