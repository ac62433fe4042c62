// The hierarchical state machine: an authored graph (StateMachineRoot) and the
// two operations on an entity's agent, Init and Update.
//
// A machine is a list of states and its initial state. A state may hold a
// child machine, entered at its initial state whenever the state is entered.
// Each state has ordered action lists (on enter, every tick, on exit) and
// ordered transitions, each with a target state of the same machine and a
// guard: a decision, AND, OR or NOT over guards, or nothing (always taken).
//
//   {"type": "StateMachineRoot", "initial": "Play", "states": [
//     {"name": "Play", "initial": "Chase", "actions": ["bots/act/points"],
//      "transitions": [{"to": "AfterGoal", "when": {"decision": "bots/dec/ball_inactive"}}],
//      "states": [{"name": "Chase", ...}, {"name": "Defend", ...}]},
//     {"name": "AfterGoal", "onEnter": ["bots/act/walk_back"], ...}]}
//   guards: {"decision": path} | {"and": [guard, ...]} | {"or": [...]} | {"not": [guard]}
//
// One Update, for the agent's active path (level 0 outermost):
//  1. On the first Update after Init, the initial states' enter actions run,
//     outermost first.
//  2. Every active level's state time advances by dt.
//  3. Transitions are evaluated level by level from the outermost inward,
//     each state's in authored order; AND and OR stop at the first operand
//     that decides them. The first transition whose guard holds is taken and
//     ends the evaluation for this tick: the states from the innermost up to
//     that level run their exit actions (innermost first), then the target
//     and its initial descendants are entered with time 0 and run their enter
//     actions (outermost first).
//  4. The active states' tick actions run in authored order, parent before
//     child.
// The number and order of guard evaluations is therefore fixed by the graph
// and the frame alone, which matters because decisions draw random numbers.
// A node sees, as its state time, the time of the level its state is on.
#pragma once

#include <string>
#include <vector>

#include "platform/bots/nodes.h"

namespace bots {

// ---- Authored form

// (Every member has an initialiser, so that designated initialisers may
// leave any of them out: GuardDef{.any = {a, b}}.)
struct GuardDef {
  sim::AssetRef decision = {};
  std::vector<GuardDef> all = {};   // "and"
  std::vector<GuardDef> any = {};   // "or"
  std::vector<GuardDef> not_ = {};  // "not": exactly one

  void VisitFields(sim::FieldVisitor& v);
};

struct TransitionDef {
  std::string to;
  GuardDef when;

  void VisitFields(sim::FieldVisitor& v);
};

struct StateDef {
  std::string name;
  std::vector<sim::AssetRef> onEnter;
  std::vector<sim::AssetRef> actions;
  std::vector<sim::AssetRef> onExit;
  std::vector<TransitionDef> transitions;
  std::string initial;          // of the child machine; needed when it has states
  std::vector<StateDef> states;  // the child machine

  void VisitFields(sim::FieldVisitor& v);
};

// ---- Resolved form, built when the content is frozen

struct Guard {
  enum class Op : int32_t { Always, Decision, And, Or, Not };
  Op op = Op::Always;
  const DecisionNode* decision = nullptr;
  std::vector<Guard> operands;
};

struct Transition {
  int32_t target = -1;  // index into StateMachineRoot::States()
  Guard guard;
};

struct State {
  std::string name;  // the path of names from the root, "Play/Chase"
  int32_t level = 0;
  int32_t initialChild = -1;  // -1: no child machine
  std::vector<const ActionNode*> onEnter;
  std::vector<const ActionNode*> actions;
  std::vector<const ActionNode*> onExit;
  std::vector<Transition> transitions;
};

class StateMachineRoot : public sim::Asset {
 public:
  std::string initial;
  std::vector<StateDef> states;

  void VisitFields(sim::FieldVisitor& v) override;
  void Validate(sim::AssetValidation& check) const override;
  void Loaded(const sim::AssetDB& assets) override;

  // Every state of every machine; empty until the content is frozen.
  const std::vector<State>& States() const { return resolved_; }
  int32_t InitialState() const { return initialState_; }
  // By path of names ("Play/Chase"); -1 when absent.
  int32_t FindState(std::string_view path) const;

 private:
  std::vector<State> resolved_;
  int32_t initialState_ = -1;
};

// Makes `entity`'s agent run `root` with `config` (empty: none), replacing any
// earlier agent: the initial path is set with time 0 and no node is called.
// Returns false when `root` names no state machine (the agent then idles) or
// the entity does not exist (nothing changes).
bool Init(const sim::AssetDB& assets, sim::Frame& frame, sim::EntityRef entity, sim::AssetRef root,
          sim::AssetRef config);

// One tick of `entity`'s agent (see the top of this file). `context` is the
// game's per-bot context; its toolkit fields are filled here. An entity
// without an agent, or whose root is missing, does nothing.
void Update(const sim::AssetDB& assets, sim::Frame& frame, sim::EntityRef entity, sim::FP dt,
            AgentContext& context);

}  // namespace bots
