// AIParam<T>: a node parameter whose value comes from one of four sources,
// chosen by the graph's author:
//  - a constant;
//  - a blackboard key: the entity's entry, or T's zero when the key is
//    missing or holds another type;
//  - a configuration key: the agent's configuration set, or `value` (the
//    parameter's default) when the key is missing or the agent has none;
//  - a function node, evaluated on each resolution (its own parameters
//    resolve inside it; the loader refuses a cycle of functions).
// A parameter the author left unset is the constant T{}.
#pragma once

#include "platform/bots/nodes.h"

namespace bots {

enum class ParamSource : int32_t { Constant = 0, Blackboard = 1, Config = 2, Function = 3 };

template <class T>
struct AIParam {
  ParamSource source = ParamSource::Constant;
  T value{};
  AIKey key;
  sim::AssetRef functionRef;
  const FunctionNode<T>* function = nullptr;  // resolved from functionRef when loaded

  static AIParam Constant(T v) {
    AIParam p;
    p.value = v;
    return p;
  }
  static AIParam FromBlackboard(AIKey k) {
    AIParam p;
    p.source = ParamSource::Blackboard;
    p.key = k;
    return p;
  }
  static AIParam FromConfig(AIKey k, T fallback = T{}) {
    AIParam p;
    p.source = ParamSource::Config;
    p.key = k;
    p.value = fallback;
    return p;
  }
  static AIParam FromFunction(const FunctionNode<T>* f) {
    AIParam p;
    p.source = ParamSource::Function;
    p.function = f;
    return p;
  }

  T Resolve(sim::Frame& frame, sim::EntityRef entity, AgentContext& context) const {
    switch (source) {
      case ParamSource::Constant:
        return value;
      case ParamSource::Blackboard:
        return context.blackboard.Get<T>(key);
      case ParamSource::Config:
        return context.Config<T>(key, value);
      case ParamSource::Function:
        return function ? function->Evaluate(frame, entity, context) : T{};
    }
    return T{};
  }
};

}  // namespace bots
