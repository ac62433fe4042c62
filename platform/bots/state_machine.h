// The hierarchical state machine: an authored graph (StateMachineRoot) and the
// two operations on an entity's agent, Init and Update.
//
// A machine is a list of states with a default state. A state may hold a
// child machine, whose default state is entered with it. Each state has
// ordered action lists (on enter, every tick, on exit) and ordered
// transitions, each with a target state of the same machine and a guard: a
// decision, or AND, OR and NOT over guards, or nothing (always taken).
//
// One Update, for the agent's active path (level 0 outermost):
//  1. On the first Update after Init, the initial states' enter actions run,
//     outermost first.
//  2. Every active level's state time advances by dt.
//  3. Transitions are evaluated level by level from the outermost inward,
//     each state's in authored order; AND and OR stop at the first operand
//     that decides them. The first transition whose guard holds is taken and
//     ends the evaluation for this tick: the states from the innermost up to
//     that level run their exit actions (innermost first), the target and its
//     default descendants are entered with time 0 and run their enter actions
//     (outermost first).
//  4. The active states' tick actions run in authored order, parent before
//     child.
// The number and order of guard evaluations is therefore fixed by the graph
// and the frame alone, which matters because decisions draw random numbers.
#pragma once

#include <string>
#include <vector>

#include "platform/bots/nodes.h"

namespace bots {

struct Guard {
  enum class Op : int32_t { Always, Decision, And, Or, Not };
  Op op = Op::Always;
  const DecisionNode* decision = nullptr;  // Op::Decision
  sim::AssetRef decisionRef;
  std::vector<Guard> operands;             // And, Or: one or more; Not: exactly one
};

struct Transition {
  int32_t target = -1;  // index into StateMachineRoot::states
  Guard guard;
};

struct ActionList {
  std::vector<const ActionNode*> nodes;
  std::vector<sim::AssetRef> refs;
};

struct State {
  std::string name;
  int32_t parent = -1;        // -1 in the root machine
  int32_t level = 0;
  int32_t defaultChild = -1;  // -1: no child machine
  ActionList onEnter;
  ActionList actions;
  ActionList onExit;
  std::vector<Transition> transitions;
};

struct StateMachineRoot : sim::Asset {
  std::vector<State> states;  // each machine's states are contiguous, in authored order
  int32_t defaultState = 0;

  // Checks the graph's shape (targets in the same machine, defaults, depth)
  // and that every node is resolved; empty when sound, else what is wrong.
  std::string Validate() const;
  int32_t FindState(std::string_view name) const;  // by name; -1 when absent
};

// Makes `entity`'s agent run `root` with `config` (empty: none), replacing any
// earlier agent: the initial path is set with time 0 and no node is called.
// Returns false, leaving an idle agent, when `root` names no state machine.
bool Init(sim::Frame& frame, sim::EntityRef entity, sim::AssetRef root, sim::AssetRef config);

// One tick of `entity`'s agent (see the top of this file). `context` is the
// game's per-bot context; its toolkit fields are filled here. An entity
// without an agent, or whose root is missing, does nothing.
void Update(sim::Frame& frame, sim::EntityRef entity, sim::FP dt, AgentContext& context);

}  // namespace bots
