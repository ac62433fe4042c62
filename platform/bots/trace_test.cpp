// A small authored graph (two levels, timer and random decisions, a parameter
// bound to a function whose own parameter reads the blackboard) run for 200
// ticks: the trace of states, guard evaluations and actions is the same on
// every run and after rolling back and simulating again. The recording nodes
// fold what they see into a TraceLog component, so the frame checksum covers
// the trace.
#include <gtest/gtest.h>

#include "platform/bots/test_fixture.h"
#include "platform/content/content_loader.h"
#include "platform/sim/session/local_session.h"

namespace bots::testing {
namespace {

constexpr int kTicks = 200;

std::string LoadErrors(const std::string& folder, sim::AssetDB& db) {
  std::string text;
  for (const sim::AssetError& e : content::LoadContent(TestData(folder), MakeAssetRegistry(), db)) {
    text += (text.empty() ? "" : "\n") + e.Text();
  }
  return text;
}

// Two bots on the traced graph: one with a configuration set, one without.
struct TraceMatch {
  explicit TraceMatch(const sim::AssetDB& db) : assets(db), frame(MakeLayout()) {
    frame.Random() = sim::FrameRandom::FromSeed(7);
    const auto* init = assets.FindAsset<BlackboardInitializer>(PathRef("blackboard"));
    for (sim::AssetRef config : {PathRef("personality"), sim::AssetRef{}}) {
      sim::EntityRef e = frame.Create();
      frame.Add<TraceLog>(e);
      Init(assets, frame, e, PathRef("root"), config);
      InitBlackboard(frame, e, init);
      bots.push_back(e);
    }
  }

  // One tick; `log` collects the lines of this tick when given.
  void Tick(std::vector<std::string>* log) {
    frame.Globals().tick += 1;
    for (sim::EntityRef e : bots) {
      TestContext c;
      c.log = log;
      Update(assets, frame, e, frame.DeltaTime(), c);
    }
  }

  std::string Path(sim::EntityRef e) const {
    const auto& agent = frame.Get<StateMachineAgent>(e);
    const auto& root = *assets.FindAsset<StateMachineRoot>(PathRef("root"));
    std::string p;
    for (int l = 0; l < agent.levelCount; ++l) p += (l ? " " : "") + root.States()[agent.states[l]].name;
    return p;
  }

  const sim::AssetDB& assets;
  sim::Frame frame;
  std::vector<sim::EntityRef> bots;
};

struct Trace {
  std::vector<std::string> lines;  // every node call, and each tick's paths
  std::vector<uint64_t> checksums;
};

Trace RunTrace(const sim::AssetDB& db) {
  Trace t;
  TraceMatch m(db);
  for (int i = 0; i < kTicks; ++i) {
    m.Tick(&t.lines);
    for (sim::EntityRef e : m.bots) t.lines.push_back("tick " + std::to_string(m.frame.Tick()) + ": " + m.Path(e));
    t.checksums.push_back(m.frame.Checksum());
  }
  return t;
}

TEST(Trace, SameOnEveryRun) {
  sim::AssetDB db;
  ASSERT_EQ(LoadErrors("trace", db), "");
  ASSERT_TRUE(db.Freeze().empty());

  Trace first = RunTrace(db);
  Trace second = RunTrace(db);
  EXPECT_EQ(first.lines, second.lines);
  EXPECT_EQ(first.checksums, second.checksums);

  // The graph is exercised: both levels change state, the random decision
  // answers both ways, and the function chain is evaluated.
  auto count = [&](const std::string& text, const std::string& end = "") {
    return std::count_if(first.lines.begin(), first.lines.end(), [&](const std::string& l) {
      return l.find(text) != std::string::npos && l.ends_with(end);
    });
  };
  EXPECT_GT(count("look_in@1"), 4);
  EXPECT_GE(count("rest_in@0"), 2);
  EXPECT_GE(count("rest_out@0"), 2);
  EXPECT_GT(count("?random", "=1"), 3);
  EXPECT_GT(count("?random", "=0"), 10);
  EXPECT_GT(count("?above 32768", "=0"), 0);  // the blackboard's 0.5 plus a count of 0
  EXPECT_GT(count("?above", "=1"), 0);     // the count has passed 40

}

// The bots as one system of a session, so that the session's sync-test mode
// rolls them back and simulates them again.
class BotSystem : public sim::System {
 public:
  explicit BotSystem(const sim::AssetDB& assets) : System("Bots"), assets_(assets) {}
  void Init(sim::Frame& f) override {
    const auto* init = assets_.FindAsset<BlackboardInitializer>(PathRef("blackboard"));
    for (sim::AssetRef config : {PathRef("personality"), sim::AssetRef{}}) {
      sim::EntityRef e = f.Create();
      f.Add<TraceLog>(e);
      bots::Init(assets_, f, e, PathRef("root"), config);
      InitBlackboard(f, e, init);
    }
  }
  void Update(sim::Frame& f) override {
    for (auto [e, agent] : f.Filter<StateMachineAgent>()) {
      TestContext c;
      bots::Update(assets_, f, e, f.DeltaTime(), c);
    }
  }

 private:
  const sim::AssetDB& assets_;
};

// Changes its answer with a count kept outside the frame: what the sync test
// is there to catch.
class LeakyDecision : public Decision<TestContext> {
 public:
  bool Decide(sim::Frame&, sim::EntityRef, TestContext&) const override { return ++calls_ % 7 == 0; }
  mutable int calls_ = 0;
};

std::vector<uint64_t> RunSession(const sim::AssetDB& db, int32_t syncTestTicks, sim::SessionError* error) {
  sim::SessionSetup setup;
  setup.layout = MakeLayout();
  setup.systems.push_back(std::make_unique<BotSystem>(db));
  setup.seed = 7;
  setup.syncTestTicks = syncTestTicks;
  setup.setPlayerInput = [](sim::Frame&, int32_t, std::span<const uint8_t>) {};
  sim::LocalSession session(std::move(setup));
  std::vector<uint64_t> checksums;
  for (int i = 0; i < kTicks && session.Tick(); ++i) checksums.push_back(session.Verified().Checksum());
  if (error) *error = session.Error();
  return checksums;
}

TEST(Trace, SyncTestRollsBackAndSimulatesAgainToTheSameTrace) {
  sim::AssetDB db;
  ASSERT_EQ(LoadErrors("trace", db), "");
  ASSERT_TRUE(db.Freeze().empty());
  sim::SessionError error;
  std::vector<uint64_t> plain = RunSession(db, 0, &error);
  ASSERT_EQ(plain.size(), static_cast<size_t>(kTicks)) << sim::Describe(error);
  for (int32_t k : {2, 8}) {
    EXPECT_EQ(RunSession(db, k, &error), plain) << "sync test over " << k << " ticks: " << sim::Describe(error);
  }
}

TEST(Trace, SyncTestCatchesADecisionThatReadsOutsideTheFrame) {
  sim::AssetDB db;
  sim::AssetRegistry types = MakeAssetRegistry();
  types.RegisterAsset<LeakyDecision>("LeakyDecision");
  ASSERT_TRUE(content::LoadContent(TestData("trace"), types, db).empty());
  // Swap the walk's decision for the leaky one: the graph stays the same.
  auto leaky = std::make_unique<LeakyDecision>();
  ASSERT_FALSE(db.Add("dec/leaky", "LeakyDecision", std::move(leaky)).IsEmpty());
  auto* root = db.EditAsset<StateMachineRoot>(PathRef("root"));
  root->states[0].states[0].transitions[0].when = When("dec/leaky");
  ASSERT_TRUE(db.Freeze().empty());
  sim::SessionError error;
  RunSession(db, 2, &error);
  EXPECT_EQ(error.kind, sim::SessionErrorKind::SyncTestMismatch);
  EXPECT_NE(error.firstDifference.find("StateMachineAgent"), std::string::npos) << sim::Describe(error);
}

TEST(Trace, CyclicFunctionsAreRefusedAtLoad) {
  sim::AssetDB db;
  EXPECT_EQ(LoadErrors("cycle", db), "fn/a.json: is on a cycle of function nodes: fn/a -> fn/b -> fn/a");
  EXPECT_EQ(db.Count(), 0u);
}

}  // namespace
}  // namespace bots::testing
