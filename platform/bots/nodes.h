// The three node kinds of a bot graph. Nodes are authored assets: the game
// subclasses them, registers each subclass by type name, and the graph refers
// to them. A node is immutable while a match runs; everything it changes lives
// in the frame.
//
// The toolkit knows no game type. It hands every node an AgentContext, which
// the game's own per-bot context extends; the adaptors Action<Ctx>,
// Decision<Ctx> and Function<Ctx, T> give the game's nodes their context type
// back, so a game node overrides
//   void Update(sim::Frame&, sim::EntityRef, AIContext&) const
// and never sees the toolkit's base type.
//
// A node declares its parameters (AIParam<T>, ai_param.h) among its fields in
// VisitFields. A node that overrides Loaded or Validate calls Node's first:
// Node resolves the parameters' function nodes when the content is frozen and
// checks, for a function, that no chain of parameters leads back to it.
#pragma once

#include <type_traits>
#include <vector>

#include "platform/bots/agent_context.h"
#include "platform/sim/asset.h"

namespace bots {

class Node : public sim::Asset {
 public:
  void Loaded(const sim::AssetDB& assets) override;
  void Validate(sim::AssetValidation& check) const override;

  // The function nodes this node's parameters are bound to, in field order.
  std::vector<sim::AssetRef> FunctionInputs() const;
};

// Runs while its state is active (or when its state is entered or left).
class ActionNode : public Node {
 public:
  virtual void Run(sim::Frame& frame, sim::EntityRef entity, AgentContext& context) const = 0;
};

// Guards a transition. A decision may draw from the frame's random generator:
// how many times and in what order decisions are evaluated is part of the
// simulation's result, which is why guards evaluate in a fixed order.
class DecisionNode : public Node {
 public:
  virtual bool Evaluate(sim::Frame& frame, sim::EntityRef entity, AgentContext& context) const = 0;
};

// What every function node shares, whatever its result type.
class FunctionNodeBase : public Node {
 public:
  void Validate(sim::AssetValidation& check) const override;
};

// Computes one value of type T for a node parameter bound to it.
template <class T>
class FunctionNode : public FunctionNodeBase {
 public:
  using Result = T;
  virtual T Evaluate(sim::Frame& frame, sim::EntityRef entity, AgentContext& context) const = 0;
};

template <class Ctx>
class Action : public ActionNode {
  static_assert(std::is_base_of_v<AgentContext, Ctx>, "a bot context extends bots::AgentContext");

 public:
  virtual void Update(sim::Frame& frame, sim::EntityRef entity, Ctx& context) const = 0;
  void Run(sim::Frame& frame, sim::EntityRef entity, AgentContext& context) const final {
    Update(frame, entity, static_cast<Ctx&>(context));
  }
};

template <class Ctx>
class Decision : public DecisionNode {
  static_assert(std::is_base_of_v<AgentContext, Ctx>, "a bot context extends bots::AgentContext");

 public:
  virtual bool Decide(sim::Frame& frame, sim::EntityRef entity, Ctx& context) const = 0;
  bool Evaluate(sim::Frame& frame, sim::EntityRef entity, AgentContext& context) const final {
    return Decide(frame, entity, static_cast<Ctx&>(context));
  }
};

template <class Ctx, class T>
class Function : public FunctionNode<T> {
  static_assert(std::is_base_of_v<AgentContext, Ctx>, "a bot context extends bots::AgentContext");

 public:
  virtual T Execute(sim::Frame& frame, sim::EntityRef entity, Ctx& context) const = 0;
  T Evaluate(sim::Frame& frame, sim::EntityRef entity, AgentContext& context) const final {
    return Execute(frame, entity, static_cast<Ctx&>(context));
  }
};

}  // namespace bots
