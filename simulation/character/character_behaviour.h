// CharacterBehaviour: the shape of every character's state machine, as an
// abstract asset. Eleven states (ECharacterState), each with a transition
// check, a per-tick update, an entry and an exit action, and one check that
// runs before the state's own in every state. Here every check answers false
// and every action does nothing; ASCharacter fills them in.
//
// The asset is content and never changes during a match, so every operation
// is const: what a character is lives in its components, reached through the
// CharacterFilter.
#pragma once

#include "platform/sim/asset.h"
#include "platform/sim/frame.h"
#include "simulation/character/character_filter.h"
#include "simulation/state/enums.h"

namespace ts {

inline constexpr int32_t kCharacterStateCount = 11;

constexpr bool IsCharacterState(ECharacterState s) {
  return static_cast<int32_t>(s) >= 0 && static_cast<int32_t>(s) < kCharacterStateCount;
}

class CharacterBehaviour : public sim::Asset {
 public:
  // One tick of the machine: the checks, then the update of the state the
  // character is in afterwards.
  virtual void Update(sim::Frame& f, CharacterFilter& c) const;
  // The any-state check; when it switched nothing, the current state's own.
  // An out-of-range state answers false.
  virtual bool CheckStateTransitions(sim::Frame& f, CharacterFilter& c) const;
  virtual bool CheckAnyStateTransitions(sim::Frame&, CharacterFilter&) const { return false; }
  // The current state's update; nothing for an out-of-range state.
  void UpdateState(sim::Frame& f, CharacterFilter& c) const;

  // The one way to change a character's state: the old state's exit, the new
  // one's entry (both still seeing the old CurrentState), the state-changed
  // event and then the signal, and finally the new state with Timer 0. False,
  // doing nothing at all, when the character is already in `newState` or
  // `newState` is out of range; an out-of-range current state has no exit.
  bool SwitchState(sim::Frame& f, CharacterFilter& c, ECharacterState newState) const;

  virtual bool CheckIdleStateTransitions(sim::Frame&, CharacterFilter&) const { return false; }
  virtual bool CheckSeekBallStateTransitions(sim::Frame&, CharacterFilter&) const { return false; }
  virtual bool CheckTackleStateTransitions(sim::Frame&, CharacterFilter&) const { return false; }
  virtual bool CheckHoldBallStateTransitions(sim::Frame&, CharacterFilter&) const { return false; }
  virtual bool CheckTackledStateTransitions(sim::Frame&, CharacterFilter&) const { return false; }
  virtual bool CheckKickingStateTransitions(sim::Frame&, CharacterFilter&) const { return false; }
  virtual bool CheckSprintingStateTransitions(sim::Frame&, CharacterFilter&) const { return false; }
  virtual bool CheckDodgingStateTransitions(sim::Frame&, CharacterFilter&) const { return false; }
  virtual bool CheckKnockbackedStateTransitions(sim::Frame&, CharacterFilter&) const { return false; }
  virtual bool CheckExhaustedStateTransitions(sim::Frame&, CharacterFilter&) const { return false; }
  virtual bool CheckDeadStateTransitions(sim::Frame&, CharacterFilter&) const { return false; }

  virtual void UpdateIdleState(sim::Frame&, CharacterFilter&) const {}
  virtual void UpdateSeekBallState(sim::Frame&, CharacterFilter&) const {}
  virtual void UpdateTackleState(sim::Frame&, CharacterFilter&) const {}
  virtual void UpdateHoldBallState(sim::Frame&, CharacterFilter&) const {}
  virtual void UpdateTackledState(sim::Frame&, CharacterFilter&) const {}
  virtual void UpdateKickingState(sim::Frame&, CharacterFilter&) const {}
  virtual void UpdateDodgingState(sim::Frame&, CharacterFilter&) const {}
  virtual void UpdateSprintingState(sim::Frame&, CharacterFilter&) const {}
  virtual void UpdateKnockbackedState(sim::Frame&, CharacterFilter&) const {}
  virtual void UpdateExhaustedState(sim::Frame&, CharacterFilter&) const {}
  virtual void UpdateDeadState(sim::Frame&, CharacterFilter&) const {}

  virtual void OnEnterIdleState(sim::Frame&, CharacterFilter&, ECharacterState /*previous*/) const {}
  virtual void OnEnterSeekBallState(sim::Frame&, CharacterFilter&, ECharacterState) const {}
  virtual void OnEnterTackleState(sim::Frame&, CharacterFilter&, ECharacterState) const {}
  virtual void OnEnterHoldBallState(sim::Frame&, CharacterFilter&, ECharacterState) const {}
  virtual void OnEnterTackledState(sim::Frame&, CharacterFilter&, ECharacterState) const {}
  virtual void OnEnterKickingState(sim::Frame&, CharacterFilter&, ECharacterState) const {}
  virtual void OnEnterDodgingState(sim::Frame&, CharacterFilter&, ECharacterState) const {}
  virtual void OnEnterSprintingState(sim::Frame&, CharacterFilter&, ECharacterState) const {}
  virtual void OnEnterKnockbackedState(sim::Frame&, CharacterFilter&, ECharacterState) const {}
  virtual void OnEnterExhaustedState(sim::Frame&, CharacterFilter&, ECharacterState) const {}
  virtual void OnEnterDeadState(sim::Frame&, CharacterFilter&, ECharacterState) const {}

  virtual void OnExitIdleState(sim::Frame&, CharacterFilter&, ECharacterState /*next*/) const {}
  virtual void OnExitSeekBallState(sim::Frame&, CharacterFilter&, ECharacterState) const {}
  virtual void OnExitTackleState(sim::Frame&, CharacterFilter&, ECharacterState) const {}
  virtual void OnExitHoldBallState(sim::Frame&, CharacterFilter&, ECharacterState) const {}
  virtual void OnExitTackledState(sim::Frame&, CharacterFilter&, ECharacterState) const {}
  virtual void OnExitKickingState(sim::Frame&, CharacterFilter&, ECharacterState) const {}
  virtual void OnExitDodgingState(sim::Frame&, CharacterFilter&, ECharacterState) const {}
  virtual void OnExitSprintingState(sim::Frame&, CharacterFilter&, ECharacterState) const {}
  virtual void OnExitKnockbackedState(sim::Frame&, CharacterFilter&, ECharacterState) const {}
  virtual void OnExitExhaustedState(sim::Frame&, CharacterFilter&, ECharacterState) const {}
  virtual void OnExitDeadState(sim::Frame&, CharacterFilter&, ECharacterState) const {}

 private:
  bool CheckState(sim::Frame& f, CharacterFilter& c, ECharacterState s) const;
  void EnterState(sim::Frame& f, CharacterFilter& c, ECharacterState s, ECharacterState previous) const;
  void ExitState(sim::Frame& f, CharacterFilter& c, ECharacterState s, ECharacterState next) const;
};

}  // namespace ts
