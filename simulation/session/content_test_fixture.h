// For tests of the authored content: the files of content/ read into memory,
// so that a test can edit one and load the lot with the match's asset types
// and the bots' node types (tests that include this link simulation_bots).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bots/state_machine.h"
#include "platform/content/content_loader.h"
#include "platform/sim/asset_db.h"
#include "simulation/session/asset_types.h"
#include "simulation/bots/asset_types.h"
#include "simulation/match/game_mode.h"
#include "simulation/map/map.h"
#include "simulation/match/match_setup.h"

namespace ts::test {

class ContentFiles {
 public:
  // content/ of the source tree, without the client assets the loader skips
  // and without the extra features' content.
  ContentFiles() {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(TURFSTORM_SOURCE_DIR) / "content";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const fs::path relative = entry.path().lexically_relative(root);
      // content/extras needs the extra features' asset types (simulation/extras).
      if (!entry.is_regular_file() || entry.path().extension() != ".json" || *relative.begin() == "client" ||
          *relative.begin() == "extras")
        continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      files_.push_back({relative.generic_string(), text.str()});
    }
    RegisterAssetTypes(types_);
    bot_nodes::RegisterAssetTypes(types_);
  }

  // Replaces the first `from` in the file by `to`.
  void Edit(const std::string& file, const std::string& from, const std::string& to) {
    for (content::ContentFile& f : files_) {
      if (f.file != file) continue;
      const size_t at = f.text.find(from);
      ASSERT_NE(at, std::string::npos) << file << " holds no " << from;
      f.text.replace(at, from.size(), to);
      return;
    }
    ADD_FAILURE() << "no content file " << file;
  }

  // A file of the test's own, e.g. "characters/other.json".
  void Add(std::string file, std::string text) { files_.push_back({std::move(file), std::move(text)}); }

  std::vector<sim::AssetError> Load(sim::AssetDB& into) const {
    return content::LoadContentFiles(files_, types_, into);
  }

  const sim::AssetRegistry& Types() const { return types_; }

 private:
  std::vector<content::ContentFile> files_;
  sim::AssetRegistry types_;
};

inline std::string Joined(const std::vector<sim::AssetError>& errors) {
  std::string all;
  for (const sim::AssetError& e : errors) all += e.Text() + "\n";
  return all;
}

// The bots' set-up from content/bots, as the match client names it.
inline AIRuntimeConfigData ContentBotData() {
  AIRuntimeConfigData ai;
  ai.BotNames = sim::AssetRefFromPath("bots/names");
  ai.BlackboardInitializer = sim::AssetRefFromPath("bots/blackboard");
  ai.Config = sim::AssetRefFromPath("bots/config");
  ai.Circuit = sim::AssetRefFromPath("bots/root");
  ai.RankConfig = sim::AssetRefFromPath("bots/ranks");
  ai.BotPersonalities = {sim::AssetRefFromPath("bots/personalities/allround"),
                         sim::AssetRefFromPath("bots/personalities/keeper")};
  return ai;
}

struct ContentMatchOptions {
  bool privateMatch = false;
  int32_t seed = 1234;
  // Changes to the authored game mode, before the content is frozen.
  std::function<void(FootballGameMode&)> tune = {};
  // Assets of the test's own and changes to the bot settings, before freezing.
  std::function<void(sim::AssetDB&, AIRuntimeConfigData&)> bots = {};
  // Bots that take their seats and never act (a graph of one empty state),
  // for tests that drive the characters themselves.
  bool idleBots = false;
};

// Loads content/ into `assets` with the options' changes, freezes it, and
// fills `setup` for a match on it: the football game mode, the pitch and its
// colliders, the prototypes, the badges and the bots of content/bots.
// Returns the game mode.
inline const FootballGameMode* SetUpContentMatch(sim::AssetDB& assets, MatchSetup& setup,
                                                 const ContentMatchOptions& options = {}) {
  const auto errors = ContentFiles().Load(assets);
  EXPECT_TRUE(errors.empty()) << Joined(errors);
  const sim::AssetRef mode = sim::AssetRefFromPath("modes/football");
  if (options.tune) options.tune(*assets.EditAsset<FootballGameMode>(mode));
  setup.config.aiData = ContentBotData();
  if (options.idleBots) {
    auto idle = std::make_unique<bots::StateMachineRoot>();
    bots::StateDef state;
    state.name = "Idle";
    idle->states.push_back(std::move(state));
    setup.config.aiData.Circuit = assets.Add("bots/idle", "StateMachineRoot", std::move(idle));
  }
  if (options.bots) options.bots(assets, setup.config.aiData);
  const auto frozen = assets.Freeze();
  EXPECT_TRUE(frozen.empty()) << Joined(frozen);

  setup.assets = &assets;
  setup.config.Seed = options.seed;
  setup.config.IsPrivateMatch = options.privateMatch;
  setup.config.gameMode = mode;
  setup.config.Map = sim::AssetRefFromPath("maps/pitch");
  setup.config.prototypeConfig = sim::AssetRefFromPath("prototypes/config");
  setup.config.badgesConfig = sim::AssetRefFromPath("badges/badges");
  if (const Map* map = assets.FindAsset<Map>(setup.config.Map)) setup.mapColliders = map->StaticColliders();
  return assets.FindAsset<FootballGameMode>(mode);
}

// Whether one of the errors lies in `file` at `field` and says `message`.
inline ::testing::AssertionResult ReportsError(const std::vector<sim::AssetError>& errors, const std::string& file,
                                               const std::string& field, const std::string& message) {
  for (const sim::AssetError& e : errors)
    if (e.file == file && e.field == field && e.message.find(message) != std::string::npos)
      return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no '" << message << "' at " << file << ": " << field << " in:\n"
                                       << Joined(errors);
}

}  // namespace ts::test
