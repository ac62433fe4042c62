// AnimatorController: an animator's authored graph, from content/client/anim/.
// Parameters (float, int, bool, trigger) with defaults; one layer of states,
// each playing a clip at a speed; transitions from a state (or from any state
// when "from" is left out) to another once every condition holds and, when it
// has one, the exit time (normalised time of the state left) has passed,
// cross-fading over `duration` lengths of the target's clip.
//
//   {"parameters": [{"name": "Speed", "type": "float"}, {"name": "Kick", "type": "trigger"}],
//    "states": [{"name": "seek", "clip": "anim/clips/seek"}, {"name": "kick", "clip": "anim/clips/kick", "speed": 1.5}],
//    "transitions": [{"to": "kick", "conditions": [{"parameter": "Kick", "mode": "if"}], "duration": 0.1},
//                    {"from": "kick", "to": "seek", "exitTime": 1, "duration": 0.2}]}
//
// Condition modes: "greater", "less" (float, int), "equals", "notEqual" (int),
// "if", "ifNot" (bool; "if" also for triggers). The first state plays first
// unless "defaultState" names another.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/animation_clip.h"
#include "platform/engine/result.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameterDef {
  std::string name;
  std::string type;
  float defaultValue = 0;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("name", self.name);
    v("type", self.type);
    v("defaultValue", self.defaultValue);
  }
};

struct AnimatorConditionDef {
  std::string parameter;
  std::string mode;
  float threshold = 0;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("parameter", self.parameter);
    v("mode", self.mode);
    v("threshold", self.threshold);
  }
};

struct AnimatorStateDef {
  std::string name;
  std::string clip;
  std::optional<float> speed;  // 1 when left out

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("name", self.name);
    v("clip", self.clip);
    v("speed", self.speed);
  }
};

struct AnimatorTransitionDef {
  std::optional<std::string> from;  // any state when left out
  std::string to;
  std::vector<AnimatorConditionDef> conditions;
  std::optional<float> exitTime;
  float duration = 0;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("from", self.from);
    v("to", self.to);
    v("conditions", self.conditions);
    v("exitTime", self.exitTime);
    v("duration", self.duration);
  }
};

struct AnimatorController {
  static constexpr bool kStrictContent = true;

  std::vector<AnimatorParameterDef> parameters;
  std::vector<AnimatorStateDef> states;
  std::optional<std::string> defaultState;
  std::vector<AnimatorTransitionDef> transitions;

  // Resolved when loaded.
  struct Condition {
    int parameter = 0;
    enum Mode { Greater, Less, Equals, NotEqual, If, IfNot } mode = If;
    float threshold = 0;
  };
  struct Transition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<Condition> conditions;
    std::optional<float> exit_time;
    float duration = 0;
  };
  std::vector<AnimatorParameterType> parameter_types;
  std::vector<std::shared_ptr<AnimationClip>> clips;  // per state
  std::vector<Transition> resolved;
  int default_state = 0;

  int StateIndex(const std::string& name) const;
  int ParameterIndex(const std::string& name) const;

  // Checks names and modes and loads the states' clips; errors name the member.
  Result<void> OnLoaded();

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("parameters", self.parameters);
    v("states", self.states);
    v("defaultState", self.defaultState);
    v("transitions", self.transitions);
  }
};

}  // namespace engine
