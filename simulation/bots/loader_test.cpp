/*
 * Checks that bot nodes can be created by name and that wrongly set ones are refused. Types builds
 * the registry that both the name checks and the JSON loads rely on. Nodes reach validation by two
 * routes: Load takes JSON text through the content loader and then Freeze, while the last test
 * adds objects built in code and only freezes them. Errors from either route are compared as text,
 * so the wording of the messages is part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bots/nodes.h"
#include "platform/content/content_loader.h"
#include "simulation/session/asset_types.h"
#include "simulation/bots/asset_types.h"
#include "simulation/bots/value_decisions.h"
#include "simulation/bots/field_decisions.h"

namespace ts::bot_nodes {
namespace {

sim::AssetRegistry Types() {
  sim::AssetRegistry r;
  // The qualified call reaches the registration in ts. Written without ts:: it would find the one
  // in this namespace, which the next line calls, because the inner name hides the outer.
  ts::RegisterAssetTypes(r);
  RegisterAssetTypes(r);
  return r;
}

// Loads the files into a database of its own and returns the errors as text, one per line. Since
// each call starts afresh, the cases can reuse one path without clashing.
std::string Load(std::vector<content::ContentFile> files) {
  // Supplies the layer names, so that a mask written as ["Player"] has something to refer to.
  files.push_back({"layers.json", R"({"$type": "LayerTable", "layers": ["Player", "Ball", "Arena"]})"});
  sim::AssetDB db;
  std::string text;
  for (const sim::AssetError& e : content::LoadContentFiles(std::move(files), Types(), db)) text += e.Text() + "\n";
  // Freeze runs only after a load without errors, so the text holds messages from one stage and
  // not a mixture of both.
  if (text.empty())
    for (const sim::AssetError& e : db.Freeze()) text += e.Text() + "\n";
  return text;
}

// Every node under the name authored graphs use, as the kind of node it is.
TEST(BotNodeTypes, RegisteredUnderTheirNamesAndKinds) {
  const sim::AssetRegistry types = Types();
  // Names must match the registered spelling letter for letter, since the type is looked up by the
  // string a graph puts in "$type". A node added to the game is covered here only once its name is
  // added to the list of its kind.
  const char* const actions[] = {
      "AttackBallAction", "UpdateActionPoints", "PostGoalAction", "DefendAction", "DribbleAction",
      "SupportAction", "MoveToTarget", "KeepDistanceToTeamMates", "StartKickAction", "UpdateKickAction",
      "EndKickAction", "RandomizeKickOffsetAngle", "StartPassAction", "SetInputAction", "SetInputDirection",
      "EmoteAction", "SetBlackboardBool",
  };
  for (const char* name : actions) {
    const auto asset = types.CreateAsset(name);
    // Casting a null pointer gives null, so a name that creates nothing fails the same check as
    // one that creates another kind of node.
    EXPECT_NE(dynamic_cast<const bots::ActionNode*>(asset.get()), nullptr) << name;
  }
  const char* const decisions[] = {
      "TimerDecisionConstant", "TimerDecisionPersonality", "LoopingTimerDecision", "PositioningToChaseBall",
      "ShouldIStopChasingTheBall", "ShouldIDefendTheGoal", "ShouldIPushForward", "DoesTeamHaveBall",
      "WasLastTeamHoldingBall", "IsBallState", "ComparisonFP", "CheckDistanceToBall", "AmIClosestToTheBall",
      "IsTheBallBehindOurTeam", "ShouldIDodge", "IsBallInTheAir", "DoIHaveTheBall", "CheckValidPassTarget",
      "DoIHaveATarget", "DoIHaveAPlayerTarget", "DoIHaveAFreeTarget", "CheckBallTacticalPosistion",
      "CheckBallTacticalPositionFromPersonality", "CheckBlackboardFP", "CheckBlackboardBool", "RandomDecision",
      "RandomDecisionFP",
  };
  for (const char* name : decisions) {
    const auto asset = types.CreateAsset(name);
    EXPECT_NE(dynamic_cast<const bots::DecisionNode*>(asset.get()), nullptr) << name;
  }
  struct Function {
    const char* name;
    // A plain function pointer is enough, because the lambdas below capture nothing and convert to
    // it.
    bool (*is)(const sim::Asset*);
  };
  // FunctionNode is a template over its result type, and its instances are unrelated classes to a
  // cast. Each result type therefore needs a check of its own.
  const auto fp = [](const sim::Asset* a) { return dynamic_cast<const bots::FunctionNode<sim::FP>*>(a) != nullptr; };
  const auto vec = [](const sim::Asset* a) {
    return dynamic_cast<const bots::FunctionNode<sim::FPVector2>*>(a) != nullptr;
  };
  const auto integer = [](const sim::Asset* a) { return dynamic_cast<const bots::FunctionNode<int32_t>*>(a) != nullptr; };
  const auto entity = [](const sim::Asset* a) {
    return dynamic_cast<const bots::FunctionNode<sim::EntityRef>*>(a) != nullptr;
  };
  // Pairs each name with the type it returns, which the name may not reveal: GetForwardPosition
  // yields a single FP, while GetEntityPosition yields a vector. GetRandomRange and
  // GetRandomRangeFP differ only in giving an integer or an FP.
  const Function functions[] = {
      {"RangeFromPersonality", fp}, {"GetBallEntity", entity},    {"GetBallTimer", fp},
      {"GetDistanceToBall", fp},    {"GetDistanceToTarget", fp},  {"GetDistance", fp},
      {"GetEntityPosition", vec},   {"GetForwardPosition", fp},   {"QueryTeamEntityPosition", vec},
      {"AddFP", fp},                {"SubtractFP", fp},           {"MultiplyFP", fp},
      {"DivideFP", fp},             {"MinFP", fp},                {"MaxFP", fp},
      {"LerpFP", fp},               {"AddVector2", vec},          {"SubtractVector2", vec},
      {"MultiplyVector2", vec},     {"DivideVector2", vec},       {"NormalizeVector2", vec},
      {"ClampMagnitudeVector2", vec}, {"LerpVector2", vec},       {"GetRandomRangeFP", fp},
      {"GetRandomRange", integer},
  };
  for (const Function& f : functions) {
    const auto asset = types.CreateAsset(f.name);
    EXPECT_TRUE(f.is(asset.get())) << f.name;
  }
}

TEST(BotNodeTypes, LoaderRefusesUnsetParametersAndUnknownEnumerators) {
  struct Case {
    const char* what;
    std::string json;
    std::string error;  // empty: loads
  };
  // Expected errors read as path, field, then reason, with the field spelled as in the JSON. Some
  // entries stop at "is not one of" and so leave the list of accepted names open; those that spell
  // out the list fail when an enumerator is added in its midst or renamed. TackleTime is stricter
  // than other parameters: leaving it out and giving it a constant are refused for different
  // reasons, and only a configuration key loads.
  const Case cases[] = {
      {"every parameter set", R"({"$type": "ComparisonFP", "Value0": {"value": 0}, "Value1": {"source": "Config", "key": "K"}})", ""},
      {"defaults need nothing", R"({"$type": "RandomDecision"})", ""},
      {"a layer mask by name", R"({"$type": "CheckValidPassTarget", "PlayerLayerMask": ["Player"]})", ""},
      {"unset Value1", R"({"$type": "ComparisonFP", "Value0": {"value": 1}})",
       "bots/node.json: Value1: is unset"},
      {"unset Value", R"({"$type": "CheckBallTacticalPosistion", "Comparison": "LessThan"})",
       "bots/node.json: Value: is unset"},
      {"unset DesiredValue", R"({"$type": "CheckBlackboardBool", "Key": "Flag"})",
       "bots/node.json: DesiredValue: is unset"},
      {"empty blackboard key", R"({"$type": "CheckBlackboardBool", "Key": "", "DesiredValue": {"value": true}})",
       "bots/node.json: Key: must not be empty"},
      {"function without max", R"({"$type": "GetRandomRange", "min": {"value": 1}})", "bots/node.json: max: is unset"},
      {"function without entity", R"({"$type": "GetEntityPosition"})", "bots/node.json: Entity: is unset"},
      {"unknown team mate", R"({"$type": "CheckDistanceToBall", "TeamMate": "C"})",
       "bots/node.json: TeamMate: 'C' is not one of: Self, A, B"},
      {"unknown comparison", R"({"$type": "CheckBlackboardFP", "Key": "K", "Comparison": "Above"})",
       "bots/node.json: Comparison: 'Above' is not one of"},
      {"unknown query", R"({"$type": "QueryTeamEntityPosition", "Query": "Median"})",
       "bots/node.json: Query: 'Median' is not one of: Closest, Farthest, Average"},
      {"unknown personality", R"({"$type": "RangeFromPersonality", "PersonalityID": "Luck"})",
       "bots/node.json: PersonalityID: 'Luck' is not one of"},
      {"tackle time from a key", R"({"$type": "AttackBallAction", "TackleTime": {"source": "Config", "key": "T"}})", ""},
      {"tackle time unset", R"({"$type": "AttackBallAction"})", "bots/node.json: TackleTime: is unset"},
      {"tackle time constant", R"({"$type": "AttackBallAction", "TackleTime": {"value": 1}})",
       "bots/node.json: TackleTime: must name a configuration key"},
      {"offset angle defaults to 0", R"({"$type": "RandomizeKickOffsetAngle"})", ""},
      {"unset input position", R"({"$type": "SetInputDirection", "Direction": "KickDirection"})",
       "bots/node.json: Position: is unset"},
      {"unknown button", R"({"$type": "SetInputAction", "Action": "Jump", "Value": true})",
       "bots/node.json: Action: 'Jump' is not one of: Dash, Tackle, Kick"},
      {"unknown direction", R"({"$type": "SetInputDirection", "Direction": "Up", "Position": {"value": [0, 0]}})",
       "bots/node.json: Direction: 'Up' is not one of: MoveDirection, KickDirection"},
      {"unset blackboard value", R"({"$type": "SetBlackboardBool", "Key": "Emoted"})",
       "bots/node.json: Value: is unset"},
  };
  for (const Case& c : cases) {
    const std::string errors = Load({{"bots/node.json", c.json}});
    // A valid node must produce no error at all. A refused one only has to contain the expected
    // text, so further messages beside it are accepted.
    if (c.error.empty())
      EXPECT_EQ(errors, "") << c.what;
    else
      EXPECT_NE(errors.find(c.error), std::string::npos) << c.what << ":\n" << errors;
  }
}

// Nodes built in code are checked when their set freezes, as authored ones are.
TEST(BotNodeTypes, CodeBuiltNodesAreCheckedAtFreeze) {
  sim::AssetDB db;
  auto compare = std::make_unique<ComparisonFP>();
  // Value1 stays unset while Value0 gets a constant, so the checks can tell a missing parameter
  // from one that was given.
  compare->Value0 = bots::AIParam<sim::FP>::Constant(sim::fp::One);
  // Paths are added without an extension, but the errors show them with .json, as they do for
  // authored files.
  db.Add("bots/compare", "ComparisonFP", std::move(compare));
  auto distance = std::make_unique<CheckDistanceToBall>();
  // JSON selects a comparison by name, so a number outside the enumeration can only be planted
  // from code. The message reports the number itself, as there is no name to quote.
  distance->comparison = static_cast<EValueComparison>(9);
  db.Add("bots/distance", "CheckDistanceToBall", std::move(distance));
  std::string text;
  // One Freeze has to report both nodes; stopping at the first bad one would lose an expected
  // message.
  for (const sim::AssetError& e : db.Freeze()) text += e.Text() + "\n";
  EXPECT_NE(text.find("bots/compare.json: Value1: is unset"), std::string::npos) << text;
  // Value0 was set, so its name must not appear anywhere in the errors.
  EXPECT_EQ(text.find("Value0"), std::string::npos) << text;
  EXPECT_NE(text.find("bots/distance.json: comparison: holds 9"), std::string::npos) << text;
}

}  // namespace
}  // namespace ts::bot_nodes
