/*
 * Runs the state machine of a character: it first looks for a transition, then updates whichever
 * state is current. Four switches translate a state into its check, update, enter and exit hooks,
 * which a derived behaviour such as ASCharacter overrides. SwitchState changes the state, and it
 * calls the exit and enter hooks and announces the change before the character's own record of its
 * state is altered. A new state needs a case in each of the four switches.
 */
#include "simulation/character/character_behaviour.h"

#include "simulation/events/events.h"
#include "simulation/events/signals.h"

namespace ts {

// The result of the check is not needed, because UpdateState reads CurrentState afresh: a
// character that goes from SeekBall to HoldBall in the check already gets the HoldBall update in
// the same call.
void CharacterBehaviour::Update(sim::Frame& f, CharacterFilter& c) const {
  CheckStateTransitions(f, c);
  UpdateState(f, c);
}

// Conditions that hold in any state come first, and when they report a transition the state's own
// are skipped. The state is read after that check.
bool CharacterBehaviour::CheckStateTransitions(sim::Frame& f, CharacterFilter& c) const {
  if (CheckAnyStateTransitions(f, c)) return true;
  return CheckState(f, c, c.character->CurrentState);
}

// Takes the state as an argument instead of reading the character, so the conditions asked are
// those of the state passed in.
bool CharacterBehaviour::CheckState(sim::Frame& f, CharacterFilter& c, ECharacterState s) const {
  switch (s) {
    case ECharacterState::Idle: return CheckIdleStateTransitions(f, c);
    case ECharacterState::SeekBall: return CheckSeekBallStateTransitions(f, c);
    case ECharacterState::TackleBall: return CheckTackleStateTransitions(f, c);
    case ECharacterState::HoldBall: return CheckHoldBallStateTransitions(f, c);
    case ECharacterState::Tackled: return CheckTackledStateTransitions(f, c);
    case ECharacterState::Kicking: return CheckKickingStateTransitions(f, c);
    case ECharacterState::Dodging: return CheckDodgingStateTransitions(f, c);
    case ECharacterState::Sprinting: return CheckSprintingStateTransitions(f, c);
    case ECharacterState::Knockbacked: return CheckKnockbackedStateTransitions(f, c);
    case ECharacterState::Exhausted: return CheckExhaustedStateTransitions(f, c);
    case ECharacterState::Dead: return CheckDeadStateTransitions(f, c);
  }
  // Reached only with a value that is none of the enumerators, which counts as no transition.
  return false;
}

void CharacterBehaviour::UpdateState(sim::Frame& f, CharacterFilter& c) const {
  switch (c.character->CurrentState) {
    case ECharacterState::Idle: return UpdateIdleState(f, c);
    case ECharacterState::SeekBall: return UpdateSeekBallState(f, c);
    case ECharacterState::TackleBall: return UpdateTackleState(f, c);
    case ECharacterState::HoldBall: return UpdateHoldBallState(f, c);
    case ECharacterState::Tackled: return UpdateTackledState(f, c);
    case ECharacterState::Kicking: return UpdateKickingState(f, c);
    case ECharacterState::Dodging: return UpdateDodgingState(f, c);
    case ECharacterState::Sprinting: return UpdateSprintingState(f, c);
    case ECharacterState::Knockbacked: return UpdateKnockbackedState(f, c);
    case ECharacterState::Exhausted: return UpdateExhaustedState(f, c);
    case ECharacterState::Dead: return UpdateDeadState(f, c);
  }
}

// While an enter hook runs, CurrentState still holds the state being left, so a hook must go by
// its arguments.
void CharacterBehaviour::EnterState(sim::Frame& f, CharacterFilter& c, ECharacterState s,
                                    ECharacterState previous) const {
  switch (s) {
    case ECharacterState::Idle: return OnEnterIdleState(f, c, previous);
    case ECharacterState::SeekBall: return OnEnterSeekBallState(f, c, previous);
    case ECharacterState::TackleBall: return OnEnterTackleState(f, c, previous);
    case ECharacterState::HoldBall: return OnEnterHoldBallState(f, c, previous);
    case ECharacterState::Tackled: return OnEnterTackledState(f, c, previous);
    case ECharacterState::Kicking: return OnEnterKickingState(f, c, previous);
    case ECharacterState::Dodging: return OnEnterDodgingState(f, c, previous);
    case ECharacterState::Sprinting: return OnEnterSprintingState(f, c, previous);
    case ECharacterState::Knockbacked: return OnEnterKnockbackedState(f, c, previous);
    case ECharacterState::Exhausted: return OnEnterExhaustedState(f, c, previous);
    case ECharacterState::Dead: return OnEnterDeadState(f, c, previous);
  }
}

void CharacterBehaviour::ExitState(sim::Frame& f, CharacterFilter& c, ECharacterState s,
                                   ECharacterState next) const {
  switch (s) {
    case ECharacterState::Idle: return OnExitIdleState(f, c, next);
    case ECharacterState::SeekBall: return OnExitSeekBallState(f, c, next);
    case ECharacterState::TackleBall: return OnExitTackleState(f, c, next);
    case ECharacterState::HoldBall: return OnExitHoldBallState(f, c, next);
    case ECharacterState::Tackled: return OnExitTackledState(f, c, next);
    case ECharacterState::Kicking: return OnExitKickingState(f, c, next);
    case ECharacterState::Dodging: return OnExitDodgingState(f, c, next);
    case ECharacterState::Sprinting: return OnExitSprintingState(f, c, next);
    case ECharacterState::Knockbacked: return OnExitKnockbackedState(f, c, next);
    case ECharacterState::Exhausted: return OnExitExhaustedState(f, c, next);
    case ECharacterState::Dead: return OnExitDeadState(f, c, next);
  }
}

// Returns false, with no hook called and the timer untouched, when the character is already in the
// state or the value is not a valid one. From SeekBall to HoldBall the order is: exit SeekBall
// with HoldBall as next, enter HoldBall with SeekBall as previous, event, signal, then the new
// state.
bool CharacterBehaviour::SwitchState(sim::Frame& f, CharacterFilter& c, ECharacterState newState) const {
  const ECharacterState oldState = c.character->CurrentState;
  if (newState == oldState || !IsCharacterState(newState)) return false;
  ExitState(f, c, oldState, newState);
  EnterState(f, c, newState, oldState);
  events::OnCharacterStateChanged(f, c.entity, oldState, newState);
  signals::OnCharacterStateChanged(f, c.entity, oldState, newState);
  // Stored after the hooks and announcements, so it also replaces any state they may have set on
  // this character.
  c.character->CurrentState = newState;
  // Comes last, so time in a state counts from zero and a value that an enter hook writes to Timer
  // does not survive. Enter and exit hooks still see the time spent in the old state.
  c.character->Timer = sim::fp::Zero;
  return true;
}

}  // namespace ts
