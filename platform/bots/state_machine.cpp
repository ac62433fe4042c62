/*
 * Turns an authored tree of states into a flat list linked by indices, and runs agents over it.
 * Loaded does the flattening; Init then writes the initial path into the agent's component, and
 * Update checks that path against the graph, fills the context and lets a Step carry out one tick.
 * Running only reads the graph: the active path and its times live in the component. A Step and an
 * Init called from inside one of its nodes share that component, so the step compares generations
 * before it goes on.
 */
#include "platform/bots/state_machine.h"

#include <set>

#include "platform/sim/sim_error.h"

namespace bots {

// ---- Authored form

namespace {
// Only the action rule is marked required: a guard without a decision is legal, since it may use
// another form or be empty.
const sim::RefRule kActionRule{.required = true, .kind = sim::KindOf<ActionNode>("ActionNode")};
const sim::RefRule kDecisionRule{.kind = sim::KindOf<DecisionNode>("DecisionNode")};
}  // namespace

void GuardDef::VisitFields(sim::FieldVisitor& v) {
  v.Field("decision", decision, kDecisionRule);
  // The content's words "and", "or" and "not" are reserved tokens in C++, hence the different
  // member names.
  v.Field("and", all);
  v.Field("or", any);
  v.Field("not", not_);
}

void TransitionDef::VisitFields(sim::FieldVisitor& v) {
  // The name must not be empty because InitialIndex, which also resolves targets, reads an empty
  // name as the machine's first state.
  v.Field("to", to, {.nonEmpty = true});
  v.Field("when", when);
}

void StateDef::VisitFields(sim::FieldVisitor& v) {
  v.Field("name", name, {.nonEmpty = true});
  v.Field("onEnter", onEnter, {}, kActionRule);
  v.Field("actions", actions, {}, kActionRule);
  v.Field("onExit", onExit, {}, kActionRule);
  v.Field("transitions", transitions);
  v.Field("initial", initial);
  v.Field("states", states);
}

void StateMachineRoot::VisitFields(sim::FieldVisitor& v) {
  v.Field("initial", initial);
  v.Field("states", states);
}

namespace {

// The index of a machine's initial state: the named one, or the first when
// no name is given; -1 when the name matches none.
int32_t InitialIndex(const std::vector<StateDef>& machine, const std::string& initial) {
  if (initial.empty()) return machine.empty() ? -1 : 0;
  for (size_t i = 0; i < machine.size(); ++i) {
    if (machine[i].name == initial) return static_cast<int32_t>(i);
  }
  return -1;
}

// Checks one guard and, through its operands, the whole tree below it. A guard with no form at all
// passes here, because on a transition it means "always"; as an operand it is refused by the loop
// below.
void ValidateGuard(const GuardDef& g, const std::string& at, sim::AssetValidation& check) {
  int forms = (g.decision.IsEmpty() ? 0 : 1) + (g.all.empty() ? 0 : 1) + (g.any.empty() ? 0 : 1) +
              (g.not_.empty() ? 0 : 1);
  if (forms > 1) check.Fail(at, "a guard is one of \"decision\", \"and\", \"or\" or \"not\"");
  if (g.not_.size() > 1) check.Fail(at + ".not", "takes exactly one guard");
  auto each = [&](const std::vector<GuardDef>& list, const char* name) {
    for (size_t i = 0; i < list.size(); ++i) {
      std::string inner = at + "." + name + "[" + std::to_string(i) + "]";
      const GuardDef& o = list[i];
      if (o.decision.IsEmpty() && o.all.empty() && o.any.empty() && o.not_.empty()) {
        check.Fail(inner, "an operand must be a decision, \"and\", \"or\" or \"not\"");
      }
      ValidateGuard(o, inner, check);
    }
  };
  each(g.all, "and");
  each(g.any, "or");
  each(g.not_, "not");
}

void ValidateMachine(const std::vector<StateDef>& machine, const std::string& initial, const std::string& at,
                     int level, sim::AssetValidation& check) {
  if (level >= kMaxLevels) {
    check.Fail(at, "nests machines deeper than " + std::to_string(kMaxLevels) + " levels");
    return;
  }
  if (InitialIndex(machine, initial) < 0 && !machine.empty()) {
    check.Fail(at.empty() ? "initial" : at + ".initial", "\"" + initial + "\" is no state of this machine");
  }
  // All names are gathered before any transition is checked, so a transition may lead to a state
  // listed later.
  std::set<std::string> names;
  for (const StateDef& s : machine) names.insert(s.name);
  std::set<std::string> seen;
  for (size_t i = 0; i < machine.size(); ++i) {
    const StateDef& s = machine[i];
    std::string here = (at.empty() ? "" : at + ".") + "states[" + std::to_string(i) + "]";
    if (!seen.insert(s.name).second) check.Fail(here + ".name", "\"" + s.name + "\" names two states of one machine");
    // The slash joins names into paths such as "Play/Chase", so a name containing one could be
    // mistaken for a nested state in FindState.
    if (s.name.find('/') != std::string::npos) check.Fail(here + ".name", "a state name may not contain '/'");
    for (size_t t = 0; t < s.transitions.size(); ++t) {
      std::string tr = here + ".transitions[" + std::to_string(t) + "]";
      if (!names.count(s.transitions[t].to)) {
        check.Fail(tr + ".to", "\"" + s.transitions[t].to + "\" is no state of the same machine");
      }
      ValidateGuard(s.transitions[t].when, tr + ".when", check);
    }
    if (s.states.empty() && !s.initial.empty()) check.Fail(here + ".initial", "the state has no child machine");
    ValidateMachine(s.states, s.initial, here, level + 1, check);
  }
}

// Copies the authored guard into its running form. When no form is filled in, the result keeps the
// default Op::Always; an empty "and" or "or" list counts as not filled in and ends the same way.
Guard ResolveGuard(const GuardDef& g, const sim::AssetDB& assets) {
  Guard out;
  auto operands = [&](const std::vector<GuardDef>& list, Guard::Op op) {
    out.op = op;
    for (const GuardDef& o : list) out.operands.push_back(ResolveGuard(o, assets));
  };
  if (!g.decision.IsEmpty()) {
    out.op = Guard::Op::Decision;
    out.decision = assets.FindAsset<DecisionNode>(g.decision);
  } else if (!g.all.empty()) {
    operands(g.all, Guard::Op::And);
  } else if (!g.any.empty()) {
    operands(g.any, Guard::Op::Or);
  } else if (!g.not_.empty()) {
    operands(g.not_, Guard::Op::Not);
  }
  return out;
}

std::vector<const ActionNode*> ResolveActions(const std::vector<sim::AssetRef>& refs, const sim::AssetDB& assets) {
  std::vector<const ActionNode*> out;
  for (sim::AssetRef r : refs) out.push_back(assets.FindAsset<ActionNode>(r));
  return out;
}

// Lays the machine's states out contiguously, then each child machine after
// them; returns the index of the machine's first state.
int32_t Flatten(const std::vector<StateDef>& machine, int32_t level,
                const std::string& prefix, const sim::AssetDB& assets, std::vector<State>& out) {
  // Example: Play (with children Chase and Defend) and AfterGoal get indices 0 and 1, then the
  // child machine gets 2 and 3, so Play's initialChild is 2 + 0 = 2 when Chase is its initial
  // state.
  const auto first = static_cast<int32_t>(out.size());
  for (const StateDef& def : machine) {
    State s;
    s.name = prefix + def.name;
    s.level = level;
    s.onEnter = ResolveActions(def.onEnter, assets);
    s.actions = ResolveActions(def.actions, assets);
    s.onExit = ResolveActions(def.onExit, assets);
    for (const TransitionDef& t : def.transitions) {
      // Targets can be computed before the later states are laid out, because a machine's states
      // are contiguous from first.
      s.transitions.push_back({first + InitialIndex(machine, t.to), ResolveGuard(t.when, assets)});
    }
    out.push_back(std::move(s));
  }
  // Children wait until the whole machine is laid out, or its indices would have gaps. The
  // recursion grows the vector and may move its elements, so the parent is looked up by index
  // again afterwards.
  for (size_t i = 0; i < machine.size(); ++i) {
    const StateDef& def = machine[i];
    if (def.states.empty()) continue;
    int32_t child = Flatten(def.states, level + 1, out[first + i].name + "/", assets, out);
    out[first + i].initialChild = child + InitialIndex(def.states, def.initial);
  }
  return first;
}

}  // namespace

void StateMachineRoot::Validate(sim::AssetValidation& check) const {
  if (states.empty()) check.Fail("states", "a state machine needs at least one state");
  ValidateMachine(states, initial, "", 0, check);
}

void StateMachineRoot::Loaded(const sim::AssetDB& assets) {
  // Loading again must rebuild the list, not append to it, since indices count from its start.
  resolved_.clear();
  int32_t first = Flatten(states, 0, "", assets, resolved_);
  initialState_ = resolved_.empty() ? -1 : first + InitialIndex(states, initial);
}

// Matches the full path only: "Chase" does not find "Play/Chase".
int32_t StateMachineRoot::FindState(std::string_view path) const {
  for (size_t i = 0; i < resolved_.size(); ++i) {
    if (resolved_[i].name == path) return static_cast<int32_t>(i);
  }
  return -1;
}

// ---- Running

namespace {

// Resets every slot from this level down, including unused ones, so nothing of an earlier path
// stays in the component. Levels above keep their state and time.
void ClearFrom(StateMachineAgent& agent, int32_t level) {
  for (int32_t l = level; l < kMaxLevels; ++l) {
    agent.states[l] = -1;
    agent.times[l] = sim::FP{};
  }
  agent.levelCount = level;
}

// Makes `state` the active state of `level`, with its initial descendants below.
void EnterPath(const StateMachineRoot& root, StateMachineAgent& agent, int32_t level, int32_t state) {
  ClearFrom(agent, level);
  int32_t l = level;
  // Follows the initialChild links until a state has no child machine (-1) or the levels run out;
  // l ends one past the innermost active level.
  for (int32_t s = state; s >= 0 && l < kMaxLevels; s = root.States()[s].initialChild, ++l) agent.states[l] = s;
  agent.levelCount = l;
}

// One Update of one agent. Any node call may, through the game, Init this very
// agent again; the generation tells, and the step then stops where it is.
class Step {
 public:
  // The context's agent must be set before construction: the reference and the generation to
  // compare with are both taken from it here.
  Step(const StateMachineRoot& root, sim::Frame& frame, sim::EntityRef entity, AgentContext& context)
      : root_(root), frame_(frame), entity_(entity), context_(context), agent_(*context.agent),
        generation_(agent_.generation) {}

  void Run(sim::FP dt) {
    if (!agent_.started) {
      agent_.started = 1;
      for (int32_t l = 0; l < agent_.levelCount; ++l) {
        if (!RunList(l, StateAt(l).onEnter)) return;
      }
    }
    // Enter actions of the first Update therefore see time 0 while its tick actions see dt. States
    // entered by a transition in this tick come after this line, so their tick actions still see
    // 0.
    for (int32_t l = 0; l < agent_.levelCount; ++l) agent_.times[l] += dt;
    if (!Transitions()) return;
    for (int32_t l = 0; l < agent_.levelCount; ++l) {
      if (!RunList(l, StateAt(l).actions)) return;
    }
  }

 private:
  const State& StateAt(int32_t level) const { return root_.States()[agent_.states[level]]; }
  bool Live() const { return agent_.generation == generation_; }

  // Returns false as soon as a node has replaced the agent. The rest of the list is skipped and
  // callers must stop too, since the active path no longer is the one they were walking.
  bool RunList(int32_t level, const std::vector<const ActionNode*>& list) {
    for (const ActionNode* node : list) {
      context_.level = level;
      node->Run(frame_, entity_, context_);
      if (!Live()) return false;
    }
    return true;
  }

  // The result means nothing once the agent has been replaced; "not" may even turn an aborted
  // operand into true. Transitions therefore checks Live before it uses the answer.
  bool Holds(const Guard& guard) {
    switch (guard.op) {
      case Guard::Op::Always:
        return true;
      case Guard::Op::Decision:
        return guard.decision->Evaluate(frame_, entity_, context_);
      case Guard::Op::And:
        for (const Guard& g : guard.operands) {
          if (!Holds(g) || !Live()) return false;
        }
        return true;
      case Guard::Op::Or:
        for (const Guard& g : guard.operands) {
          if (Holds(g)) return true;
          if (!Live()) return false;
        }
        return false;
      case Guard::Op::Not:
        return !Holds(guard.operands.front());
    }
    return false;
  }

  // False when the agent was replaced meanwhile.
  bool Transitions() {
    for (int32_t l = 0; l < agent_.levelCount; ++l) {
      for (const Transition& t : StateAt(l).transitions) {
        // Set before the guard runs, so that decisions read the time of the state that owns the
        // transition.
        context_.level = l;
        bool taken = Holds(t.guard);
        if (!Live()) return false;
        if (taken) return Take(l, t.target);
      }
    }
    return true;
  }

  // Leaves everything from the innermost state up to this level, then enters the target. Outer
  // levels are untouched and their times run on. A transition to the same state also exits and
  // enters it, restarting its time at 0.
  bool Take(int32_t level, int32_t target) {
    for (int32_t l = agent_.levelCount - 1; l >= level; --l) {
      if (!RunList(l, StateAt(l).onExit)) return false;
    }
    // Exit actions must run before this, as it overwrites the states and times they read. It also
    // changes levelCount, so the loop below covers the new path, which may be deeper or shallower.
    EnterPath(root_, agent_, level, target);
    for (int32_t l = level; l < agent_.levelCount; ++l) {
      if (!RunList(l, StateAt(l).onEnter)) return false;
    }
    return true;
  }

  const StateMachineRoot& root_;
  sim::Frame& frame_;
  sim::EntityRef entity_;
  AgentContext& context_;
  StateMachineAgent& agent_;
  uint32_t generation_;
};

}  // namespace

bool Init(const sim::AssetDB& assets, sim::Frame& frame, sim::EntityRef entity, sim::AssetRef root,
          sim::AssetRef config) {
  if (!frame.Exists(entity)) return false;
  StateMachineAgent* agent = frame.TryGet<StateMachineAgent>(entity);
  if (!agent) agent = frame.Add<StateMachineAgent>(entity);
  if (!agent) return false;
  // Read before the component is reset, so the count carries on from the old agent and a Step
  // still running on it notices the change.
  const uint32_t generation = agent->generation + 1;
  *agent = StateMachineAgent{};
  agent->root = root;
  agent->config = config;
  // Never 0, so that a cleared component does not look like a live agent.
  agent->generation = generation == 0 ? 1 : generation;
  const auto* machine = assets.FindAsset<StateMachineRoot>(root);
  if (!machine || machine->InitialState() < 0) {
    // With no active level, Update returns early. The new generation is already stored, so a
    // running Step stops in this case as well.
    ClearFrom(*agent, 0);
    return false;
  }
  EnterPath(*machine, *agent, 0, machine->InitialState());
  return true;
}

void Update(const sim::AssetDB& assets, sim::Frame& frame, sim::EntityRef entity, sim::FP dt,
            AgentContext& context) {
  StateMachineAgent* agent = frame.TryGet<StateMachineAgent>(entity);
  if (!agent) return;
  const auto* machine = assets.FindAsset<StateMachineRoot>(agent->root);
  if (!machine || agent->levelCount == 0) return;
  // The agent must fit its graph; a frame from other content would not, and
  // stops the match here rather than reading outside the graph.
  bool fits = agent->levelCount <= kMaxLevels;
  // The level count is tested first, and a failed test ends the loop, so the states array is not
  // read past its end.
  for (int32_t l = 0; fits && l < agent->levelCount; ++l) {
    fits = agent->states[l] >= 0 && agent->states[l] < static_cast<int32_t>(machine->States().size());
  }
  if (!fits) {
    throw sim::SimError("state machine agent of entity " + std::to_string(entity.index) + ":" +
                        std::to_string(entity.version) + " does not fit its graph '" + machine->Path() + "'");
  }
  // Filled anew on each Update, so one context object can serve several bots in turn as far as
  // these fields go.
  context.assets = &assets;
  context.agent = agent;
  context.config = assets.FindAsset<ConfigSet>(agent->config);
  context.blackboard = BlackboardOf(frame, entity);
  context.level = 0;
  Step(*machine, frame, entity, context).Run(dt);
}

}  // namespace bots
