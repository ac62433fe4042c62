// AIParam<T>: a node parameter whose value comes from one of four sources,
// chosen by the graph's author:
//  - a constant:            {"value": 3}                (the source may be left out)
//  - a blackboard key:      {"source": "Blackboard", "key": "Target"}
//      the entity's entry, or T's zero when the key is missing or holds
//      another type;
//  - a configuration key:   {"source": "Config", "key": "TackleTime", "default": 0.5}
//      the agent's configuration set, or the default when the key is missing
//      or the agent has none;
//  - a function node:       {"source": "Function", "function": "bots/fn/distance"}
//      evaluated on each resolution; its own parameters resolve inside it,
//      and the loader refuses a cycle of functions.
// A parameter the author leaves out is the constant T{} (an entity: none).
// T is one of FP, FPVector2, int32_t, bool, EntityRef.
#pragma once

#include <string>

#include "platform/bots/nodes.h"

namespace bots {

enum class ParamSource : int32_t { Constant = 0, Blackboard = 1, Config = 2, Function = 3 };
std::span<const sim::EnumName> EnumNames(ParamSource);

// Walks a node's fields for its parameters: resolves their function nodes
// (when given the content) and lists the functions they are bound to.
class ParamVisitor final : public sim::FieldWalker {
 public:
  explicit ParamVisitor(const sim::AssetDB* assets) : assets_(assets) {}

  const sim::AssetDB* Assets() const { return assets_; }
  void Bound(sim::AssetRef function) { inputs_.push_back(function); }
  const std::vector<sim::AssetRef>& Inputs() const { return inputs_; }

 private:
  const sim::AssetDB* assets_;
  std::vector<sim::AssetRef> inputs_;
};

namespace detail {
// The authored value of a parameter, in the form the loader knows for T.
template <class T>
void ValueField(sim::FieldVisitor& v, std::string_view name, T& value) {
  v.Field(name, value);
}
inline void ValueField(sim::FieldVisitor&, std::string_view, sim::EntityRef&) {}  // entities are never authored
std::string_view FunctionKindName(ValueType type);
}  // namespace detail

template <class T>
struct AIParam {
  ParamSource source = ParamSource::Constant;
  T value{};  // the constant, or the configuration default
  std::string keyName;
  AIKey key;
  sim::AssetRef functionRef;
  const FunctionNode<T>* function = nullptr;  // resolved from functionRef when the content is frozen

  static AIParam Constant(T v) {
    AIParam p;
    p.value = v;
    return p;
  }
  static AIParam FromBlackboard(std::string name) {
    AIParam p;
    p.source = ParamSource::Blackboard;
    p.key = AIKey::FromName(name);
    p.keyName = std::move(name);
    return p;
  }
  static AIParam FromConfig(std::string name, T fallback = T{}) {
    AIParam p = FromBlackboard(std::move(name));
    p.source = ParamSource::Config;
    p.value = fallback;
    return p;
  }
  static AIParam FromFunction(sim::AssetRef f) {
    AIParam p;
    p.source = ParamSource::Function;
    p.functionRef = f;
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

  void VisitFields(sim::FieldVisitor& v) {
    if (auto* params = dynamic_cast<ParamVisitor*>(&v)) {
      if (source != ParamSource::Function) return;
      params->Bound(functionRef);
      if (params->Assets()) function = params->Assets()->template FindAsset<FunctionNode<T>>(functionRef);
      return;
    }
    v.Field("source", source);
    switch (source) {
      case ParamSource::Constant:
        detail::ValueField(v, "value", value);
        break;
      case ParamSource::Config:
        detail::ValueField(v, "default", value);
        [[fallthrough]];
      case ParamSource::Blackboard:
        v.Field("key", keyName, {.nonEmpty = true});
        key = AIKey::FromName(keyName);
        break;
      case ParamSource::Function:
        v.Field("function", functionRef,
                {.required = true,
                 .kind = sim::KindOf<FunctionNode<T>>(detail::FunctionKindName(ValueTraits<T>::kType))});
        break;
    }
  }
};

}  // namespace bots
