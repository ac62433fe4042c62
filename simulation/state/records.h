// Value records held inside components, events and signals. Plain data: no
// padding (filler fields are named `unused`), zero when fresh.
#pragma once

#include <cstdint>

#include "platform/sim/asset_ref.h"
#include "platform/sim/button.h"
#include "platform/sim/entity.h"
#include "platform/sim/fixed_array.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/frame_heap.h"
#include "platform/sim/short_text.h"
#include "simulation/state/bool32.h"
#include "simulation/state/enums.h"
#include "simulation/state/field_list.h"

namespace ts {

// A character's decoded input for the tick, written alike for humans and bots.
struct InputData {
  static constexpr const char* kTypeName = "InputData";
  sim::Button Dash = {};
  sim::Button Kick = {};
  // Input has no such button, so Input::ToInputData leaves this at its fresh value.
  sim::Button Tackle = {};  // a bot's tackle request; always up for humans
  int32_t unused = {};
  // A decoded kick direction is a unit vector, so zero can't be mistaken for a real one.
  sim::FPVector2 KickDirection = {};  // zero: none
  // The stick's deflection is the vector's length: strength 255 decodes to a length of about 1,
  // 127 to about 0.498, and 0 to the zero vector whatever the direction byte holds.
  sim::FPVector2 MoveDirection = {};  // length at most 1

  // P is a second type that must have members of the same names; each call hands f a name with
  // both member pointers. A new field has to be added here as well, or f never sees it. Filler is
  // left out because it carries no data.
  template <class P, class F>
  static void Fields(F&& f) {
    f("Dash", &InputData::Dash, &P::Dash);
    f("Kick", &InputData::Kick, &P::Kick);
    f("Tackle", &InputData::Tackle, &P::Tackle);
    f("KickDirection", &InputData::KickDirection, &P::KickDirection);
    f("MoveDirection", &InputData::MoveDirection, &P::MoveDirection);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// Team names are short texts of at most 16 bytes, cut to whole characters.
using TeamName = sim::ShortText<16>;

// The array index is the slot, and entityCount says how many slots are taken, not which ones. Code
// that fills or frees a slot has to change both together.
struct TeamData {
  static constexpr const char* kTypeName = "TeamData";
  int32_t entityCount = {};  // occupied slots, 0 to 3
  sim::FixedArray<sim::EntityRef, 3> entities = {};  // by slot; free slots hold None
  TeamName teamName = {};
  // Takes the place of hidden padding after the text, so it has to be resized if a field above
  // changes size.
  uint16_t unused = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("entityCount", &TeamData::entityCount, &P::entityCount);
    f("entities", &TeamData::entities, &P::entities);
    f("teamName", &TeamData::teamName, &P::teamName);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// One tutorial step together with the progress made in it. The step and substep events carry this
// record, so a listener can read the goal and the progress from the event itself.
struct TrainingStep {
  static constexpr const char* kTypeName = "TrainingStep";
  ETrainingGoals trainingGoal = {};
  // Progress within the step, read against nbSubsteps; the tutorial tests print the pair as
  // current/total.
  int32_t currentSubStep = {};
  int32_t nbSubsteps = {};
  // The four flags are false in a fresh record, so a step has to ask for each control to be
  // hidden.
  Bool32 hideEmoteJoystick = {};
  Bool32 hideKickJoystick = {};
  Bool32 hideMoveJoystick = {};
  Bool32 hideTackleButton = {};
  int32_t unused = {};
  sim::AssetRef dialogueDataStep = {};
  sim::AssetRef positionData = {};
  sim::AssetRef waypointData = {};
  // Zero when not set, which means no delay.
  sim::FP substepDelayAction = {};
  sim::FPVector2 charInitPos = {};
  // The limit counts bytes, not characters, so a text with multi-byte characters holds fewer than
  // 70 of them.
  sim::ShortText<70> trainingGoalText = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("trainingGoal", &TrainingStep::trainingGoal, &P::trainingGoal);
    f("currentSubStep", &TrainingStep::currentSubStep, &P::currentSubStep);
    f("nbSubsteps", &TrainingStep::nbSubsteps, &P::nbSubsteps);
    f("hideEmoteJoystick", &TrainingStep::hideEmoteJoystick, &P::hideEmoteJoystick);
    f("hideKickJoystick", &TrainingStep::hideKickJoystick, &P::hideKickJoystick);
    f("hideMoveJoystick", &TrainingStep::hideMoveJoystick, &P::hideMoveJoystick);
    f("hideTackleButton", &TrainingStep::hideTackleButton, &P::hideTackleButton);
    f("dialogueDataStep", &TrainingStep::dialogueDataStep, &P::dialogueDataStep);
    f("positionData", &TrainingStep::positionData, &P::positionData);
    f("waypointData", &TrainingStep::waypointData, &P::waypointData);
    f("substepDelayAction", &TrainingStep::substepDelayAction, &P::substepDelayAction);
    f("charInitPos", &TrainingStep::charInitPos, &P::charInitPos);
    f("trainingGoalText", &TrainingStep::trainingGoalText, &P::trainingGoalText);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// The hook's hold on what it caught.
struct TargetMovement {
  static constexpr const char* kTypeName = "TargetMovement";
  Bool32 TargetIsPulled = {};
  sim::EntityRef TargetEntity = {};
  int32_t unused = {};
  sim::FP MovementDuration = {};
  sim::FP Timer = {};

  // Lists the fields in the order they are declared, skipping the filler.
  template <class P, class F>
  static void Fields(F&& f) {
    f("TargetIsPulled", &TargetMovement::TargetIsPulled, &P::TargetIsPulled);
    f("TargetEntity", &TargetMovement::TargetEntity, &P::TargetEntity);
    f("MovementDuration", &TargetMovement::MovementDuration, &P::MovementDuration);
    f("Timer", &TargetMovement::Timer, &P::Timer);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// The changing part of an ability, held by value inside Ability. The cooldown and the duration are
// separate timers, so one can be read or changed without touching the other.
struct AbilityData {
  static constexpr const char* kTypeName = "AbilityData";
  Bool32 isActive = {};
  sim::EntityRef instigator = {};
  sim::EntityRef target = {};
  int32_t unused = {};
  sim::FP cooldownTimer = {};
  sim::FP durationTimer = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("isActive", &AbilityData::isActive, &P::isActive);
    f("instigator", &AbilityData::instigator, &P::instigator);
    f("target", &AbilityData::target, &P::target);
    f("cooldownTimer", &AbilityData::cooldownTimer, &P::cooldownTimer);
    f("durationTimer", &AbilityData::durationTimer, &P::durationTimer);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// Pairs a reference to the behaviour asset with the state of this one use of it. What changes
// during play belongs in data, since the asset is only referred to from here.
struct Ability {
  static constexpr const char* kTypeName = "Ability";
  int32_t slot = {};
  int32_t unused = {};
  sim::AssetRef behaviour = {};  // AbilityBehaviour
  AbilityData data = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("slot", &Ability::slot, &P::slot);
    f("behaviour", &Ability::behaviour, &P::behaviour);
    // Handed over as one field: a visitor that wants the timers has to go into AbilityData's own
    // fields.
    f("data", &Ability::data, &P::data);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// The same active flag and timer pair as AbilityData, but without an instigator or target.
struct MatchEventData {
  static constexpr const char* kTypeName = "MatchEventData";
  Bool32 isActive = {};
  // Four bytes of flag and four of filler make 8, where the 64-bit fixed-point timers can start
  // without a gap.
  int32_t unused = {};
  sim::FP cooldownTimer = {};
  sim::FP durationTimer = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("isActive", &MatchEventData::isActive, &P::isActive);
    f("cooldownTimer", &MatchEventData::cooldownTimer, &P::cooldownTimer);
    f("durationTimer", &MatchEventData::durationTimer, &P::durationTimer);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// Built like Ability, with the asset reference apart from the running state, but without a slot
// number.
struct MatchEvent {
  static constexpr const char* kTypeName = "MatchEvent";
  sim::AssetRef behaviour = {};  // the match-event behaviour asset
  MatchEventData data = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("behaviour", &MatchEvent::behaviour, &P::behaviour);
    f("data", &MatchEvent::data, &P::data);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// One contribution to a modifier.
struct ModifierSource {
  static constexpr const char* kTypeName = "ModifierSource";
  // Decides which of the two totals in Modifier::values this source's value counts towards.
  EModifierStackBehaviour stackBehaviour = {};
  int32_t unused = {};
  // A fresh record's 0 is not the mark for permanent; a source meant to last needs a negative
  // duration.
  sim::FP duration = {};  // seconds still to run; negative never expires
  // The neutral value depends on stackBehaviour: 1 for a multiplicative source, 0 for an additive
  // one. Leaving the fresh 0 in a multiplicative source turns the whole product into 0.
  sim::FP value = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("stackBehaviour", &ModifierSource::stackBehaviour, &P::stackBehaviour);
    f("duration", &ModifierSource::duration, &P::duration);
    f("value", &ModifierSource::value, &P::value);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// The state of one EModifier on one entity.
struct Modifier {
  static constexpr const char* kTypeName = "Modifier";
  // Keyed by source, so one EModifierSource holds at most one entry and can't count twice under
  // the same key.
  sim::FrameDictionaryRef<EModifierSource, ModifierSource> sourcesRef = {};
  int32_t unused = {};
  // Sources of times 2, times 3 and plus 5 give a product of 6 and a sum of 5. A fresh record
  // holds 0 in both places, and 0 is not neutral for a product, so the totals have to be worked
  // out before they are applied.
  sim::FixedArray<sim::FP, 2> values = {};  // product of multiplicative sources, sum of additive ones

  template <class P, class F>
  static void Fields(F&& f) {
    f("sourcesRef", &Modifier::sourcesRef, &P::sourcesRef);
    f("values", &Modifier::values, &P::values);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

}  // namespace ts
