#include "platform/bots/nodes.h"

#include <algorithm>
#include <string>

#include "platform/bots/ai_param.h"
#include "platform/bots/function_cycles.h"

namespace bots {

namespace {

constexpr sim::EnumName kSourceNames[] = {
    {"Constant", 0}, {"Blackboard", 1}, {"Config", 2}, {"Function", 3},
};

}  // namespace

std::span<const sim::EnumName> EnumNames(ParamSource) { return kSourceNames; }

namespace detail {

std::string_view FunctionKindName(ValueType type) {
  switch (type) {
    case ValueType::FP: return "FunctionNode<FP>";
    case ValueType::Vector2: return "FunctionNode<Vector2>";
    case ValueType::Int: return "FunctionNode<Int>";
    case ValueType::Bool: return "FunctionNode<Bool>";
    case ValueType::Entity: return "FunctionNode<Entity>";
    case ValueType::None: break;
  }
  return "FunctionNode";
}
}  // namespace detail

void Node::Loaded(const sim::AssetDB& assets) {
  ParamVisitor params(&assets);
  VisitFields(params);
}

void Node::Validate(sim::AssetValidation&) const {}

std::vector<sim::AssetRef> Node::FunctionInputs() const {
  // Walking the fields only reads them; VisitFields is not const because
  // the same walk also fills them when content loads.
  ParamVisitor params(nullptr);
  const_cast<Node*>(this)->VisitFields(params);
  return params.Inputs();
}

void FunctionNodeBase::Validate(sim::AssetValidation& check) const {
  Node::Validate(check);
  const sim::AssetDB& assets = check.Assets();
  auto inputs = [&](uint64_t id) {
    std::vector<uint64_t> out;
    if (const auto* f = assets.FindAsset<FunctionNodeBase>(sim::AssetRef{id})) {
      for (sim::AssetRef r : f->FunctionInputs()) out.push_back(r.id);
    }
    return out;
  };
  std::vector<uint64_t> cycle = FindCycleThrough(Ref().id, inputs);
  // Every function on the cycle finds it; the one with the smallest id reports it.
  if (cycle.empty() || *std::min_element(cycle.begin(), cycle.end()) != Ref().id) return;
  std::string text = "is on a cycle of function nodes: ";
  for (size_t i = 0; i < cycle.size(); ++i) {
    const sim::Asset* a = assets.Find(sim::AssetRef{cycle[i]});
    text += (i ? " -> " : "") + (a ? a->Path() : std::string("?"));
  }
  check.Fail("", text);
}

}  // namespace bots
