// The character tuning asset: its code defaults, the shipped asset read back
// field by field, and the content rules around it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/sim/asset_db.h"
#include "platform/sim/fp_decimal.h"
#include "platform/sim/layer_table.h"
#include "simulation/character/character_asset.h"
#include "simulation/session/content_test_fixture.h"

namespace ts {
namespace {

using sim::FP;

// Every field of an asset as visited: numbers, curves and masks, in order.
class FieldCollector final : public sim::FieldVisitor {
 public:
  // One visited field, its kind told by the pointers: a curve if curve is set, a mask if mask is
  // set, otherwise a number. The pointers lead into the visited asset, which must therefore
  // outlive the collected values.
  struct Value {
    std::string name;
    FP number;
    const sim::FPCurve* curve = nullptr;
    const sim::LayerMask* mask = nullptr;
  };
  // Repeated names are kept, which lets a test notice a field that is visited twice.
  std::vector<Value> values;

 protected:
  // The rule is ignored, since checking limits is the loader's part; the number is copied, unlike
  // curves and masks.
  void VisitFP(std::string_view name, FP& v, const sim::FPRule&) override { values.push_back({std::string(name), v}); }
  void VisitCurve(std::string_view name, sim::FPCurve& v) override { values.push_back({std::string(name), {}, &v}); }
  void VisitLayerMask(std::string_view name, sim::LayerMask& v) override {
    values.push_back({std::string(name), {}, nullptr, &v});
  }
  // The asset consists of numbers, curves and masks, so any other kind is reported as a failure.
  // The failure does not stop the visit and the field is not collected; a new kind needs its own
  // member in Value and its own branch in both field loops.
  void VisitBool(std::string_view name, bool&) override { Unexpected(name); }
  void VisitInt(std::string_view name, int64_t&, int64_t, int64_t, const sim::IntRule&) override { Unexpected(name); }
  void VisitUInt64(std::string_view name, uint64_t&) override { Unexpected(name); }
  void VisitText(std::string_view name, std::string&, const sim::TextRule&) override { Unexpected(name); }
  void VisitEnum(std::string_view name, int32_t&, std::span<const sim::EnumName>) override { Unexpected(name); }
  void VisitVector2(std::string_view name, sim::FPVector2&) override { Unexpected(name); }
  void VisitVector3(std::string_view name, sim::FPVector3&) override { Unexpected(name); }
  void VisitColor(std::string_view name, sim::Color&) override { Unexpected(name); }
  void VisitRef(std::string_view name, sim::AssetRef&, const sim::RefRule&) override { Unexpected(name); }
  void VisitRecord(std::string_view name, sim::RecordAccess&) override { Unexpected(name); }
  void VisitList(std::string_view name, sim::ListAccess&, const sim::ListRule&) override { Unexpected(name); }
  void VisitComponents(std::string_view name, sim::ComponentPrototypeSet&) override { Unexpected(name); }

 private:
  static void Unexpected(std::string_view name) { ADD_FAILURE() << "a field of an unexpected kind: " << name; }
};

// VisitFields hands out mutable references and so is not const. The defaults test passes an object
// that is itself declared const, so a write through this cast would be undefined behaviour.
FieldCollector Collect(const ASCharacter& a) {
  FieldCollector c;
  const_cast<ASCharacter&>(a).VisitFields(c);  // the collector only reads
  return c;
}

TEST(CharacterAsset, ANewAssetHoldsTheCodeDefaultsAndZeroElsewhere) {
  // Raw fixed-point values with 16 fraction bits: 98304 / 65536 is 1.5, 16384 is a quarter, and
  // 13107 is just under 0.2.
  const std::map<std::string, int64_t> defaults = {
      {"AverageVelocityAdjustmentSpeed", 13107},  {"TurnRateRush", 10 << 16},
      {"TurnRateTackle", 5 << 16},                {"HoldBallBufferTime", 13107},
      {"DodgeBufferTime", 13107},                 {"KickBufferTimeDodge", 13107},
      {"KickBufferTimeTackle", 16384},            {"AutoLobDistanceThresholdMultiplier", 32768},
      {"AutoLobRaycastRadiusAim", 2 << 16},       {"AutoLobRaycastRadiusTap", 98304},
      {"AutoLobAllyThreshold", 10 << 16},         {"respawnTime", 3 << 16},
      {"maxGoalAreaDribbleDistance", 7 << 16},    {"goalX", 40 << 16},
      {"goalPostsY", 3 << 16},
  };
  const ASCharacter a;
  std::set<std::string> seen;
  // The loop binds to a member of the temporary collector, which keeps the whole temporary alive
  // until the loop ends.
  for (const FieldCollector::Value& v : Collect(a).values) {
    EXPECT_TRUE(seen.insert(v.name).second) << "visited twice: " << v.name;
    if (v.curve != nullptr) {
      EXPECT_EQ(v.curve->count, 0) << v.name;
    } else if (v.mask != nullptr) {
      EXPECT_EQ(v.mask->bits, 0u) << v.name;
    } else {
      const auto d = defaults.find(v.name);
      // A number missing from the table must be 0, so a new initialiser in the header fails here
      // until it gets an entry.
      EXPECT_EQ(v.number.raw, d != defaults.end() ? d->second : 0) << v.name;
    }
  }
  // The other direction: a table entry whose field is no longer visited would otherwise go
  // unnoticed.
  for (const auto& [name, raw] : defaults) EXPECT_TRUE(seen.count(name)) << name;
}

// Goes through the decimal text rather than a double, so an authored 1.8 is parsed from "1.8" and
// compares exactly with the loaded value. A failed parse is reported, yet a value is still
// returned, because a fatal assertion cannot be used in a function that returns one.
sim::FP Number(const nlohmann::json& j) {
  const sim::DecimalResult r = sim::ParseDecimal(j.dump());
  EXPECT_TRUE(r.ok()) << j.dump();
  return r.value;
}

// Reads the same file twice, once through the content loader and once as plain JSON, and compares
// the two for each visited field.
TEST(CharacterAsset, TheShippedAssetSetsEveryFieldAndLoadsAsWritten) {
  test::ContentFiles files;
  sim::AssetDB assets;
  const auto errors = files.Load(assets);
  ASSERT_TRUE(errors.empty()) << test::Joined(errors);
  const auto* a = assets.FindAsset<ASCharacter>(sim::AssetRefFromPath("characters/default"));
  ASSERT_NE(a, nullptr);
  std::ifstream in(std::string(TURFSTORM_SOURCE_DIR) + "/content/characters/default.json");
  const nlohmann::json json = nlohmann::json::parse(in);

  for (const FieldCollector::Value& v : Collect(*a).values) {
    SCOPED_TRACE(v.name);
    // Fatal, because indexing a const JSON object with an absent key is undefined.
    ASSERT_TRUE(json.contains(v.name)) << "the shipped asset leaves it at its default";
    const nlohmann::json& authored = json[v.name];
    if (v.curve != nullptr) {
      // The sizes must agree before the loop, which uses the authored length to index the loaded
      // keys.
      ASSERT_EQ(static_cast<size_t>(v.curve->count), authored.size());
      ASSERT_GT(v.curve->count, 0);
      for (size_t k = 0; k < authored.size(); ++k) {
        const sim::FPCurveKey& key = v.curve->keys[k];
        EXPECT_EQ(key.time, Number(authored[k][0]));
        EXPECT_EQ(key.value, Number(authored[k][1]));
        EXPECT_EQ(key.inTangent, authored[k].size() == 4 ? Number(authored[k][2]) : FP{});
        EXPECT_EQ(key.outTangent, authored[k].size() == 4 ? Number(authored[k][3]) : FP{});
      }
    } else if (v.mask != nullptr) {
      sim::LayerMask expected;
      // Rebuilds the mask by joining the bit of each named layer, using the layer table of the
      // same load.
      for (const auto& layer : authored) expected = expected | sim::LayerMask::Of(assets.Layers()->LayerIndex(layer.get<std::string>()));
      EXPECT_EQ(*v.mask, expected);
      // An empty authored list would pass the comparison above, so emptiness is ruled out
      // separately.
      EXPECT_NE(v.mask->bits, 0u);
    } else {
      EXPECT_EQ(v.number, Number(authored));
    }
  }
}

// Each case changes one piece of text in otherwise shipped content and expects a load error
// containing the given part; further errors beside it are allowed.
TEST(CharacterAsset, ContentRulesAroundTheCharacterBehaviour) {
  struct Case {
    const char* name;
    std::string file, from, to;
    std::string error;  // a part of the expected message
  };
  const Case cases[] = {
      {"a zero standing height", "characters/default.json", "\"PlayerHeightStanding\": 1.8",
       "\"PlayerHeightStanding\": 0", "PlayerHeightStanding"},
      {"no behaviour", "prototypes/character.json", "\"Behaviour\": \"characters/default\",", "",
       "Behaviour"},
      {"a behaviour that is none", "prototypes/character.json", "\"characters/default\"", "\"modes/football\"",
       "CharacterBehaviour"},
      {"a second character with another behaviour", "prototypes/ball.json", "\"components\": {",
       "\"components\": { \"Character\": { \"Behaviour\": \"characters/other\" },", "one behaviour drives every character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh files for every case, so that edits do not add up.
    test::ContentFiles files;
    // Present in all cases although only the last refers to it. There the reference has to
    // resolve, so that the complaint is about a second behaviour and not about a missing asset.
    files.Add("characters/other.json", R"({ "$type": "ASCharacter", "PlayerHeightStanding": 2 })");
    files.Edit(c.file, c.from, c.to);
    sim::AssetDB assets;
    const std::string errors = test::Joined(files.Load(assets));
    EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
  }
  // The same behaviour twice is fine.
  test::ContentFiles files;
  // The counterpart of the last case: two prototypes may both have a Character as long as they
  // name the same behaviour.
  files.Edit("prototypes/ball.json", "\"components\": {",
             "\"components\": { \"Character\": { \"Behaviour\": \"characters/default\" },");
  sim::AssetDB assets;
  const auto errors = files.Load(assets);
  EXPECT_TRUE(errors.empty()) << test::Joined(errors);
}

}  // namespace
}  // namespace ts
