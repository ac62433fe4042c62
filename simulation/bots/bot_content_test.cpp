// The authored bot content (content/bots) as the match loads it: it loads and
// freezes, every typed parameter reads a key of the type it expects, and the
// lists other parts of the game read are filled.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/bots/blackboard.h"
#include "platform/bots/config_set.h"
#include "platform/bots/nodes.h"
#include "platform/bots/state_machine.h"
#include "simulation/match/bot_config.h"
#include "simulation/match/bot_names.h"
#include "simulation/bots/ai_rank_config.h"
#include "simulation/bots/ball_actions.h"
#include "simulation/bots/blackboard_action.h"
#include "simulation/bots/value_decisions.h"
#include "simulation/session/content_test_fixture.h"

namespace ts::bot_nodes {
namespace {

// A parameter of a node bound to a key: where it reads and what type.
struct KeyUse {
  std::string node;
  std::string param;
  bots::ParamSource source = bots::ParamSource::Constant;
  std::string key;
  bots::ValueType type = bots::ValueType::None;
};

// Collects every parameter bound to the blackboard or the configuration set.
// A typed parameter is a record with "source" and "key", and its value's
// field ("value" or "default") tells its type; an entity parameter has none.
class KeyUses final : public sim::FieldWalker {
 public:
  std::string node;
  std::vector<KeyUse> uses;

 private:
  void Typed(std::string_view name, bots::ValueType type) {
    if (in_ && (name == "value" || name == "default")) current_.type = type;
  }
  void VisitFP(std::string_view name, sim::FP&, const sim::FPRule&) override { Typed(name, bots::ValueType::FP); }
  void VisitBool(std::string_view name, bool&) override { Typed(name, bots::ValueType::Bool); }
  void VisitInt(std::string_view name, int64_t&, int64_t, int64_t, const sim::IntRule&) override {
    Typed(name, bots::ValueType::Int);
  }
  void VisitVector2(std::string_view name, sim::FPVector2&) override { Typed(name, bots::ValueType::Vector2); }
  void VisitText(std::string_view name, std::string& v, const sim::TextRule&) override {
    if (in_ && name == "key") current_.key = v;
  }
  void VisitEnum(std::string_view name, int32_t& v, std::span<const sim::EnumName>) override {
    if (in_ && name == "source") current_.source = static_cast<bots::ParamSource>(v);
  }
  void VisitRecord(std::string_view name, sim::RecordAccess& record) override {
    if (in_) {  // a RequiredParam wraps its AIParam in a record of the same name
      record.VisitFields(*this);
      return;
    }
    in_ = true;
    current_ = KeyUse{};
    current_.node = node;
    current_.param = std::string(name);
    record.VisitFields(*this);
    in_ = false;
    if (current_.source == bots::ParamSource::Blackboard || current_.source == bots::ParamSource::Config)
      uses.push_back(current_);
  }

  bool in_ = false;
  KeyUse current_;
};

class DefaultBotContent : public ::testing::Test {
 protected:
  DefaultBotContent() {
    const auto errors = test::ContentFiles().Load(assets_);
    EXPECT_TRUE(errors.empty()) << test::Joined(errors);
    ai_ = test::ContentBotData();
    // The parameters as authored, before freezing resolves them.
    for (size_t i = 0; i < assets_.Count(); ++i) {
      const sim::Asset& a = assets_.At(i);
      if (dynamic_cast<const bots::Node*>(&a) == nullptr) continue;
      uses_.node = a.Path();
      assets_.EditAsset<sim::Asset>(sim::AssetRefFromPath(a.Path()))->VisitFields(uses_);
    }
    const auto frozen = assets_.Freeze();
    EXPECT_TRUE(frozen.empty()) << test::Joined(frozen);
  }

  template <class T>
  const T* Find(sim::AssetRef ref) const {
    return assets_.FindAsset<T>(ref);
  }
  std::vector<const bots::ConfigSet*> ConfigSets() const {
    std::vector<const bots::ConfigSet*> sets = {Find<bots::ConfigSet>(ai_.Config)};
    for (const sim::AssetRef p : ai_.BotPersonalities) sets.push_back(Find<bots::ConfigSet>(p));
    return sets;
  }

  sim::AssetDB assets_;
  AIRuntimeConfigData ai_;
  KeyUses uses_;
};

TEST_F(DefaultBotContent, EveryAssetTheMatchSettingsNameIsThere) {
  ASSERT_NE(Find<bots::StateMachineRoot>(ai_.Circuit), nullptr);
  EXPECT_GT(Find<bots::StateMachineRoot>(ai_.Circuit)->States().size(), 1u);
  ASSERT_NE(Find<bots::BlackboardInitializer>(ai_.BlackboardInitializer), nullptr);
  for (const bots::ConfigSet* set : ConfigSets()) ASSERT_NE(set, nullptr);

  const BotNames* names = Find<BotNames>(ai_.BotNames);
  ASSERT_NE(names, nullptr);
  EXPECT_GE(names->Names.size(), 16u);
  EXPECT_NE(names->GetName(7), BotNames::GetDefaultName()) << "the tutorial's bot has a name of its own";

  const AIRankConfig* ranks = Find<AIRankConfig>(ai_.RankConfig);
  ASSERT_NE(ranks, nullptr);
  ASSERT_FALSE(ranks->ratings.empty());
  for (const int32_t rating : ranks->ratings) {
    EXPECT_GE(rating, 0);
    EXPECT_LT(rating, 8 * 500) << "within the eight ranks of 500 points";
  }
}

// Only the first personality and one protective set ever reach a bot.
TEST_F(DefaultBotContent, TheFirstPersonalityIsNoKeeperAndOneSetIs) {
  ASSERT_GE(ai_.BotPersonalities.size(), 2u);
  const sim::FP protective = sim::FP::FromRaw(49152);
  EXPECT_LE(ReadProtective(Find<bots::ConfigSet>(ai_.BotPersonalities[0])), protective);
  int keepers = 0;
  for (const sim::AssetRef p : ai_.BotPersonalities) {
    const auto* set = Find<bots::ConfigSet>(p);
    EXPECT_GT(ReadWeight(set), 0) << set->Path() << " is drawn";
    keepers += ReadProtective(set) > protective ? 1 : 0;
  }
  EXPECT_EQ(keepers, 1);
}

// A key read as the wrong type, or missing, reads as a default in the match:
// every key a parameter names is present in each set it can read, with the
// parameter's type.
TEST_F(DefaultBotContent, ParametersReadKeysOfTheirType) {
  const auto* blackboard = Find<bots::BlackboardInitializer>(ai_.BlackboardInitializer);
  std::map<std::string, bots::ValueType> entries;
  for (const bots::NamedValue& e : blackboard->entries) entries[e.name] = e.value.type;
  // The blackboard nodes' plain keys hold booleans.
  std::vector<KeyUse> uses = uses_.uses;
  for (size_t i = 0; i < assets_.Count(); ++i) {
    const sim::Asset& a = assets_.At(i);
    if (const auto* check = dynamic_cast<const CheckBlackboardBool*>(&a))
      uses.push_back({a.Path(), "Key", bots::ParamSource::Blackboard, check->Key, bots::ValueType::Bool});
    if (const auto* set = dynamic_cast<const SetBlackboardBool*>(&a))
      uses.push_back({a.Path(), "Key", bots::ParamSource::Blackboard, set->Key, bots::ValueType::Bool});
  }
  ASSERT_FALSE(uses.empty());
  for (const KeyUse& u : uses) {
    SCOPED_TRACE(u.node + ": " + u.param + " reads \"" + u.key + "\"");
    if (u.source == bots::ParamSource::Blackboard) {
      ASSERT_TRUE(entries.count(u.key)) << "the blackboard initialiser has the key";
      EXPECT_EQ(entries[u.key], u.type);
      continue;
    }
    for (const bots::ConfigSet* set : ConfigSets()) {
      const bots::NamedValue* v = set->Find(bots::AIKey::FromName(u.key));
      ASSERT_NE(v, nullptr) << set->Path() << " has the key";
      EXPECT_EQ(v->value.type, u.type) << set->Path();
    }
  }
}

TEST_F(DefaultBotContent, TackleTimeIsBoundToAConfigurationKey) {
  int attacks = 0;
  for (size_t i = 0; i < assets_.Count(); ++i) {
    const auto* attack = dynamic_cast<const AttackBallAction*>(&assets_.At(i));
    if (attack == nullptr) continue;
    ++attacks;
    bool found = false;
    for (const KeyUse& u : uses_.uses)
      found = found || (u.node == attack->Path() && u.param == "TackleTime" && u.source == bots::ParamSource::Config);
    EXPECT_TRUE(found) << attack->Path();
  }
  EXPECT_GE(attacks, 1) << "the graph chases and tackles";
}

}  // namespace
}  // namespace ts::bot_nodes
