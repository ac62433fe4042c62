/*
 * Builds small sets of assets, freezes them and checks how node parameters resolve or why the
 * content is refused. The first test runs a one-state machine whose actions write resolved
 * parameters to the blackboard, where the expectations read them back. The other two never reach a
 * frame: they check the text Freeze returns, which is empty on success and otherwise holds
 * messages separated by newlines.
 */
#include "platform/bots/ai_param.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/bots/test_fixture.h"

namespace bots::testing {
namespace {

using sim::FP;
using namespace sim::literals;

constexpr FP kDt = FP::FromRaw(1092);

// Every source of a parameter, resolved by actions of one state on an agent
// with a configuration set and on one without.
TEST(AIParam, ResolvesEverySourceWithDefinedFallbacks) {
  Content content;
  auto& cfg = content.Add<ConfigSet>("cfg");
  cfg.values = {NamedValue::Of("Tackle", 0.75_fp), NamedValue::Of("Weight", int32_t{3})};
  auto& init = content.Add<BlackboardInitializer>("init");
  init.entries = {NamedValue::Of("bbFP", 2.5_fp), NamedValue::Of("bbInt", int32_t{7}),
                  NamedValue::Of("count", int32_t{4})};
  content.Add<CountFunction>("fn/count");
  // fn/sum takes 2.5 from bbFP and 4 through fn/count, the value init gives "count", hence the 6.5
  // expected below.
  auto& sum = content.Add<SumFunction>("fn/sum");
  sum.A = AIParam<FP>::FromBlackboard("bbFP");
  sum.B = AIParam<FP>::FromFunction(PathRef("fn/count"));

  struct Row {
    const char* into;
    AIParam<FP> param;
    FP withConfig;
    FP withoutConfig;
  };
  // The fallbacks differ by source: a blackboard key that is missing or of another type gives
  // zero, a configuration key gives the parameter's own default. Nothing is converted, so bbInt's
  // 7 reads as 0 and Weight's 3 as 0.2. Without a configuration set even Tackle falls back, from
  // 0.75 to 0.1.
  const Row rows[] = {
      {"constant", AIParam<FP>::Constant(1.5_fp), 1.5_fp, 1.5_fp},
      {"unset", AIParam<FP>{}, 0_fp, 0_fp},
      {"blackboard", AIParam<FP>::FromBlackboard("bbFP"), 2.5_fp, 2.5_fp},
      {"blackboard missing", AIParam<FP>::FromBlackboard("nope"), 0_fp, 0_fp},
      {"blackboard of another type", AIParam<FP>::FromBlackboard("bbInt"), 0_fp, 0_fp},
      {"config", AIParam<FP>::FromConfig("Tackle", 0.1_fp), 0.75_fp, 0.1_fp},
      {"config missing", AIParam<FP>::FromConfig("Missing", 0.3_fp), 0.3_fp, 0.3_fp},
      {"config of another type", AIParam<FP>::FromConfig("Weight", 0.2_fp), 0.2_fp, 0.2_fp},
      {"function reading the blackboard and another function", AIParam<FP>::FromFunction(PathRef("fn/sum")),
       6.5_fp, 6.5_fp},
  };
  StateDef state = MakeState("S");
  for (const Row& r : rows) {
    auto& a = content.Add<StoreAction<FP>>(std::string("store/") + r.into);
    a.Value = r.param;
    a.Into = r.into;
    state.actions.push_back(PathRef(std::string("store/") + r.into));
  }
  // Read with its own type, Weight gives 3, where the FP row above gets its default.
  auto& weight = content.Add<StoreAction<int32_t>>("store/weight");
  weight.Value = AIParam<int32_t>::FromConfig("Weight", -1);
  weight.Into = "weight";
  state.actions.push_back(PathRef("store/weight"));
  // The braces copy state, so its actions must be complete by now.
  content.Add<StateMachineRoot>("root").states = {state};
  // Freezing also resolves the parameters' function pointers; while one is null, Resolve gives
  // zero.
  ASSERT_EQ(content.Freeze(), "");

  sim::Frame frame(MakeLayout());
  const auto* initializer = content.db.FindAsset<BlackboardInitializer>(PathRef("init"));
  for (bool withConfig : {true, false}) {
    // A new entity for each pass keeps values stored with the configuration set out of the pass
    // without it.
    sim::EntityRef e = frame.Create();
    ASSERT_TRUE(Init(content.db, frame, e, PathRef("root"), withConfig ? PathRef("cfg") : sim::AssetRef{}));
    // This must come before Update: a write to an entity without a blackboard is dropped, and the
    // actions' results with it.
    ASSERT_TRUE(InitBlackboard(frame, e, initializer));
    TestContext c;
    Update(content.db, frame, e, kDt, c);
    Blackboard bb = BlackboardOf(frame, e);
    for (const Row& r : rows) {
      EXPECT_EQ(bb.Get<FP>(AIKey::FromName(r.into)), withConfig ? r.withConfig : r.withoutConfig)
          << r.into << (withConfig ? " with" : " without") << " a configuration set";
    }
    EXPECT_EQ(bb.Get<int32_t>(AIKey::FromName("weight")), withConfig ? 3 : -1);
  }
}

TEST(AIParam, FunctionCyclesAreRefusedWhenContentFreezes) {
  Content content;
  auto& a = content.Add<SumFunction>("fn/a");
  auto& b = content.Add<SumFunction>("fn/b");
  auto& c = content.Add<SumFunction>("fn/c");
  // The chain leaves b through B but a and c through A, so the search has to follow both
  // parameters.
  a.A = AIParam<FP>::FromFunction(PathRef("fn/b"));
  b.B = AIParam<FP>::FromFunction(PathRef("fn/c"));
  c.A = AIParam<FP>::FromFunction(PathRef("fn/a"));
  // A function that only feeds the cycle is not on it, and is not reported.
  content.Add<SumFunction>("fn/d").A = AIParam<FP>::FromFunction(PathRef("fn/a"));
  std::string error = content.Freeze();
  // Reported once, by the function of the smallest id, walking the cycle from it.
  ASSERT_EQ(std::count(error.begin(), error.end(), '\n'), 0) << error;
  EXPECT_NE(error.find("is on a cycle of function nodes: "), std::string::npos) << error;
  for (const char* name : {"fn/a", "fn/b", "fn/c"}) EXPECT_NE(error.find(name), std::string::npos) << error;
  EXPECT_EQ(error.find("fn/d"), std::string::npos) << error;
  EXPECT_FALSE(content.db.IsFrozen());
}

TEST(AIParam, ParameterRulesAreChecked) {
  Content content;
  auto& s = content.Add<StoreAction<FP>>("store");
  // References go by path, so fn/int can be added later; by Freeze it exists, and only its kind is
  // wrong.
  s.Value = AIParam<FP>::FromFunction(PathRef("fn/int"));
  content.Add<StoreAction<FP>>("store2").Value = AIParam<FP>::FromBlackboard("");
  auto& wrong = content.Add<StoreAction<int32_t>>("fn/int");  // not a function at all
  (void)wrong;
  content.Add<StoreAction<FP>>("store3").Value = AIParam<FP>::FromFunction({});
  // The wording of reference errors is the loader's; what matters here is
  // that each names the parameter and, for a wrong kind, the kind it needs.
  std::string error = content.Freeze();
  // [^\n]* cannot cross into another message, so the parameter, the path and the needed kind must
  // stand in the same one.
  EXPECT_THAT(error, ::testing::ContainsRegex("store\\.json: Value\\.function: [^\n]*'fn/int'[^\n]*FunctionNode<FP>"));
  EXPECT_THAT(error, ::testing::HasSubstr("store2.json: Value.key: must not be empty"));
  EXPECT_THAT(error, ::testing::HasSubstr("store3.json: Value.function: "));
  // Two newlines separate three messages, one for each bad parameter; fn/int itself, with its
  // default constant, adds none.
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 2) << error;
}

}  // namespace
}  // namespace bots::testing
