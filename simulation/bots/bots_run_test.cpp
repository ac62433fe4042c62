// Decisions driven tick by tick through the toolkit's state machine, and a
// two-bot match of timer, random and comparison nodes under rollback.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/bots/state_machine.h"
#include "platform/sim/session/local_session.h"
#include "simulation/match/bot_setup.h"
#include "simulation/bots/arithmetic_functions.h"
#include "simulation/bots/match_functions.h"
#include "simulation/bots/node_test_fixture.h"
#include "simulation/bots/timer_decisions.h"
#include "simulation/bots/value_decisions.h"
#include "simulation/character/controller_system.h"
#include "simulation/match/game_mode.h"
#include "simulation/session/match_session.h"
#include "simulation/session/script_test_fixture.h"

namespace ts::bot_nodes::test {
namespace {

using P = bots::AIParam<FP>;

// Evaluates its decisions on every tick of its state, noting the results.
class ProbeAction : public bots::Action<AIContext> {
 public:
  // The order here is the order of the columns in each row of seen.
  std::vector<sim::AssetRef> decisions;
  // Belongs to the test, which must set it before the first update, as Update dereferences it
  // unchecked.
  mutable std::vector<std::vector<bool>>* seen = nullptr;

  // Only decisions is content; seen is set by hand.
  void VisitFields(sim::FieldVisitor& v) override { v.Field("decisions", decisions); }
  void Update(sim::Frame& f, EntityRef e, AIContext& c) const override {
    std::vector<bool> row;
    // There is no early exit on a false result, so each row has one entry per decision.
    for (const sim::AssetRef d : decisions) row.push_back(c.assets->FindAsset<bots::DecisionNode>(d)->Evaluate(f, e, c));
    seen->push_back(row);
  }
};

// Stores Value under Into in the blackboard, every tick.
class StoreAction : public bots::Action<AIContext> {
 public:
  P Value;
  std::string Into;

  void VisitFields(sim::FieldVisitor& v) override {
    v.Field("Value", Value);
    v.Field("Into", Into);
  }
  void Update(sim::Frame& f, EntityRef e, AIContext& c) const override {
    // The key is made from Into on each update, so unlike SetBlackboardBool this node does not
    // depend on VisitFields to prepare it.
    c.blackboard.Set(bots::AIKey::FromName(Into), Value.Resolve(f, e, c));
  }
};

// Builds a state from asset paths, keeping the order of the actions. Without transitions the state
// has no way out.
bots::StateDef State(std::string name, std::vector<std::string> actions, std::vector<bots::TransitionDef> out = {}) {
  bots::StateDef s;
  s.name = std::move(name);
  for (const std::string& a : actions) s.actions.push_back(sim::AssetRefFromPath(a));
  s.transitions = std::move(out);
  return s;
}

// A guard of one decision, which can stand alone or be listed in another guard's all or any.
bots::GuardDef When(const std::string& decision) {
  bots::GuardDef g;
  g.decision = sim::AssetRefFromPath(decision);
  return g;
}

// A state time of 1092 more on each update: seconds are reached only on the
// update after the one whose time falls 48 raw short (180 x 1092 = 196560).
TEST(TickDrivenTimers, LoopingAndPersonalityTimersByUpdate) {
  NodeBench bench;
  const EntityRef bot = bench.AddCharacter({0, 0, V(0_fp, 0_fp)});
  // Halfway between MinValue 1 and MaxValue 3 gives a 2 s timer, 131072 raw. Update 120 reaches
  // 120 x 1092 = 131040, 32 short, so the decision turns true on update 121.
  bench.F().Get<Bot>(bot).PersonalityValues[static_cast<int32_t>(EPersonalityID::Accuracy)] = 0.5_fp;
  // Its period stays at the default, which the expected windows below show to be 3 s.
  bench.Add<LoopingTimerDecision>("d/looping");
  auto& personality = bench.Add<TimerDecisionPersonality>("d/personality");
  personality.MinValue = 1_fp;
  personality.MaxValue = 3_fp;
  std::vector<std::vector<bool>> seen;
  auto& probe = bench.Add<ProbeAction>("a/probe");
  probe.decisions = {sim::AssetRefFromPath("d/looping"), sim::AssetRefFromPath("d/personality")};
  probe.seen = &seen;
  auto& root = bench.Add<bots::StateMachineRoot>("root");
  // A single state without transitions: its time is never reset, so it grows over all 400 updates.
  root.states = {State("Watch", {"a/probe"})};
  // The nodes are filled in before the freeze, and the state machine starts on the frozen content.
  ASSERT_EQ(bench.Freeze(), "");
  ASSERT_TRUE(bots::Init(bench.Assets(), bench.F(), bot, sim::AssetRefFromPath("root"), {}));

  for (int update = 1; update <= 400; ++update) {
    AIContext c = bench.ContextFor(bot);
    bots::Update(bench.Assets(), bench.F(), bot, sim::kTickLength, c);
  }
  ASSERT_EQ(seen.size(), 400u);
  for (int update = 1; update <= 400; ++update) {
    // True during whole second 3, false in seconds 4 and 5, true again from second 6. Update 240
    // is at 262080 raw, still below 4 s (262144); update 360 is at 393120, below 6 s (393216).
    // Second 7 would begin at update 421, after the loop ends.
    const bool looping = (update >= 181 && update <= 240) || update >= 361;
    EXPECT_EQ(seen[update - 1][0], looping) << "update " << update;
    EXPECT_EQ(seen[update - 1][1], update >= 121) << "update " << update;
  }
}

// Two bots, one per team, each in its team's slot 0.
class TwoBotSystem : public sim::System {
 public:
  explicit TwoBotSystem(const MatchSetup& match) : System("TwoBotSystem"), match_(match) {}
  void Init(sim::Frame& f) override {
    const EntityRef game = f.Create();
    TeamManager& teams = *f.Add<TeamManager>(game);
    const EntityRef ball = f.Create();
    f.Add<Ball>(ball);
    // Off centre between the bots, so their distances differ: the square roots of 65 and 50.
    f.Add<sim::Transform2D>(ball)->position = V(2_fp, 1_fp);
    f.Add<BallManager>(game)->ballEntity = ball;
    for (int32_t team = 0; team < 2; ++team) {
      const EntityRef e = f.Create();
      f.Add<Character>(e);
      f.Add<sim::Transform2D>(e)->position = V(FP::FromInt(team == 0 ? -6 : 9), FP{});
      *f.Add<TeamLink>(e) = TeamLink{0, team};
      AttachBotLogic(*match_.assets, match_.config.aiData, f, e, {});
      teams.teams[team].entities[0] = e;
      teams.teams[team].entityCount = 1;
    }
  }

 private:
  // Kept by reference, so the MatchSetup must outlive the system.
  const MatchSetup& match_;
};

// Roam -> Hold after 0.5 s when a roll of 20 in 100 comes; Hold -> Roam on
// every second whole second, or when a random number in [0, 10] is above 8.
// Both states store a number drawn in [0, 1] and the bot's distance to the ball.
class TwoBotMatch : public ts::test::BenchSession {
 public:
  // With 0 the session runs plainly; the test passes 8 for the run it compares with the plain
  // ones.
  explicit TwoBotMatch(int32_t syncTestTicks) {
    Start({.content = Content,
           .systems =
               [](const MatchSetup& match) {
                 ts::test::SystemLine line;
                 // First in line, as its Init creates the bots that ControllerSystem drives.
                 line.push_back(std::make_unique<TwoBotSystem>(match));
                 line.push_back(std::make_unique<ControllerSystem>(match));
                 return line;
               },
           .matchSession = true,
           .scripted = false,
           .syncTestTicks = syncTestTicks});
  }
  ~TwoBotMatch() { Stop(); }

 private:
  // Runs once per session, so each of the three matches gets nodes and settings of its own with
  // equal contents.
  static void Content(sim::AssetDB& assets, MatchSetup& match) {
    match.config.gameMode = assets.Add("modes/football", "FootballGameMode", std::make_unique<FootballGameMode>());
    auto add = [&](const std::string& path, std::unique_ptr<sim::Asset> a) { assets.Add(path, "test", std::move(a)); };

    auto late = std::make_unique<TimerDecisionConstant>();
    // Half a second is 32768 raw and 30 ticks make 32760, so Roam lasts at least into its 31st
    // update.
    late->TimeToTrueState = 0.5_fp;
    add("d/late", std::move(late));
    auto roll = std::make_unique<RandomDecision>();
    // At 20 in 100 per update, it takes about five rolls on average before one succeeds.
    roll->Chance = bots::AIParam<int32_t>::Constant(20);
    add("d/roll", std::move(roll));
    auto looping = std::make_unique<LoopingTimerDecision>();
    looping->TimeToTrueState = P::Constant(2_fp);
    add("d/looping", std::move(looping));
    auto range = [&](const std::string& path, FP lo, FP hi) {
      auto node = std::make_unique<GetRandomRangeFP>();
      node->min = P::Constant(lo);
      node->max = P::Constant(hi);
      add(path, std::move(node));
    };
    // A number from this range exceeds 8 about one time in five, so d/high usually ends Hold after
    // some five updates, long before the 2 s of d/looping.
    range("f/number", 0_fp, 10_fp);
    range("f/unit", 0_fp, 1_fp);
    auto high = std::make_unique<ComparisonFP>();
    high->Value0 = P::FromFunction(sim::AssetRefFromPath("f/number"));
    high->Value1 = P::Constant(8_fp);
    high->Comparison = EValueComparison::MoreThan;
    add("d/high", std::move(high));
    auto storeUnit = std::make_unique<StoreAction>();
    storeUnit->Value = P::FromFunction(sim::AssetRefFromPath("f/unit"));
    storeUnit->Into = "unit";
    add("a/unit", std::move(storeUnit));
    add("f/ballDistance", std::make_unique<GetDistanceToBall>());
    auto storeDistance = std::make_unique<StoreAction>();
    storeDistance->Value = P::FromFunction(sim::AssetRefFromPath("f/ballDistance"));
    storeDistance->Into = "distance";
    add("a/distance", std::move(storeDistance));

    // Both must be true on the same update; a lucky roll before the half second is not remembered.
    bots::TransitionDef toHold{"Hold", bots::GuardDef{.all = {When("d/late"), When("d/roll")}}};
    // Either one is enough to leave Hold.
    bots::TransitionDef toRoam{"Roam", bots::GuardDef{.any = {When("d/looping"), When("d/high")}}};
    auto root = std::make_unique<bots::StateMachineRoot>();
    root->initial = "Roam";
    // The position in this list is the state's index: Roam is 0 and Hold is 1, which the test
    // relies on when it counts holds. The transitions name their targets, so those names must
    // match.
    root->states = {State("Roam", {"a/unit", "a/distance"}, {toHold}), State("Hold", {"a/unit"}, {toRoam})};
    match.config.aiData.Circuit = assets.Add("bots/root", "StateMachineRoot", std::move(root));
    // A fixed seed makes the random nodes draw the same numbers in every session, without which
    // the checksums could not be compared.
    match.config.Seed = 99;
  }
};

TEST(TwoBotMatch, SameChecksumsOnTwoRunsAndUnderSyncTest) {
  TwoBotMatch first(0), second(0), synced(8);
  std::vector<int32_t> states;
  for (int tick = 1; tick <= 600; ++tick) {
    // The three sessions advance together, so a failing tick is reported with its number.
    for (TwoBotMatch* m : {&first, &second, &synced})
      ASSERT_TRUE(m->Session().Tick()) << tick << ": " << m->ErrorText();
    for (auto [e, agent] : first.F().Filter<bots::StateMachineAgent>()) {
      (void)e;
      // Sampled from the first session only: two bots over 600 ticks give 1200 entries.
      states.push_back(agent->states[0]);
    }
  }
  EXPECT_EQ(first.checksums, second.checksums);
  EXPECT_EQ(first.checksums, synced.checksums);
  // Guards the comparisons above against passing on empty or short lists.
  ASSERT_EQ(first.checksums.size(), 600u);
  // Both states were visited by both bots, so every node above ran.
  int holds = 0;
  for (int32_t s : states) holds += s == 1 ? 1 : 0;
  // Roam takes about 35 updates and Hold about 5, so roughly 150 of the 1200 samples should be
  // holds. The wide bounds only rule out a machine that is stuck in one state.
  EXPECT_GT(holds, 100);
  EXPECT_LT(holds, 1100);
}

}  // namespace
}  // namespace ts::bot_nodes::test
