// Fuzzes the content loader with whole sets of content files.
//
// Input: files one after another, each starting with a line "=== <path>"
// (the file's path under the content folder) followed by its text; anything
// before the first such line is ignored. Every input is loaded twice, once
// with each of two sets of asset types: the platform's own, the game mode's,
// the bot toolkit's with its test nodes and the loader's fixture types, which
// between them have every field kind; and the game's content types, the
// match's with the bots' nodes, which load the whole of content/. (The
// toolkit's test nodes and the bots' nodes share type names, so one registry
// cannot hold both.)
//
// Properties:
//  - a failed load reports at least one error, each naming one of the given
//    files (or the content as a whole) and saying what is wrong, and leaves
//    the earlier content exactly as it was;
//  - a successful load holds one asset per file, each under its file's path;
//    loading the same files in the opposite order gives the same content; and
//    the loaded content freezes for a match without a new error.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/bots/test_fixture.h"
#include "platform/content/content_loader.h"
#include "platform/sim/asset_db.h"
#include "platform/sim/asset_registry.h"
#include "platform/sim/testdata/fixture_assets.h"
#include "platform/sim/testdata/fixture_prototypes.h"
#include "simulation/session/asset_types.h"
#include "simulation/bots/asset_types.h"
#include "simulation/match/game_mode.h"

namespace {

constexpr std::string_view kHeader = "=== ";

std::vector<content::ContentFile> Split(std::string_view input) {
  std::vector<size_t> starts;
  for (size_t at = input.find(kHeader); at != std::string_view::npos; at = input.find(kHeader, at + 1))
    if (at == 0 || input[at - 1] == '\n') starts.push_back(at);
  std::vector<content::ContentFile> files;
  for (size_t i = 0; i < starts.size(); ++i) {
    const size_t end = i + 1 < starts.size() ? starts[i + 1] : input.size();
    const std::string_view part = input.substr(starts[i] + kHeader.size(), end - starts[i] - kHeader.size());
    const size_t lineEnd = std::min(part.find('\n'), part.size());
    files.push_back({std::string(part.substr(0, lineEnd)), std::string(part.substr(std::min(lineEnd + 1, part.size())))});
  }
  return files;
}

const sim::AssetRegistry& Types() {
  static const sim::AssetRegistry types = [] {
    sim::AssetRegistry r = bots::testing::MakeAssetRegistry();
    ts::RegisterGameModeAssets(r);
    fixture::RegisterFixtureTypes(r);
    fixture::RegisterFixturePrototypes(r);
    return r;
  }();
  return types;
}

// The game's content types, as the match runner loads content/.
const sim::AssetRegistry& GameTypes() {
  static const sim::AssetRegistry types = [] {
    sim::AssetRegistry r;
    ts::RegisterAssetTypes(r);
    ts::bot_nodes::RegisterAssetTypes(r);
    return r;
  }();
  return types;
}

// The content in place before each load: small, valid, and unlike the seeds.
std::vector<content::ContentFile> EarlierFiles() {
  return {
      {"layers.json", R"({ "$type": "LayerTable", "layers": ["Default", "Player"] })"},
      {"run/fast.json", R"({ "$type": "Runner", "baseSpeed": 3, "boost": 2 })"},
      {"setup.json", R"({ "$type": "Settings", "behaviour": "run/fast", "count": 9, "mask": ["Player"] })"},
  };
}
std::vector<content::ContentFile> GameEarlierFiles() {
  return {{"fuzz/earlier.json", R"({ "$type": "ConfigSet", "values": [{"key": "Weight", "type": "Int", "value": 3}] })"}};
}

// The properties of one load of `files` over `earlier`, with `types`.
void CheckLoad(const std::vector<content::ContentFile>& files, const std::vector<content::ContentFile>& earlier,
               const sim::AssetRegistry& types) {
  std::set<std::string, std::less<>> names;
  for (const content::ContentFile& f : files) names.insert(f.file);

  sim::AssetDB db;
  fuzz::Check(content::LoadContentFiles(earlier, types, db).empty(), "the earlier content loads");
  const uint64_t earlierDigest = db.Digest();
  const std::vector<sim::AssetError> errors = content::LoadContentFiles(files, types, db);

  if (!errors.empty()) {
    for (const sim::AssetError& e : errors) {
      fuzz::Check(names.contains(e.file) || e.file == "content", "an error names one of the files");
      fuzz::Check(!e.message.empty(), "an error says what is wrong");
    }
    fuzz::Check(db.Count() == earlier.size() && db.Digest() == earlierDigest,
                "a failed load leaves the earlier content unchanged");
    fuzz::Check(db.Freeze().empty(), "the earlier content is still whole after a failed load");
    return;
  }

  fuzz::Check(db.Count() == files.size(), "a load holds one asset per file");
  for (size_t i = 0; i < db.Count(); ++i) {
    const sim::Asset& asset = db.At(i);
    fuzz::Check(names.contains(asset.File()), "each asset comes from a file of that path");
    fuzz::Check(db.Find(sim::AssetRefFromPath(asset.Path())) == &asset, "each asset is found by its path");
  }

  std::vector<content::ContentFile> reversed(files.rbegin(), files.rend());
  sim::AssetDB again;
  fuzz::Check(content::LoadContentFiles(reversed, types, again).empty(), "the order of the files does not matter");
  fuzz::Check(again.Digest() == db.Digest(), "the same files load to the same content");

  const uint64_t loaded = db.Digest();
  fuzz::Check(db.Freeze().empty(), "loaded content freezes without a new error");
  fuzz::Check(db.Digest() == loaded, "freezing keeps the loaded values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<content::ContentFile> files = Split({reinterpret_cast<const char*>(data), size});
  CheckLoad(files, EarlierFiles(), Types());
  CheckLoad(files, GameEarlierFiles(), GameTypes());
  return 0;
}

// ---------------------------------------------------------------- seeds

namespace {

namespace fs = std::filesystem;

const fs::path kSource = TURFSTORM_SOURCE_DIR;

// A content folder as one input (its client folder is never loaded).
std::string FolderFiles(const fs::path& folder, std::string_view skip = {}) {
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string rel = entry.path().lexically_relative(folder).generic_string();
    if (entry.is_regular_file() && rel.ends_with(".json") && !rel.starts_with("client/") && rel != skip)
      paths.push_back(rel);
  }
  std::sort(paths.begin(), paths.end());
  std::string out;
  for (const std::string& rel : paths) {
    std::ifstream in(folder / rel, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    out += std::string(kHeader) + rel + "\n" + text.str();
    if (!out.ends_with('\n')) out += '\n';
  }
  return out;
}

fuzz::Seed Text(std::string name, std::string_view text) { return {std::move(name), {text.begin(), text.end()}}; }

}  // namespace

std::vector<fuzz::Seed> fuzz::MakeSeeds() {
  const std::string layers = "=== layers.json\n{ \"$type\": \"LayerTable\", \"layers\": [\"Default\", \"Player\"] }\n";
  const std::string runner = "=== behaviours/runner.json\n{ \"$type\": \"Runner\", \"baseSpeed\": 2.5 }\n";
  return {
      Text("seed-game-content", FolderFiles(kSource / "content")),
      Text("seed-loader-fixtures", FolderFiles(kSource / "platform/content/testdata/basic")),
      Text("seed-bot-machine", FolderFiles(kSource / "platform/bots/testdata/trace")),
      Text("hostile-function-cycle", FolderFiles(kSource / "platform/bots/testdata/cycle")),
      Text("seed-one-runner", runner),
      Text("seed-layers-and-settings",
           layers + runner + "=== settings/a.json\n{ \"$type\": \"Settings\", \"behaviour\": \"behaviours/runner\", "
                             "\"mask\": [\"Player\"], \"ramp\": [[0, 0], [1, 1, 0.5, 0.5]], \"tint\": \"#10203040\" }\n"),
      Text("hostile-missing-reference",
           FolderFiles(kSource / "platform/content/testdata/basic", "behaviours/runner.json")),
      Text("hostile-not-json", runner + "=== settings/a.json\n{ \"$type\": \"Settings\", \n"),
      Text("hostile-deep-nesting", "=== deep.json\n" + std::string(200, '[') + std::string(200, ']') + "\n"),
      Text("hostile-repeated-key", "=== r.json\n{ \"$type\": \"Runner\", \"boost\": 1, \"boost\": 2 }\n"),
      Text("hostile-unknown-type", "=== x.json\n{ \"$type\": \"Goalpost\" }\n=== y.json\n[1, 2]\n"),
      Text("hostile-same-path-twice", runner + runner),
      Text("hostile-not-a-json-file", "=== notes.txt\n{ \"$type\": \"Runner\" }\n"),
      Text("hostile-wrong-kind", layers + "=== s.json\n{ \"$type\": \"Settings\", \"behaviour\": \"layers\" }\n"),
      Text("hostile-out-of-range",
           runner + "=== s.json\n{ \"$type\": \"Settings\", \"behaviour\": \"behaviours/runner\", \"count\": 11, "
                    "\"small\": 128, \"divisor\": 0, \"word\": -1, \"title\": \"a title far too long for its cap\", "
                    "\"steps\": [1, 2, 3, 4, 5], \"mood\": \"Sleepy\", \"mask\": [\"Nowhere\"], \"tint\": \"#12\" }\n"),
      Text("hostile-huge-numbers",
           runner + "=== s.json\n{ \"$type\": \"Settings\", \"behaviour\": \"behaviours/runner\", "
                    "\"maxSpeed\": 0.00000000000000000000000000000000000001, \"minSpeed\": -0, \"count\": "
                    "99999999999999999999999999999, \"spot\": [140737488355328, -140737488355329] }\n"),
      Text("hostile-number-overflow", runner + "=== s.json\n{ \"$type\": \"Runner\", \"boost\": 1e999999 }\n"),
      Text("hostile-bad-prototype",
           "=== p.json\n{ \"$type\": \"EntityPrototype\", \"components\": { \"Unit\": { \"speed\": \"fast\" }, "
           "\"Nothing\": {}, \"PhysicsCollider2D\": { \"shape\": \"Star\", \"radius\": -1 } } }\n"),
  };
}
