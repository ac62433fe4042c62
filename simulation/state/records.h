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
  sim::Button Tackle = {};  // a bot's tackle request; always up for humans
  int32_t unused = {};
  sim::FPVector2 KickDirection = {};  // zero: none
  sim::FPVector2 MoveDirection = {};  // length at most 1

  template <class F>
  void ForEachField(F&& f) const {
    f("Dash", Dash);
    f("Kick", Kick);
    f("Tackle", Tackle);
    f("KickDirection", KickDirection);
    f("MoveDirection", MoveDirection);
  }
};

// Team names are short texts of at most 16 bytes, cut to whole characters.
using TeamName = sim::ShortText<16>;

struct TeamData {
  static constexpr const char* kTypeName = "TeamData";
  int32_t entityCount = {};  // occupied slots, 0 to 3
  sim::FixedArray<sim::EntityRef, 3> entities = {};  // by slot; free slots hold None
  TeamName teamName = {};
  uint16_t unused = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("entityCount", entityCount);
    f("entities", entities);
    f("teamName", teamName);
  }
};

struct TrainingStep {
  static constexpr const char* kTypeName = "TrainingStep";
  ETrainingGoals trainingGoal = {};
  int32_t currentSubStep = {};
  int32_t nbSubsteps = {};
  Bool32 hideEmoteJoystick = {};
  Bool32 hideKickJoystick = {};
  Bool32 hideMoveJoystick = {};
  Bool32 hideTackleButton = {};
  int32_t unused = {};
  sim::AssetRef dialogueDataStep = {};
  sim::AssetRef positionData = {};
  sim::AssetRef waypointData = {};
  sim::FP substepDelayAction = {};
  sim::FPVector2 charInitPos = {};
  sim::ShortText<70> trainingGoalText = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("trainingGoal", trainingGoal);
    f("currentSubStep", currentSubStep);
    f("nbSubsteps", nbSubsteps);
    f("hideEmoteJoystick", hideEmoteJoystick);
    f("hideKickJoystick", hideKickJoystick);
    f("hideMoveJoystick", hideMoveJoystick);
    f("hideTackleButton", hideTackleButton);
    f("dialogueDataStep", dialogueDataStep);
    f("positionData", positionData);
    f("waypointData", waypointData);
    f("substepDelayAction", substepDelayAction);
    f("charInitPos", charInitPos);
    f("trainingGoalText", trainingGoalText);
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

  template <class F>
  void ForEachField(F&& f) const {
    f("TargetIsPulled", TargetIsPulled);
    f("TargetEntity", TargetEntity);
    f("MovementDuration", MovementDuration);
    f("Timer", Timer);
  }
};

struct AbilityData {
  static constexpr const char* kTypeName = "AbilityData";
  Bool32 isActive = {};
  sim::EntityRef instigator = {};
  sim::EntityRef target = {};
  int32_t unused = {};
  sim::FP cooldownTimer = {};
  sim::FP durationTimer = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("isActive", isActive);
    f("instigator", instigator);
    f("target", target);
    f("cooldownTimer", cooldownTimer);
    f("durationTimer", durationTimer);
  }
};

struct Ability {
  static constexpr const char* kTypeName = "Ability";
  int32_t slot = {};
  int32_t unused = {};
  sim::AssetRef behaviour = {};  // AbilityBehaviour
  AbilityData data = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("slot", slot);
    f("behaviour", behaviour);
    f("data", data);
  }
};

struct MatchEventData {
  static constexpr const char* kTypeName = "MatchEventData";
  Bool32 isActive = {};
  int32_t unused = {};
  sim::FP cooldownTimer = {};
  sim::FP durationTimer = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("isActive", isActive);
    f("cooldownTimer", cooldownTimer);
    f("durationTimer", durationTimer);
  }
};

struct MatchEvent {
  static constexpr const char* kTypeName = "MatchEvent";
  sim::AssetRef behaviour = {};  // the match-event behaviour asset
  MatchEventData data = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("behaviour", behaviour);
    f("data", data);
  }
};

// One contribution to a modifier.
struct ModifierSource {
  static constexpr const char* kTypeName = "ModifierSource";
  EModifierStackBehaviour stackBehaviour = {};
  int32_t unused = {};
  sim::FP duration = {};  // seconds still to run; negative never expires
  sim::FP value = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("stackBehaviour", stackBehaviour);
    f("duration", duration);
    f("value", value);
  }
};

// The state of one EModifier on one entity.
struct Modifier {
  static constexpr const char* kTypeName = "Modifier";
  sim::FrameDictionaryRef<EModifierSource, ModifierSource> sourcesRef = {};
  int32_t unused = {};
  sim::FixedArray<sim::FP, 2> values = {};  // product of multiplicative sources, sum of additive ones

  template <class F>
  void ForEachField(F&& f) const {
    f("sourcesRef", sourcesRef);
    f("values", values);
  }
};

}  // namespace ts
