/*
 * Follows an asset set through its life: lookup by id and type, refused adds, validation messages,
 * overrides before the freeze, the hooks and the digest. Most tests start from SmallSet, a valid
 * set of two assets, and change one thing in it, so a different result can be traced to that
 * change.
 */
#include "platform/sim/asset_db.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/layer_table.h"
#include "platform/sim/testdata/fixture_assets.h"

namespace sim {
namespace {

using ::testing::HasSubstr;

// Shown when an assertion on the number of errors fails, so the surplus ones can be read.
std::string Joined(const std::vector<AssetError>& errors) {
  std::string all;
  for (const AssetError& e : errors) all += e.Text() + "\n";
  return all;
}

TEST(AssetIdTest, IsTheStableHashOfThePathText) {
  // Pinned: every device and build must derive these same ids.
  EXPECT_EQ(AssetIdFromPath("modes/football"), 0x1be943ce88648aabULL);
  // The same text pieced together at run time gives the same id, through the reference form too.
  EXPECT_EQ(AssetIdFromPath("modes/football"), AssetRefFromPath(std::string("modes/") + "football").id);
  // The hash takes the path as written: letter case matters and a file extension is not stripped.
  EXPECT_NE(AssetIdFromPath("modes/football"), AssetIdFromPath("modes/Football"));
  EXPECT_NE(AssetIdFromPath("modes/football"), AssetIdFromPath("modes/football.json"));
}

// A small set: a runner behaviour and settings that name it.
struct SmallSet {
  AssetDB db;
  AssetRef runner;
  AssetRef settings;

  // The runner goes in first because the settings need its reference; validation refuses settings
  // whose behaviour is empty or missing.
  SmallSet() {
    runner = db.Add("behaviours/runner", "Runner", std::make_unique<fixture::Runner>());
    auto s = std::make_unique<fixture::Settings>();
    s->behaviour = runner;
    s->steps = {1_fp, 2_fp};
    settings = db.Add("settings/main", "Settings", std::move(s));
  }
};

TEST(AssetDBTest, FindAssetChecksTheTypeAndNeverFailsLoudly) {
  SmallSet set;
  // The asset is a Runner, so AssetAs finds no exact type match for the base and falls back on
  // dynamic_cast.
  const fixture::Behaviour* b = set.db.FindAsset<fixture::Behaviour>(set.runner);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Speed(), 3_fp);  // through the base: 2 * 1.5
  EXPECT_EQ(b->Path(), "behaviours/runner");
  EXPECT_EQ(b->TypeName(), "Runner");
  EXPECT_NE(set.db.FindAsset<fixture::Runner>(set.runner), nullptr);
  EXPECT_EQ(set.db.FindAsset<fixture::Settings>(set.runner), nullptr);         // wrong type
  EXPECT_EQ(set.db.FindAsset<fixture::Behaviour>(set.settings), nullptr);      // wrong type
  EXPECT_EQ(set.db.FindAsset<fixture::Runner>(AssetRef{12345}), nullptr);      // missing id
  EXPECT_EQ(set.db.FindAsset<Asset>(AssetRef{}), nullptr);                     // empty
}

TEST(AssetDBTest, AddRefusesATakenPathAndAFrozenSet) {
  SmallSet set;
  std::string error;
  // An empty reference is how Add reports failure; the reason goes to `error`.
  EXPECT_TRUE(set.db.Add("behaviours/runner", "Runner", std::make_unique<fixture::Runner>(), &error).IsEmpty());
  EXPECT_THAT(error, HasSubstr("is taken"));
  ASSERT_TRUE(set.db.Freeze().empty());
  // This path is free, so the refusal can only come from the freeze.
  EXPECT_TRUE(set.db.Add("behaviours/other", "Runner", std::make_unique<fixture::Runner>(), &error).IsEmpty());
  EXPECT_THAT(error, HasSubstr("frozen"));
  // Still the two assets of SmallSet: neither refused one was kept.
  EXPECT_EQ(set.db.Count(), 2u);
}

TEST(AssetDBTest, ValidationNamesFileAndFieldForEveryRule) {
  struct Case {
    const char* field;
    const char* message;
    void (*spoil)(fixture::Settings&);
  };
  // Each entry must break exactly one rule, as the loop allows a single error. The last one, for
  // example, sets minSpeed to 20, which has to pass the field's own limits and fail only against
  // maxSpeed.
  const Case cases[] = {
      {"divisor", "must not be 0", [](fixture::Settings& s) { s.divisor = 0_fp; }},
      {"minSpeed", "below the least allowed 0", [](fixture::Settings& s) { s.minSpeed = -0.5_fp; }},
      {"maxSpeed", "above the most allowed 100", [](fixture::Settings& s) { s.maxSpeed = 100.5_fp; }},
      {"count", "above the most allowed 10", [](fixture::Settings& s) { s.count = 11; }},
      {"title", "more than the allowed 16", [](fixture::Settings& s) { s.title = std::string(17, 'x'); }},
      {"mood", "no value of its enumeration", [](fixture::Settings& s) { s.mood = static_cast<fixture::EMood>(1); }},
      {"mask", "layer 0, which the layer table does not name", [](fixture::Settings& s) { s.mask = LayerMask::Of(0); }},
      {"behaviour", "must name an asset", [](fixture::Settings& s) { s.behaviour = {}; }},
      {"behaviour", "missing asset", [](fixture::Settings& s) { s.behaviour = AssetRef{99}; }},
      {"ramp", "keys go in ascending time",
       [](fixture::Settings& s) { s.ramp.count = 2;
         // Two keys count but only the first is moved to time 1, so the second does not come after
         // it.
         s.ramp.keys[0].time = 1_fp; }},
      {"ramp", "a curve has 0 to 16", [](fixture::Settings& s) { s.ramp.count = 17; }},
      {"steps", "more than the allowed 4", [](fixture::Settings& s) { s.steps.assign(5, 1_fp); }},
      {"steps[1]", "must not be 0", [](fixture::Settings& s) { s.steps[1] = 0_fp; }},
      {"items[0].weight", "below the least allowed 0", [](fixture::Settings& s) { s.items = {fixture::Item{-1, {}}}; }},
      {"items[0].target", "missing asset", [](fixture::Settings& s) { s.items = {fixture::Item{1, AssetRef{7}}}; }},
      {"minSpeed", "must not exceed maxSpeed", [](fixture::Settings& s) { s.minSpeed = 20_fp; }},
  };
  for (const Case& c : cases) {
    // A new set for each case, so one spoiled field cannot add errors to the next case.
    SmallSet set;
    c.spoil(*set.db.EditAsset<fixture::Settings>(set.settings));
    const std::vector<AssetError> errors = set.db.Validate();
    ASSERT_EQ(errors.size(), 1u) << c.field << "\n" << Joined(errors);
    EXPECT_EQ(errors[0].file, "settings/main.json");
    EXPECT_EQ(errors[0].field, c.field);
    EXPECT_THAT(errors[0].message, HasSubstr(c.message));
  }
}

TEST(AssetDBTest, AReferenceOfTheWrongKindIsRefused) {
  SmallSet set;
  // The settings name themselves: the asset exists, so only the check of its type can refuse it.
  set.db.EditAsset<fixture::Settings>(set.settings)->behaviour = set.settings;
  const std::vector<AssetError> errors = set.db.Validate();
  ASSERT_EQ(errors.size(), 1u) << Joined(errors);
  EXPECT_EQ(errors[0].Text(), "settings/main.json: behaviour: refers to 'settings/main' of type Settings, but needs an asset of type Behaviour");
}

TEST(AssetDBTest, OverridesApplyBeforeFreezeAndTheDigestCoversThem) {
  SmallSet plain;
  SmallSet overridden;
  // Steps go from {1, 2} to {4, 2}, so a Loaded hook that runs after the edit sums them to 6,
  // where the plain set gives 3.
  overridden.db.EditAsset<fixture::Settings>(overridden.settings)->steps[0] = 4_fp;
  ASSERT_TRUE(plain.db.Freeze().empty());
  ASSERT_TRUE(overridden.db.Freeze().empty());
  EXPECT_NE(plain.db.Digest(), overridden.db.Digest());
  // Loaded saw the overridden value.
  EXPECT_EQ(overridden.db.FindAsset<fixture::Settings>(overridden.settings)->stepTotal, 6_fp);
  // Frozen: no more edits.
  EXPECT_EQ(overridden.db.EditAsset<fixture::Settings>(overridden.settings), nullptr);
}

TEST(AssetDBTest, FreezeRefusesAnOverrideThatBreaksARule) {
  SmallSet set;
  set.db.EditAsset<fixture::Settings>(set.settings)->divisor = 0_fp;
  const std::vector<AssetError> errors = set.db.Freeze();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].field, "divisor");
  // Freeze returned at validation, before any hook ran, so the set can still be corrected and
  // frozen again.
  EXPECT_FALSE(set.db.IsFrozen());
}

TEST(AssetDBTest, LoadedRunsOnceAtFreezeAndDisposedOnceWhenReplaced) {
  // The counters are globals of the fixture, so what earlier tests left in them is cleared first.
  fixture::gLoadedCalls = fixture::gDisposedCalls = 0;
  {
    SmallSet set;
    EXPECT_EQ(fixture::gLoadedCalls, 0);
    ASSERT_TRUE(set.db.Freeze().empty());
    // The second call returns at once because the set is already frozen.
    ASSERT_TRUE(set.db.Freeze().empty());
    // One call although the set holds two assets: just one of them counts its hooks in the
    // fixture.
    EXPECT_EQ(fixture::gLoadedCalls, 1);
    // The loaded state travels with the assets, so the move itself disposes nothing.
    AssetDB moved = std::move(set.db);
    EXPECT_EQ(fixture::gDisposedCalls, 0);
    moved = AssetDB();  // the replaced set is disposed
    EXPECT_EQ(fixture::gDisposedCalls, 1);
  }
  // Leaving the scope destroyed both the moved-from set and the empty one now in `moved`; neither
  // had anything left to dispose.
  EXPECT_EQ(fixture::gDisposedCalls, 1);
  {
    SmallSet neverFrozen;  // never loaded, so never disposed
  }
  EXPECT_EQ(fixture::gDisposedCalls, 1);
}

TEST(AssetDBTest, DigestDependsOnEveryValueAndOnNothingElse) {
  SmallSet a;
  SmallSet b;
  // The two sets hold their assets at different addresses, so equal digests show that no pointer
  // enters the hash. Neither is frozen, which Digest allows.
  EXPECT_EQ(a.db.Digest(), b.db.Digest());
  const uint64_t base = a.db.Digest();
  // Each change alters the settings of a fresh SmallSet, some by as little as one raw unit of a
  // fixed-point number, and must move the digest away from `base`.
  void (*changes[])(fixture::Settings&) = {
      [](fixture::Settings& s) { s.ratio.raw += 1; },
      [](fixture::Settings& s) { s.count = 4; },
      [](fixture::Settings& s) { s.small = 0; },
      [](fixture::Settings& s) { s.word = 1; },
      [](fixture::Settings& s) { s.enabled = false; },
      [](fixture::Settings& s) { s.title = "untitlee"; },
      [](fixture::Settings& s) { s.mood = fixture::EMood::kAngry; },
      [](fixture::Settings& s) { s.mask = LayerMask::Of(3); },
      [](fixture::Settings& s) { s.spot.y.raw = 1; },
      [](fixture::Settings& s) { s.spawn.z = 1_fp; },
      [](fixture::Settings& s) { s.ramp.Add({1_fp, 1_fp, 0_fp, 0_fp}); },
      [](fixture::Settings& s) { s.tint.a = 254; },
      [](fixture::Settings& s) { s.behaviour = AssetRef{1}; },
      [](fixture::Settings& s) { s.steps.push_back(1_fp); },
      [](fixture::Settings& s) { s.items.push_back({}); },
      // The same numbers moved between neighbouring fields.
      [](fixture::Settings& s) { std::swap(s.minSpeed, s.maxSpeed); },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    SmallSet changed;
    changes[i](*changed.db.EditAsset<fixture::Settings>(changed.settings));
    // The index is printed because the lambdas have no names to tell them apart.
    EXPECT_NE(changed.db.Digest(), base) << "change " << i;
  }
}

}  // namespace
}  // namespace sim
