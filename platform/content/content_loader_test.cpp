/*
 * Runs the loader on the fixture folder testdata/basic and on altered copies of it. Loader
 * supplies a registry with the fixture types, and Scratch gives a test its own copy to edit on
 * disk before loading. The tests cover exact field values, defaults, one error per kind of
 * mistake, keeping the earlier content on failure, the digest, and entities created from loaded
 * prototypes. Edits search for literal text in the fixture files, and the asset count and the
 * pinned digest describe the same files, so a change to the fixture usually needs a change here
 * too.
 */
#include "platform/content/content_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/sim/entity_prototype.h"
#include "platform/sim/layer_table.h"
#include "platform/sim/testdata/fixture_assets.h"
#include "platform/sim/testdata/fixture_prototypes.h"

namespace content {
namespace {

namespace fs = std::filesystem;
using sim::operator""_fp;
using ::testing::HasSubstr;

// Loaded in place and not written to; tests that alter content do so in a Scratch copy.
const fs::path kBasic = fs::path(TURFSTORM_SOURCE_DIR) / "platform/content/testdata/basic";

// One line per error, for the output of a failed assertion.
std::string Joined(const std::vector<sim::AssetError>& errors) {
  std::string all;
  for (const sim::AssetError& e : errors) all += e.Text() + "\n";
  return all;
}

// A scratch copy of a fixture folder, removed afterwards.
class Scratch {
 public:
  explicit Scratch(const fs::path& from) {
    const char* base = std::getenv("TURFSTORM_DATA_DIR");
    // An unset and an empty variable both fall back to the system's temporary folder.
    fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path();
    static int counter = 0;
    // The process id keeps test processes running side by side apart, and the counter keeps the
    // copies within one process apart.
    dir_ = root / ("content_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // A run that ended without its destructors may have left a folder of this name. Its files
    // would be loaded along with the copied ones, so it goes first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(from, dir_, fs::copy_options::recursive);
  }
  ~Scratch() { fs::remove_all(dir_); }

  const fs::path& dir() const { return dir_; }
  // A file that cannot be opened reads as empty text, so Edit then fails on its search instead of
  // passing quietly.
  std::string Read(const std::string& file) const {
    std::ifstream in(dir_ / file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Replaces the whole file, or creates it together with its folders. The stream is a temporary
  // that closes at the end of its statement, so the text is on disk before a load follows.
  void Write(const std::string& file, const std::string& text) const {
    fs::create_directories((dir_ / file).parent_path());
    std::ofstream(dir_ / file) << text;
  }
  // Replaces the first `from` in a file by `to`.
  void Edit(const std::string& file, const std::string& from, const std::string& to) const {
    std::string text = Read(file);
    const size_t at = text.find(from);
    // The assertion leaves only Edit, not the test that called it. The test goes on with the
    // unedited copy but is already marked as failed, and the output shows the text that was not
    // found.
    ASSERT_NE(at, std::string::npos) << from;
    Write(file, text.replace(at, from.size(), to));
  }

 private:
  fs::path dir_;
};

// The registry is filled once in the constructor and only read by Load, so one Loader can serve
// many loads and databases.
struct Loader {
  sim::AssetRegistry types;
  Loader() {
    fixture::RegisterFixtureTypes(types);
    fixture::RegisterFixturePrototypes(types);
  }
  std::vector<sim::AssetError> Load(const fs::path& folder, sim::AssetDB& db) const {
    return LoadContent(folder, types, db);
  }
};

// Looks up a Settings asset without handing a null to the caller. A missing asset is recorded as a
// failure and a default Settings returned, so the comparisons that follow fail one by one instead
// of crashing. That default is static because the function returns a reference.
const fixture::Settings& SettingsAt(const sim::AssetDB& db, const char* path) {
  const fixture::Settings* s = db.FindAsset<fixture::Settings>(sim::AssetRefFromPath(path));
  EXPECT_NE(s, nullptr) << path;
  static const fixture::Settings kNone;
  return s ? *s : kNone;
}

TEST(ContentLoaderTest, ReadsEveryFieldKindExactlyAndSkipsClientAssets) {
  Loader loader;
  sim::AssetDB db;
  // The second Load runs only when the first reported errors, to print them.
  ASSERT_TRUE(loader.Load(kBasic, db).empty()) << Joined(loader.Load(kBasic, db));
  EXPECT_EQ(db.Count(), 6u);  // client/menu.json and README.md are not read
  ASSERT_NE(db.Layers(), nullptr);
  // A layer's index is its place in the table's list; the mask below depends on it.
  EXPECT_EQ(db.Layers()->LayerIndex("Arena"), 3);

  const fixture::Settings& s = SettingsAt(db, "settings/main");
  // The file has -0.2, and -0.2 * 65536 = -13107.2, which is cut toward zero.
  EXPECT_EQ(s.ratio.raw, -13107);
  // The file has 1.0000152587890624, which times 65536 is just under 65537 and is cut to 65536.
  // The nearest double is exactly 1 + 1/65536 and would give 65537.
  EXPECT_EQ(s.divisor.raw, 65536);  // from the digits, not from the nearest binary fraction
  EXPECT_EQ(s.minSpeed, 0.5_fp);
  EXPECT_EQ(s.maxSpeed, 25_fp);
  EXPECT_EQ(s.count, 7);
  EXPECT_EQ(s.small, -128);
  // The largest 64-bit value fits neither a signed 64-bit integer nor a double exactly, so it
  // shows that the digits are read directly as unsigned.
  EXPECT_EQ(s.word, UINT64_MAX);
  EXPECT_FALSE(s.enabled);
  EXPECT_EQ(s.title, "Main");
  EXPECT_EQ(s.mood, fixture::EMood::kAngry);
  EXPECT_EQ(s.spot, (sim::FPVector2{-1.5_fp, 2_fp}));
  EXPECT_EQ(s.spawn, (sim::FPVector3{0_fp, sim::FP::FromRaw(13107), -40_fp}));
  ASSERT_EQ(s.ramp.count, 3);
  // The middle key is written with four numbers, [0.5, 0.25, 1, 1], and brings its own tangents.
  // The last is written [1, 1], so its tangents stay 0. Evaluating at a key's time must give that
  // key's value.
  EXPECT_EQ(s.ramp.keys[1].time, 0.5_fp);
  EXPECT_EQ(s.ramp.keys[1].outTangent, 1_fp);
  EXPECT_EQ(s.ramp.keys[2].inTangent, 0_fp);
  EXPECT_EQ(s.ramp.Evaluate(0.5_fp), 0.25_fp);
  // "Player" is layer 1 and "Arena" layer 3, so the mask is 2 + 8 = 10.
  EXPECT_EQ(s.mask.bits, 0b1010u);
  // Written as "#ff8000c0": ff is 255, 80 is 128, 00 is 0, and c0 is the alpha, 192.
  EXPECT_EQ(s.tint, (sim::Color{255, 128, 0, 192}));
  EXPECT_EQ(s.behaviour, sim::AssetRefFromPath("behaviours/runner"));
  EXPECT_EQ(s.prototype.id, sim::AssetIdFromPath("prototypes/striker"));
  EXPECT_EQ(s.steps, (std::vector<sim::FP>{0.25_fp, 1_fp, 300_fp}));
  ASSERT_EQ(s.items.size(), 2u);
  EXPECT_EQ(s.items[0].weight, 4);
  EXPECT_EQ(s.items[0].target, sim::AssetRefFromPath("settings/minimal"));
  EXPECT_EQ(s.items[1].weight, 1);  // the record's own default
  EXPECT_TRUE(s.items[1].target.IsEmpty());

  // The asset's own type is Runner; it is found here through its base type Behaviour.
  const fixture::Behaviour* runner = db.FindAsset<fixture::Behaviour>(s.behaviour);
  ASSERT_NE(runner, nullptr);
  // Multiplied in fixed point on both sides, so the expected value carries the same rounding as
  // the asset's own result.
  EXPECT_EQ(runner->Speed(), 2.5_fp * 1.2_fp);
}

TEST(ContentLoaderTest, FieldsLeftOutKeepTheirCodeDefaults) {
  Loader loader;
  sim::AssetDB db;
  ASSERT_TRUE(loader.Load(kBasic, db).empty());
  const fixture::Settings& s = SettingsAt(db, "settings/minimal");
  // Most comparisons are with a freshly built Settings rather than with literals, so changing a
  // default in code does not break this test.
  const fixture::Settings defaults;
  EXPECT_EQ(s.ratio.raw, 13107);
  EXPECT_EQ(s.divisor, defaults.divisor);
  EXPECT_EQ(s.count, defaults.count);
  EXPECT_EQ(s.small, defaults.small);
  EXPECT_EQ(s.enabled, defaults.enabled);
  EXPECT_EQ(s.title, defaults.title);
  EXPECT_EQ(s.mood, defaults.mood);
  EXPECT_EQ(s.tint, defaults.tint);
  EXPECT_EQ(s.spawn, defaults.spawn);
  EXPECT_EQ(s.ramp.count, 0);
  EXPECT_TRUE(s.steps.empty());
  EXPECT_TRUE(s.items.empty());
}

// One way to break the fixture and the single error it must cause. An empty field means that the
// error concerns the file as a whole, and message need only be a part of the reported text.
struct BadContent {
  const char* what;
  std::function<void(const Scratch&)> spoil;
  const char* file;
  const char* field;
  const char* message;
};

TEST(ContentLoaderTest, EveryErrorNamesFileAndFieldAndLeavesThePreviousContent) {
  const std::string main = "settings/main.json";
  // Some numbers here are chosen for fixed point. A divisor of 0.00001 is 0.655 raw units and is
  // cut to 0, so it counts as zero although its text does not. A minSpeed of -0.00002 is -1.31
  // units and becomes -1, just below the least; -0.00001 would be cut to 0 and pass. Rows about
  // syntax, names and value types fail while files are read; rows about ranges, lengths, zero
  // divisors and the type of a referenced asset fail later, in validation.
  const BadContent cases[] = {
      {"bad JSON", [&](const Scratch& s) { s.Edit(main, "\"count\": 7,", "\"count\": 7,,"); }, "settings/main.json", "",
       "is not valid JSON: parse error at line 7, column 14"},
      {"repeated key", [&](const Scratch& s) { s.Edit(main, "\"count\": 7,", "\"count\": 7, \"count\": 8,"); },
       "settings/main.json", "", "\"count\" appears twice"},
      {"not an object", [&](const Scratch& s) { s.Write(main, "[1, 2]"); }, "settings/main.json", "", "one JSON object"},
      {"no type", [&](const Scratch& s) { s.Edit(main, "\"$type\": \"Settings\",", ""); }, "settings/main.json", "",
       "has no \"$type\""},
      {"unknown type", [&](const Scratch& s) { s.Edit(main, "\"Settings\"", "\"Setings\""); }, "settings/main.json", "",
       "unknown asset type 'Setings'"},
      {"unknown field", [&](const Scratch& s) { s.Edit(main, "\"minSpeed\"", "\"minSped\""); }, "settings/main.json",
       "minSped", "is not a field of this asset"},
      {"unknown field in a record", [&](const Scratch& s) { s.Edit(main, "\"weight\": 4", "\"wieght\": 4"); },
       "settings/main.json", "items[0].wieght", "is not a field of this record"},
      {"wrong field type", [&](const Scratch& s) { s.Edit(main, "\"ratio\": -0.2", "\"ratio\": \"-0.2\""); },
       "settings/main.json", "ratio", "must be a number, not a string"},
      {"fraction in an integer", [&](const Scratch& s) { s.Edit(main, "\"count\": 7", "\"count\": 7.5"); },
       "settings/main.json", "count", "must be a whole number"},
      {"integer wider than its field", [&](const Scratch& s) { s.Edit(main, "\"small\": -128", "\"small\": -129"); },
       "settings/main.json", "small", "outside the field's range -128 to 127"},
      {"number too large for FP", [&](const Scratch& s) { s.Edit(main, "\"maxSpeed\": 2.5e1", "\"maxSpeed\": 2.5e14"); },
       "settings/main.json", "maxSpeed", "too large for a fixed-point number"},
      {"out of range", [&](const Scratch& s) { s.Edit(main, "\"count\": 7", "\"count\": 11"); }, "settings/main.json",
       "count", "above the most allowed 10"},
      {"below the least", [&](const Scratch& s) { s.Edit(main, "\"minSpeed\": 0.5", "\"minSpeed\": -0.00002"); },
       "settings/main.json", "minSpeed", "is -0.00002, below the least allowed 0"},
      {"zero divisor", [&](const Scratch& s) { s.Edit(main, "1.0000152587890624", "0.00001"); }, "settings/main.json",
       "divisor", "must not be 0"},
      {"zero divisor in a list", [&](const Scratch& s) { s.Edit(main, "[0.25, 1, 300]", "[0.25, 0, 300]"); },
       "settings/main.json", "steps[1]", "must not be 0"},
      {"dangling reference", [&](const Scratch& s) { s.Edit(main, "\"behaviours/runner\"", "\"behaviours/walker\""); },
       "settings/main.json", "behaviour", "refers to 'behaviours/walker', which is no asset of this content"},
      {"dangling reference in a record",
       [&](const Scratch& s) { s.Edit(main, "\"settings/minimal\"", "\"settings/minimal.json\""); },
       "settings/main.json", "items[0].target", "which is no asset"},
      {"reference of the wrong kind", [&](const Scratch& s) { s.Edit(main, "\"behaviours/runner\"", "\"layers\""); },
       "settings/main.json", "behaviour", "of type LayerTable, but needs an asset of type Behaviour"},
      {"required reference left out", [&](const Scratch& s) { s.Write("settings/minimal.json", "{\"$type\": \"Settings\"}"); },
       "settings/minimal.json", "behaviour", "must name an asset"},
      {"entity prototype reference of the wrong kind",
       [&](const Scratch& s) { s.Edit(main, "\"prototypes/striker\"", "\"behaviours/runner\""); }, "settings/main.json",
       "prototype", "of type Runner, but needs an asset of type EntityPrototype"},
      {"component field out of range",
       [&](const Scratch& s) { s.Edit("prototypes/striker.json", "\"team\": 1", "\"team\": 2"); },
       "prototypes/striker.json", "components.Unit.team", "above the most allowed 1"},
      {"unknown component", [&](const Scratch& s) { s.Edit("prototypes/striker.json", "\"Roster\"", "\"Rooster\""); },
       "prototypes/striker.json", "components.Rooster", "names no component that has a prototype"},
      {"unknown field of a component",
       [&](const Scratch& s) { s.Edit("prototypes/striker.json", "\"speed\"", "\"sped\""); }, "prototypes/striker.json",
       "components.Unit.sped", "is not a field of this record"},
      {"collider on two layers", [&](const Scratch& s) { s.Edit("maps/pitch.json", "[\"Arena\"]", "[\"Arena\", \"Ball\"]"); },
       "maps/pitch.json", "entities[1].components.PhysicsCollider2D.layer", "must name exactly one layer"},
      {"unknown enumeration name", [&](const Scratch& s) { s.Edit(main, "\"Angry\"", "\"Sad\""); }, "settings/main.json",
       "mood", "'Sad' is not one of: Calm, Angry"},
      {"vector of the wrong size", [&](const Scratch& s) { s.Edit(main, "[-1.5, 2]", "[-1.5, 2, 3]"); },
       "settings/main.json", "spot", "must be a list of 2 numbers"},
      {"curve key out of order", [&](const Scratch& s) { s.Edit(main, "[1, 1]]", "[0.4, 1]]"); }, "settings/main.json",
       "ramp[2]", "keys go in ascending time"},
      {"curve key of three numbers", [&](const Scratch& s) { s.Edit(main, "[1, 1]]", "[1, 1, 0]]"); },
       "settings/main.json", "ramp[2]", "must be [time, value]"},
      {"unknown layer", [&](const Scratch& s) { s.Edit(main, "\"Arena\"]", "\"Walls\"]"); }, "settings/main.json", "mask",
       "names the layer 'Walls'"},
      {"bad colour", [&](const Scratch& s) { s.Edit(main, "\"#ff8000c0\"", "[255, 128, 256]"); }, "settings/main.json",
       "tint", "each 0 to 255"},
      {"text too long", [&](const Scratch& s) { s.Edit(main, "\"Main\"", "\"Main menu settings\""); },
       "settings/main.json", "title", "18 bytes long, more than the allowed 16"},
      {"list too long", [&](const Scratch& s) { s.Edit(main, "[0.25, 1, 300]", "[1, 2, 3, 4, 5]"); },
       "settings/main.json", "steps", "5 elements, more than the allowed 4"},
      {"the asset's own rule", [&](const Scratch& s) { s.Edit(main, "\"minSpeed\": 0.5", "\"minSpeed\": 30"); },
       "settings/main.json", "minSpeed", "must not exceed maxSpeed"},
      {"repeated layer", [&](const Scratch& s) { s.Edit("layers.json", "\"Arena\"]", "\"Arena\", \"Ball\"]"); }, "layers.json",
       "layers[4]", "repeats the layer 'Ball'"},
      {"second layer table", [&](const Scratch& s) { s.Write("more_layers.json", "{\"$type\": \"LayerTable\"}"); },
       "more_layers.json", "", "second layer table"},
      {"nesting too deep", [&](const Scratch& s) { s.Write("deep.json", std::string(100, '[') + std::string(100, ']')); },
       "deep.json", "", "nesting deeper than 64"},
  };
  Loader loader;
  for (const BadContent& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a database that holds good content, so a failed load has something to
    // damage.
    sim::AssetDB db;
    ASSERT_TRUE(loader.Load(kBasic, db).empty());
    const uint64_t before = db.Digest();

    Scratch scratch(kBasic);
    c.spoil(scratch);
    const std::vector<sim::AssetError> errors = loader.Load(scratch.dir(), db);
    // Exactly one: a mistake must not set off follow-up errors in the same file or in files that
    // refer to it. A new case therefore has to break one thing only.
    ASSERT_EQ(errors.size(), 1u) << Joined(errors);
    EXPECT_EQ(errors[0].file, c.file);
    EXPECT_EQ(errors[0].field, c.field);
    // The wording can tell close cases apart. The curve row expects "keys go in ascending time",
    // which a key at the same time as its predecessor would not match, as that message says
    // "strictly ascending".
    EXPECT_THAT(errors[0].message, HasSubstr(c.message));
    // Nothing half-loaded: the earlier content is still there, unchanged.
    EXPECT_EQ(db.Count(), 6u);
    // The count alone would miss a changed value; the digest covers the values as well.
    EXPECT_EQ(db.Digest(), before);
  }
}

TEST(ContentLoaderTest, AFailedFirstLoadLeavesNothing) {
  Loader loader;
  sim::AssetDB db;
  Scratch scratch(kBasic);
  // Puts a boolean where a number belongs, so the file parses and the failure comes from reading a
  // field.
  scratch.Edit("behaviours/runner.json", "1.2", "true");
  ASSERT_FALSE(loader.Load(scratch.dir(), db).empty());
  // The loader fills a database of its own and moves it over only on success, so the caller's
  // stays empty.
  EXPECT_EQ(db.Count(), 0u);
}

TEST(ContentLoaderTest, AMissingFolderOrAFrozenSetIsRefused) {
  Loader loader;
  sim::AssetDB db;
  std::vector<sim::AssetError> errors = loader.Load(kBasic / "no_such_folder", db);
  ASSERT_EQ(errors.size(), 1u);
  // For a missing folder the error's file is the folder itself, and Text puts it before the
  // message.
  EXPECT_THAT(errors[0].Text(), HasSubstr("no_such_folder: is not a content folder"));

  ASSERT_TRUE(loader.Load(kBasic, db).empty());
  // Freezing succeeds on the loaded content; from here on the loader must refuse this database,
  // even for the very same files.
  ASSERT_TRUE(db.Freeze().empty());
  errors = loader.Load(kBasic, db);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].message, HasSubstr("a match is using"));
  // A replaced database would have come back unfrozen, so this also shows that the old one was
  // left in place.
  EXPECT_TRUE(db.IsFrozen());
}

TEST(ContentLoaderTest, DigestIsStableAndChangesWithAnyAuthoredValue) {
  Loader loader;
  sim::AssetDB db;
  ASSERT_TRUE(loader.Load(kBasic, db).empty());
  // The base that every altered copy below is compared with.
  const uint64_t base = db.Digest();
  // Pinned: the digest must be the same on every device and build.
  EXPECT_EQ(base, 0x2d82d097e1055a47ull);

  // The same content elsewhere, with other spacing and member order, gives the same digest.
  {
    Scratch moved(kBasic);
    // Same values in other spelling: 25e-1 is 2.5 and 1.20 is 1.2, with the members reordered and
    // the type last. The digest must depend on the values read, not on the text.
    moved.Write("behaviours/runner.json", "{\"boost\":1.20,\"baseSpeed\":25e-1,\"$type\":\"Runner\"}");
    sim::AssetDB again;
    ASSERT_TRUE(loader.Load(moved.dir(), again).empty());
    EXPECT_EQ(again.Digest(), base);
  }
  const std::pair<const char*, const char*> edits[] = {
      {"\"ratio\": -0.2", "\"ratio\": -0.20002"},  // one raw unit
      {"\"count\": 7", "\"count\": 6"},
      {"\"enabled\": false", "\"enabled\": true"},
      {"\"Main\"", "\"Maim\""},
      {"\"Angry\"", "\"Calm\""},
      {"[\"Player\", \"Arena\"]", "[\"Player\"]"},
      {"#ff8000c0", "#ff8000c1"},
      {"[-1.5, 2]", "[-1.5, 2.00002]"},
      {"[0, 0.2, -40]", "[0, 0.2, 40]"},
      {"[0.5, 0.25, 1, 1]", "[0.5, 0.25, 1, 0]"},
      {"\"prototypes/striker\"", "null"},
      {"\"settings/minimal\"", "\"behaviours/runner\""},
      {"[0.25, 1, 300]", "[0.25, 1]"},
      {"\"weight\": 4", "\"weight\": 5"},
  };
  // Each edit changes one value and must still load cleanly, so a differing digest can only come
  // from that value. The smallest steps are one raw unit: 2.00002 * 65536 = 131073.3 is cut to
  // 131073, against 131072 for 2.
  for (const auto& [from, to] : edits) {
    Scratch changed(kBasic);
    changed.Edit("settings/main.json", from, to);
    sim::AssetDB other;
    ASSERT_TRUE(loader.Load(changed.dir(), other).empty()) << to;
    EXPECT_NE(other.Digest(), base) << to;
  }
  // Values outside settings/main.json: a layer name, a component field, a map entity's field.
  const std::pair<const char*, std::pair<const char*, const char*>> elsewhere[] = {
      {"layers.json", {"\"Ball\"", "\"Balls\""}},
      {"prototypes/striker.json", {"0.2 }", "0.20002 }"}},
      {"maps/pitch.json", {"\"radius\": 3", "\"radius\": 4"}},
  };
  // Renaming the layer "Ball" loads only as long as no mask or collider in the fixture uses that
  // name; its index stays the same, so the digest has to include the names.
  for (const auto& [file, edit] : elsewhere) {
    Scratch changed(kBasic);
    changed.Edit(file, edit.first, edit.second);
    sim::AssetDB other;
    ASSERT_TRUE(loader.Load(changed.dir(), other).empty()) << file;
    EXPECT_NE(other.Digest(), base) << file;
  }
}

TEST(ContentLoaderTest, EntityPrototypesFromContentCreateEntities) {
  Loader loader;
  sim::AssetDB db;
  ASSERT_TRUE(loader.Load(kBasic, db).empty());
  // The prototypes are used as in a match: from a frozen database.
  ASSERT_TRUE(db.Freeze().empty());
  sim::Frame f(fixture::MakeLayout());

  // The prototype is reached through the reference in settings/main, so this also checks that a
  // loaded reference leads to the right asset.
  const sim::EntityRef e = sim::CreateEntity(f, db, SettingsAt(db, "settings/main").prototype);
  ASSERT_TRUE(f.Exists(e));
  EXPECT_EQ(f.Get<fixture::Unit>(e).speed, 6.5_fp);
  EXPECT_EQ(f.Get<fixture::Unit>(e).team, 1);
  EXPECT_EQ(f.Get<sim::Transform2D>(e).position, (sim::FPVector2{-10_fp, 2.5_fp}));
  // The component's list and dictionary are opened through the frame, which shows that creating
  // the entity filled them from the prototype.
  const fixture::Roster& roster = f.Get<fixture::Roster>(e);
  EXPECT_EQ(f.List(roster.numbers)[1], 10);
  // The entry under key 3 is 0.2, cut to 13107 raw units.
  EXPECT_EQ(f.Dictionary(roster.bonuses).Get(3).raw, 13107);
  const sim::PhysicsCollider2D& collider = f.Get<sim::PhysicsCollider2D>(e);
  EXPECT_EQ(collider.shape, sim::ColliderShape::Box);
  EXPECT_EQ(collider.kind, sim::ColliderKind::Kinematic);
  // Written by name in the file and stored as the layer's index.
  EXPECT_EQ(collider.layer, 1);  // "Player"
  EXPECT_EQ(collider.enabled, 1);  // the prototype's default
  EXPECT_EQ(collider.halfExtents, (sim::FPVector2{0.5_fp, 0.5_fp}));

  const auto* pitch = db.FindAsset<sim::MapAsset>(sim::AssetRefFromPath("maps/pitch"));
  ASSERT_NE(pitch, nullptr);
  // Entities come back in the order of the map's list, which the indexes below rely on.
  const std::vector<sim::EntityRef> entities = sim::CreateMapEntities(f, *pitch, db);
  ASSERT_EQ(entities.size(), 2u);
  // A reference from one map entity to another must end up naming the entity created in this
  // frame.
  EXPECT_EQ(f.Get<fixture::Unit>(entities[0]).target, entities[1]);
  EXPECT_EQ(f.Get<sim::PhysicsCollider2D>(entities[1]).isTrigger, 1);
  EXPECT_EQ(f.Get<sim::PhysicsCollider2D>(entities[1]).layer, 3);  // "Arena"
}

}  // namespace
}  // namespace content
