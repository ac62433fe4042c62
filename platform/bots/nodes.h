// The three node kinds of a bot graph. Nodes are authored assets: the game
// subclasses them, registers each subclass by type name, and the graph refers
// to them. A node is immutable while a match runs; everything it changes lives
// in the frame.
//
// The toolkit knows no game type. It hands every node an AgentContext, which
// the game's own per-bot context extends; the adaptors at the bottom of this
// file (Action<Ctx>, Decision<Ctx>, Function<Ctx, T>) give the game's nodes
// their context type back, so a game node overrides
//   void Update(sim::Frame&, sim::EntityRef, AIContext&) const
// and never sees the toolkit's base type.
#pragma once

#include <type_traits>

#include "platform/bots/agent_context.h"

namespace bots {

// Runs while its state is active (or when its state is entered or left).
struct ActionNode : sim::Asset {
  virtual void Run(sim::Frame& frame, sim::EntityRef entity, AgentContext& context) const = 0;
};

// Guards a transition. A decision may draw from the frame's random generator:
// how many times and in what order decisions are evaluated is part of the
// simulation's result, which is why guards evaluate in a fixed order.
struct DecisionNode : sim::Asset {
  virtual bool Evaluate(sim::Frame& frame, sim::EntityRef entity, AgentContext& context) const = 0;
};

// Computes one value of type T for a node parameter bound to it.
template <class T>
struct FunctionNode : sim::Asset {
  using Result = T;
  virtual T Evaluate(sim::Frame& frame, sim::EntityRef entity, AgentContext& context) const = 0;
};

template <class Ctx>
struct Action : ActionNode {
  static_assert(std::is_base_of_v<AgentContext, Ctx>, "a bot context extends bots::AgentContext");
  virtual void Update(sim::Frame& frame, sim::EntityRef entity, Ctx& context) const = 0;
  void Run(sim::Frame& frame, sim::EntityRef entity, AgentContext& context) const final {
    Update(frame, entity, static_cast<Ctx&>(context));
  }
};

template <class Ctx>
struct Decision : DecisionNode {
  static_assert(std::is_base_of_v<AgentContext, Ctx>, "a bot context extends bots::AgentContext");
  virtual bool Decide(sim::Frame& frame, sim::EntityRef entity, Ctx& context) const = 0;
  bool Evaluate(sim::Frame& frame, sim::EntityRef entity, AgentContext& context) const final {
    return Decide(frame, entity, static_cast<Ctx&>(context));
  }
};

template <class Ctx, class T>
struct Function : FunctionNode<T> {
  static_assert(std::is_base_of_v<AgentContext, Ctx>, "a bot context extends bots::AgentContext");
  virtual T Execute(sim::Frame& frame, sim::EntityRef entity, Ctx& context) const = 0;
  T Evaluate(sim::Frame& frame, sim::EntityRef entity, AgentContext& context) const final {
    return Execute(frame, entity, static_cast<Ctx&>(context));
  }
};

}  // namespace bots
