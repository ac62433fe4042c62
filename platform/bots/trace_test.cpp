// A small authored graph (two levels, timer and random decisions, a parameter
// bound to a function whose own parameter reads the blackboard) run for 200
// ticks: the trace of states, guard evaluations and actions is the same on
// every run and after rolling back and simulating again.
#include <gtest/gtest.h>

#include "platform/bots/test_fixture.h"
#include "platform/content/content_loader.h"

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

TEST(Trace, SameOnEveryRunAndAfterRollback) {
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

  // Roll back two ticks every tick and simulate again: same checksums.
  TraceMatch m(db);
  std::vector<sim::Frame> history;
  for (int i = 0; i < kTicks; ++i) {
    history.push_back(m.frame);
    m.Tick(nullptr);
    if (history.size() >= 2) {
      sim::Frame replay(history[history.size() - 2]);
      TraceMatch again(db);
      again.frame.CopyFrom(replay);
      again.bots = m.bots;
      again.Tick(nullptr);
      again.Tick(nullptr);
      ASSERT_EQ(again.frame.Checksum(), m.frame.Checksum()) << "tick " << m.frame.Tick();
    }
    ASSERT_EQ(m.frame.Checksum(), first.checksums[i]) << "tick " << m.frame.Tick();
  }
}

TEST(Trace, CyclicFunctionsAreRefusedAtLoad) {
  sim::AssetDB db;
  EXPECT_EQ(LoadErrors("cycle", db), "fn/a.json: is on a cycle of function nodes: fn/a -> fn/b -> fn/a");
  EXPECT_EQ(db.Count(), 0u);
}

}  // namespace
}  // namespace bots::testing
