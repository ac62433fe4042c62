/*
 * Drives a state machine agent through Init and Update and checks the exact lines its nodes log,
 * which pins the order of guards, enters, exits and actions along with the state times. The tests
 * that run an agent fill the fixture's content set first, then call Start, which freezes the set
 * and creates the entity; Set changes the blackboard flags that guards read, and Tick runs one
 * step. The validation test needs no agent and compares the error text of Freeze for graphs that
 * break a rule.
 */
#include "platform/bots/state_machine.h"

#include <gtest/gtest.h>

#include "platform/bots/test_fixture.h"

namespace bots::testing {
namespace {

using sim::FP;
using namespace sim::literals;

constexpr FP kDt = FP::FromRaw(1092);

class StateMachineTest : public ::testing::Test {
 protected:
  // The lookup lets several states share a label without adding the path twice. The reference
  // comes from the path alone, so a state may name the action before it is added, as long as that
  // happens before Start.
  sim::AssetRef Log(const std::string& label) {
    std::string path = "log/" + label;
    if (!content.db.Find(PathRef(path))) content.Add<LogAction>(path).label = label;
    return PathRef(path);
  }
  // A decision that answers the blackboard's bool under its own label.
  void Flag(const std::string& label) {
    // Until a test calls Set for the label, the decision answers false, as the ?d1=0 of the first
    // test shows.
    auto& d = content.Add<ParamDecision>("flag/" + label);
    d.label = label;
    d.Result = AIParam<bool>::FromBlackboard(label);
  }
  GuardDef F(const std::string& label) { return When("flag/" + label); }

  // The order matters: Init looks up the root in the frozen set, and Set and Tick need the agent
  // and blackboard that the last two calls put on the entity.
  void Start(sim::AssetRef config = {}) {
    ASSERT_EQ(content.Freeze(), "");
    entity = frame.Create();
    ASSERT_TRUE(Init(content.db, frame, entity, PathRef("root"), config));
    ASSERT_TRUE(InitBlackboard(frame, entity, nullptr));
  }
  std::vector<std::string> Tick() {
    log.clear();
    TestContext c;
    c.log = &log;
    Update(content.db, frame, entity, kDt, c);
    return log;
  }
  void Set(const std::string& key, bool v) { BlackboardOf(frame, entity).Set<bool>(AIKey::FromName(key), v); }
  // agent.states holds one index per active level into the root's flat state list, whose nested
  // names carry the parent's path: A with its child A1 gives "A A/A1".
  std::string Path() {
    const auto& agent = frame.Get<StateMachineAgent>(entity);
    const auto& root = *content.db.FindAsset<StateMachineRoot>(PathRef("root"));
    std::string p;
    for (int l = 0; l < agent.levelCount; ++l) p += (l ? " " : "") + root.States()[agent.states[l]].name;
    return p;
  }

  Content content;
  sim::Frame frame{MakeLayout()};
  sim::EntityRef entity;
  std::vector<std::string> log;
};

TEST_F(StateMachineTest, EvaluationOrderTransitionsAndLevelTimes) {
  for (const char* f : {"d1", "d2", "d3", "d4", "d6"}) Flag(f);
  auto& root = content.Add<StateMachineRoot>("root");
  StateDef a = MakeState("A");
  a.onEnter = {Log("enterA")};
  a.actions = {Log("actA")};
  a.onExit = {Log("exitA")};
  a.transitions = {{"B", Or({F("d1"), F("d2")})}};
  StateDef a1 = MakeState("A1");
  a1.onEnter = {Log("enterA1")};
  a1.actions = {Log("actA1"), Log("actA1b")};
  a1.onExit = {Log("exitA1")};
  a1.transitions = {{"A2", And({F("d3"), F("d4")})}};
  StateDef a2 = MakeState("A2");
  a2.actions = {Log("actA2")};
  a.initial = "A1";
  a.states = {a1, a2};
  StateDef b = MakeState("B");
  b.onEnter = {Log("enterB")};
  b.actions = {Log("actB")};
  b.transitions = {{"A", F("d6")}};
  root.initial = "A";
  root.states = {a, b};
  Start();

  using L = std::vector<std::string>;
  // First tick: the initial path is entered (time 0), then times advance;
  // OR and AND stop at the first operand that decides them.
  EXPECT_EQ(Tick(), (L{"enterA@0 t=0", "enterA1@1 t=0", "?d1=0", "?d2=0", "?d3=0", "actA@0 t=1092",
                       "actA1@1 t=1092", "actA1b@1 t=1092"}));
  EXPECT_EQ(Path(), "A A/A1");

  // The inner level transitions: only its time restarts.
  Set("d3", true);
  Set("d4", true);
  // d1 and d2 are asked before d3 because the outer level is evaluated first. A2 has no onEnter,
  // so nothing is logged between exitA1 and the actions; A goes on to 2184 while A2 starts at 0.
  EXPECT_EQ(Tick(), (L{"?d1=0", "?d2=0", "?d3=1", "?d4=1", "exitA1@1 t=2184", "actA@0 t=2184", "actA2@1 t=0"}));
  EXPECT_EQ(Path(), "A A/A2");

  // The outer level transitions first and ends the evaluation: the inner
  // state leaves before its parent, and no inner guard is asked.
  Set("d1", true);
  EXPECT_EQ(Tick(), (L{"?d1=1", "exitA@0 t=3276", "enterB@0 t=0", "actB@0 t=0"}));
  EXPECT_EQ(Path(), "B");

  // Entering A again enters its initial child, parent first.
  Set("d6", true);
  EXPECT_EQ(Tick(), (L{"?d6=1", "enterA@0 t=0", "enterA1@1 t=0", "actA@0 t=0", "actA1@1 t=0", "actA1b@1 t=0"}));
  EXPECT_EQ(Path(), "A A/A1");

  // One transition per tick: d1 still holds, so A leaves again at once.
  EXPECT_EQ(Tick(), (L{"?d1=1", "exitA1@1 t=1092", "exitA@0 t=1092", "enterB@0 t=0", "actB@0 t=0"}));
}

TEST_F(StateMachineTest, FirstTransitionInAuthoredOrderWinsAndSelfTransitionRestartsTime) {
  Flag("x");
  Flag("y");
  auto& root = content.Add<StateMachineRoot>("root");
  StateDef s = MakeState("S");
  s.actions = {Log("s")};
  // The empty guard passes without asking a decision, so it has to stand last: a transition after
  // it would never be reached.
  s.transitions = {{"S", F("x")}, {"T", F("y")}, {"T", {}}};
  StateDef t = MakeState("T");
  t.onEnter = {Log("enterT")};
  root.states = {s, t};  // no initial named: the first state
  Start();

  using L = std::vector<std::string>;
  Set("x", true);
  // The agent enters S and its time advances to 1092, then the self-transition sets it back to 0
  // before the action runs. y is not asked, since x has already decided.
  EXPECT_EQ(Tick(), (L{"?x=1", "s@0 t=0"}));
  EXPECT_EQ(Tick(), (L{"?x=1", "s@0 t=0"}));
  Set("x", false);
  // The unguarded transition after y is always taken.
  EXPECT_EQ(Tick(), (L{"?x=0", "?y=0", "enterT@0 t=0"}));
  EXPECT_EQ(Path(), "T");
}

TEST_F(StateMachineTest, InitCallsNoNodeAndReplacesTheAgent) {
  Flag("go");
  auto& root = content.Add<StateMachineRoot>("root");
  StateDef a = MakeState("A");
  a.onEnter = {Log("enterA")};
  a.transitions = {{"B", F("go")}};
  root.states = {a, MakeState("B", {"log/actB"})};
  Log("actB");
  Start();
  Set("go", true);
  Tick();
  Tick();
  EXPECT_EQ(Path(), "B");
  uint32_t generation = frame.Get<StateMachineAgent>(entity).generation;

  log.clear();
  ASSERT_TRUE(Init(content.db, frame, entity, PathRef("root"), {}));
  EXPECT_TRUE(log.empty());
  const auto& agent = frame.Get<StateMachineAgent>(entity);
  EXPECT_EQ(Path(), "A");
  EXPECT_EQ(agent.times[0], FP{});
  EXPECT_EQ(agent.started, 0);
  EXPECT_EQ(agent.generation, generation + 1);
  // The enter nodes held back by Init run now. go is still true because Init left the blackboard
  // alone, so the agent moves on to B in the same tick.
  EXPECT_EQ(Tick(), (std::vector<std::string>{"enterA@0 t=0", "?go=1", "actB@0 t=0"}));

  // A root that is missing leaves an idle agent, which Update skips.
  EXPECT_FALSE(Init(content.db, frame, entity, PathRef("nothing"), {}));
  EXPECT_EQ(frame.Get<StateMachineAgent>(entity).levelCount, 0);
  EXPECT_TRUE(Tick().empty());
  EXPECT_FALSE(Init(content.db, frame, sim::EntityRef::None(), PathRef("root"), {}));
}

// A node that re-initialises its own agent (as game code reached from a node
// may): the running step stops, and the new agent is intact.
class ReinitAction : public Action<TestContext> {
 public:
  void Update(sim::Frame& f, sim::EntityRef e, TestContext& c) const override {
    // Recorded first, so that the line is in the log before the agent is replaced. Tick sets only
    // the log on the context, so c.assets has to come from Update.
    Record(f, e, c, "reinit");
    Init(*c.assets, f, e, PathRef("root"), {});
  }
};

TEST_F(StateMachineTest, ReinitFromANodeStopsTheRunningStep) {
  content.Add<ReinitAction>("reinit");
  auto& root = content.Add<StateMachineRoot>("root");
  StateDef a = MakeState("A", {"log/before", "reinit", "log/after"});
  StateDef inner = MakeState("Inner", {"log/inner"});
  a.states = {inner};
  root.states = {a};
  Log("before");
  Log("after");
  Log("inner");
  Start();
  // Neither log/after nor the action of Inner runs. The zero time checked below shows that the old
  // step did not write its 1092 into the new agent.
  EXPECT_EQ(Tick(), (std::vector<std::string>{"before@0 t=1092", "reinit"}));
  const auto& agent = frame.Get<StateMachineAgent>(entity);
  EXPECT_EQ(agent.started, 0);
  EXPECT_EQ(agent.times[0], FP{});
  EXPECT_EQ(Path(), "A A/Inner");
}

TEST_F(StateMachineTest, AnAgentThatDoesNotFitItsGraphStopsWithAnError) {
  content.Add<StateMachineRoot>("root").states = {MakeState("A")};
  Start();
  frame.Get<StateMachineAgent>(entity).states[0] = 5;
  TestContext c;
  EXPECT_THROW(Update(content.db, frame, entity, kDt, c), sim::SimError);
  // Puts the only valid index back, so that the second throw is due to the level count alone.
  frame.Get<StateMachineAgent>(entity).states[0] = 0;
  frame.Get<StateMachineAgent>(entity).levelCount = kMaxLevels + 1;
  EXPECT_THROW(Update(content.db, frame, entity, kDt, c), sim::SimError);
}

TEST_F(StateMachineTest, GraphValidation) {
  struct Case {
    const char* what;
    void (*build)(StateMachineRoot&);
    const char* error;
  };
  const Case cases[] = {
      {"no state", [](StateMachineRoot&) {}, "root.json: states: a state machine needs at least one state"},
      {"unknown initial", [](StateMachineRoot& r) { r.states = {MakeState("A")}, r.initial = "Z"; },
       "root.json: initial: \"Z\" is no state of this machine"},
      {"target in another machine",
       [](StateMachineRoot& r) {
         // B exists, but one level up; a transition may only name a state beside its own.
         StateDef a = MakeState("A");
         a.states = {MakeState("Inner", {}, {{"B", {}}})};
         r.states = {a, MakeState("B")};
       },
       "root.json: states[0].states[0].transitions[0].to: \"B\" is no state of the same machine"},
      {"two states of one name", [](StateMachineRoot& r) { r.states = {MakeState("A"), MakeState("A")}; },
       "root.json: states[1].name: \"A\" names two states of one machine"},
      {"guard of two forms",
       [](StateMachineRoot& r) {
         // When fills the decision and the next line the or list, so two forms are set at once.
         GuardDef g = When("d");
         g.any = {When("d")};
         r.states = {MakeState("A", {}, {{"A", g}})};
       },
       "root.json: states[0].transitions[0].when: a guard is one of \"decision\", \"and\", \"or\" or \"not\""},
      {"not of two",
       [](StateMachineRoot& r) {
         GuardDef g = Not(When("d"));
         g.not_.push_back(When("d"));
         r.states = {MakeState("A", {}, {{"A", g}})};
       },
       "root.json: states[0].transitions[0].when.not: takes exactly one guard"},
      {"an action that is a decision", [](StateMachineRoot& r) { r.states = {MakeState("A", {"d"})}; },
       "root.json: states[0].actions[0]: * ActionNode"},
      {"too deep",
       [](StateMachineRoot& r) {
         // Wrapping L8 in L7 down to L0 gives nine nested machines. The error points at L7, the
         // eighth state on the path, because its child machine is the ninth.
         StateDef s = MakeState("L8");
         for (int l = 7; l >= 0; --l) {
           StateDef parent = MakeState("L" + std::to_string(l));
           parent.states = {s};
           s = parent;
         }
         r.states = {s};
       },
       "root.json: states[0].states[0].states[0].states[0].states[0].states[0].states[0].states[0]: nests machines "
       "deeper than 8 levels"},
  };
  for (const Case& c : cases) {
    // A new set for each case, hiding the fixture's, keeps errors from adding up. It holds the
    // decision d so that guards naming it resolve and Freeze reports only the rule under test.
    Content content;
    content.Add<ParamDecision>("d");
    c.build(content.Add<StateMachineRoot>("root"));
    // A trailing "*" leaves the wording to the loader: only the start and
    // the end of the message are pinned.
    std::string error = content.Freeze();
    std::string expected = c.error;
    size_t star = expected.find('*');
    if (star == std::string::npos) {
      EXPECT_EQ(error, expected) << c.what;
    } else {
      EXPECT_TRUE(error.starts_with(expected.substr(0, star)) && error.ends_with(expected.substr(star + 1)))
          << c.what << ": " << error;
    }
  }
}

}  // namespace
}  // namespace bots::testing
