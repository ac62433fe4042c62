/*
 * Resolves a controller's authored names into the indexes that Animator uses while playing, and
 * stops at the first fault with the member's path. The order matters: parameters come first, then
 * states with their clips, then the default state and last the transitions, which look up both.
 * parameter_types runs parallel to parameters, and clips to states. After an error these tables
 * may be only partly filled.
 */
#include "platform/engine/animator_controller.h"

#include "platform/engine/resources.h"

namespace engine {

namespace {

Error At(const std::string& member, const std::string& what) { return Error{"member \"" + member + "\": " + what}; }

}  // namespace

int AnimatorController::StateIndex(const std::string& name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::ParameterIndex(const std::string& name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

Result<void> AnimatorController::OnLoaded() {
  parameter_types.clear();
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    std::string at = "parameters[" + std::to_string(i) + "]";
    const std::string& type = parameters[i].type;
    if (parameters[i].name.empty()) return At(at + ".name", "empty");
    // The lookup returns the first match, so a different index means an earlier parameter has this
    // name; the later one is reported.
    if (ParameterIndex(parameters[i].name) != static_cast<int>(i)) return At(at + ".name", "used twice");
    if (type == "float") {
      parameter_types.push_back(AnimatorParameterType::Float);
    } else if (type == "int") {
      parameter_types.push_back(AnimatorParameterType::Int);
    } else if (type == "bool") {
      parameter_types.push_back(AnimatorParameterType::Bool);
    } else if (type == "trigger") {
      parameter_types.push_back(AnimatorParameterType::Trigger);
    } else {
      return At(at + ".type", "\"" + type + "\" is not float, int, bool or trigger");
    }
  }
  if (states.empty()) return At("states", "no state");
  clips.clear();
  for (std::size_t i = 0; i < states.size(); ++i) {
    std::string at = "states[" + std::to_string(i) + "]";
    if (states[i].name.empty()) return At(at + ".name", "empty");
    if (StateIndex(states[i].name) != static_cast<int>(i)) return At(at + ".name", "used twice");
    auto clip = Resources::Load<AnimationClip>(states[i].clip);
    if (!clip.ok()) return At(at + ".clip", clip.error().message);
    clips.push_back(clip.value());
  }
  // Index 0 exists, since an empty state list was refused above.
  default_state = defaultState ? StateIndex(*defaultState) : 0;
  if (default_state < 0) return At("defaultState", "no state \"" + *defaultState + "\"");

  resolved.clear();
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const AnimatorTransitionDef& def = transitions[i];
    std::string at = "transitions[" + std::to_string(i) + "]";
    Transition t;
    if (def.from) {
      t.from = StateIndex(*def.from);
      // Must not slip through: Animator reads a negative `from` as any state.
      if (t.from < 0) return At(at + ".from", "no state \"" + *def.from + "\"");
    }
    t.to = StateIndex(def.to);
    if (t.to < 0) return At(at + ".to", "no state \"" + def.to + "\"");
    // With neither, the transition would be taken at the first check, because std::all_of is true
    // for an empty list.
    if (def.conditions.empty() && !def.exitTime) return At(at, "needs conditions or an exit time");
    if (!(def.duration >= 0)) return At(at + ".duration", "negative");
    for (std::size_t c = 0; c < def.conditions.size(); ++c) {
      const AnimatorConditionDef& cd = def.conditions[c];
      std::string cat = at + ".conditions[" + std::to_string(c) + "]";
      Condition condition;
      condition.parameter = ParameterIndex(cd.parameter);
      if (condition.parameter < 0) return At(cat + ".parameter", "no parameter \"" + cd.parameter + "\"");
      AnimatorParameterType type = parameter_types[static_cast<std::size_t>(condition.parameter)];
      bool numeric = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
      // Tells a known mode on the wrong type from an unknown mode. "greater" and "less" take float
      // and int, "equals" and "notEqual" only int, "if" bool and trigger, "ifNot" only bool; so
      // "equals" on a float parameter is refused.
      bool ok = true;
      if (cd.mode == "greater") {
        condition.mode = Condition::Greater;
        ok = numeric;
      } else if (cd.mode == "less") {
        condition.mode = Condition::Less;
        ok = numeric;
      } else if (cd.mode == "equals") {
        condition.mode = Condition::Equals;
        ok = type == AnimatorParameterType::Int;
      } else if (cd.mode == "notEqual") {
        condition.mode = Condition::NotEqual;
        ok = type == AnimatorParameterType::Int;
      } else if (cd.mode == "if") {
        condition.mode = Condition::If;
        ok = !numeric;
      } else if (cd.mode == "ifNot") {
        condition.mode = Condition::IfNot;
        ok = type == AnimatorParameterType::Bool;
      } else {
        return At(cat + ".mode", "unknown mode \"" + cd.mode + "\"");
      }
      if (!ok) return At(cat + ".mode", "\"" + cd.mode + "\" does not fit the parameter's type");
      condition.threshold = cd.threshold;
      t.conditions.push_back(condition);
    }
    t.exit_time = def.exitTime;
    t.duration = def.duration;
    // Authored order is kept, and it is the priority: CheckTransitions takes the first that fits.
    resolved.push_back(std::move(t));
  }
  return {};
}

}  // namespace engine
