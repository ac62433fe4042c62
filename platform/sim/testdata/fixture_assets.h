// Small asset types for the asset and content tests: one of every field kind,
// a polymorphic behaviour, hooks that count their calls.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/sim/asset.h"
#include "platform/sim/asset_db.h"
#include "platform/sim/asset_registry.h"

namespace fixture {

using sim::operator""_fp;

// The values leave a gap at 1, so a mood's number is not its position in kMoodNames: Angry is 2
// but sits at index 1.
enum class EMood : int32_t { kCalm = 0, kAngry = 2 };
inline constexpr sim::EnumName kMoodNames[] = {{"Calm", 0}, {"Angry", 2}};
// The argument picks this overload by its type; its value is ignored.
inline std::span<const sim::EnumName> EnumNames(EMood) { return kMoodNames; }

// A behaviour asset: systems would find it as the base and call through it.
class Behaviour : public sim::Asset {
 public:
  sim::FP baseSpeed = 2_fp;
  virtual sim::FP Speed() const = 0;
  void VisitFields(sim::FieldVisitor& v) override { v.Field("baseSpeed", baseSpeed); }
};

class Runner final : public Behaviour {
 public:
  sim::FP boost = 1.5_fp;
  // With the defaults this gives 2 * 1.5 = 3.
  sim::FP Speed() const override { return baseSpeed * boost; }
  void VisitFields(sim::FieldVisitor& v) override {
    // The override replaces the base's visit, so without this call baseSpeed would no longer reach
    // the visitor for a Runner.
    Behaviour::VisitFields(v);
    v.Field("boost", boost);
  }
};

struct Item {
  int32_t weight = 1;
  sim::AssetRef target;
  void VisitFields(sim::FieldVisitor& v) {
    v.Field("weight", weight, {.min = 0});
    v.Field("target", target);
  }
};

// Counts the hook calls of every Settings asset.
inline int gLoadedCalls = 0;
inline int gDisposedCalls = 0;

class Settings final : public sim::Asset {
 public:
  sim::FP ratio = 0.2_fp;
  sim::FP divisor = 1_fp;
  sim::FP minSpeed = 0_fp;
  sim::FP maxSpeed = 10_fp;
  int32_t count = 3;
  int8_t small = -1;
  uint64_t word = 0;
  bool enabled = true;
  std::string title = "untitled";
  EMood mood = EMood::kCalm;
  sim::FPVector2 spot;
  sim::FPVector3 spawn = {0_fp, 1_fp, 0_fp};
  sim::FPCurve ramp;
  sim::LayerMask mask;
  sim::Color tint = {127, 127, 127, 255};
  sim::AssetRef behaviour;
  sim::EntityPrototypeRef prototype;
  std::vector<sim::FP> steps;
  std::vector<Item> items;

  // Built by Loaded from the final values.
  sim::FP stepTotal;

  // stepTotal is left out because Loaded derives it. The rules on minSpeed and maxSpeed cover one
  // end each; together with Validate they give 0 <= minSpeed <= maxSpeed <= 100.
  void VisitFields(sim::FieldVisitor& v) override {
    v.Field("ratio", ratio);
    v.Field("divisor", divisor, {.nonZero = true});
    v.Field("minSpeed", minSpeed, {.min = 0_fp});
    v.Field("maxSpeed", maxSpeed, {.max = 100_fp});
    v.Field("count", count, {.min = 0, .max = 10});
    v.Field("small", small);
    v.Field("word", word);
    v.Field("enabled", enabled);
    v.Field("title", title, {.maxBytes = 16});
    v.Field("mood", mood);
    v.Field("spot", spot);
    v.Field("spawn", spawn);
    v.Field("ramp", ramp);
    v.Field("mask", mask);
    v.Field("tint", tint);
    v.Field("behaviour", behaviour, {.required = true, .kind = sim::KindOf<Behaviour>("Behaviour")});
    v.Field("prototype", prototype);
    // The first rule limits the length of the list; the second is an FP rule and concerns the
    // elements.
    v.Field("steps", steps, {.maxCount = 4}, sim::FPRule{.nonZero = true});
    v.Field("items", items);
  }
  void Validate(sim::AssetValidation& v) const override {
    // Compares two fields, which a rule on a single field cannot do. Equal speeds pass; minSpeed 5
    // with maxSpeed 3 fails and is reported under minSpeed.
    if (minSpeed > maxSpeed) v.Fail("minSpeed", "must not exceed maxSpeed");
  }
  void Loaded(const sim::AssetDB&) override {
    ++gLoadedCalls;
    // Starting from zero keeps a repeated call from adding the steps twice: steps of 1 and 2 give
    // 3 each time.
    stepTotal = {};
    for (sim::FP s : steps) stepTotal += s;
  }
  void Disposed() override { ++gDisposedCalls; }
};

// Behaviour is abstract and Item is no asset, so neither is registered by itself.
inline void RegisterFixtureTypes(sim::AssetRegistry& registry) {
  registry.RegisterAsset<Runner>("Runner");
  registry.RegisterAsset<Settings>("Settings");
}

}  // namespace fixture
