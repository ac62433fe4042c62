/*
 * Turns a content folder into a PreparedMatch: the assets are loaded, opened to the caller's hook,
 * frozen, and then referenced by path from the match's config. ApplyExtras may follow on the
 * finished result and replaces parts of its setup, so it needs a match that PrepareMatch returned.
 * Both report failure through `error`, with a null pointer or false, and both end by checking that
 * the entities fit the frame.
 */
#include "apps/turfstorm/match_content.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/content_loader.h"
#include "platform/sim/asset_ref.h"
#include "simulation/session/asset_types.h"
#include "simulation/state/component_setup.h"
#include "simulation/bots/asset_types.h"
#include "simulation/extras/extras_options.h"
#include "simulation/extras/extras_setup.h"
#include "simulation/map/map.h"
#include "simulation/map/prototype_config.h"

namespace runner {
namespace {

// The reference to `path` when the content has an asset there, else none.
sim::AssetRef IfPresent(const sim::AssetDB& assets, std::string_view path) {
  // The reference is made from the path alone and says nothing about whether the asset exists,
  // hence the lookup.
  const sim::AssetRef ref = sim::AssetRefFromPath(path);
  return assets.Find(ref) != nullptr ? ref : sim::AssetRef{};
}

// Each of the named bot assets may be missing and then leaves an empty reference. Personalities
// have no fixed names: whatever lies under the prefix is taken, and the list may end up empty.
ts::AIRuntimeConfigData BotSettings(const sim::AssetDB& assets) {
  ts::AIRuntimeConfigData ai;
  ai.BotNames = IfPresent(assets, "bots/names");
  ai.BlackboardInitializer = IfPresent(assets, "bots/blackboard");
  ai.Config = IfPresent(assets, "bots/config");
  ai.Circuit = IfPresent(assets, "bots/root");
  ai.RankConfig = IfPresent(assets, "bots/ranks");
  std::vector<std::pair<std::string, sim::AssetRef>> personalities;
  constexpr std::string_view kPersonalities = "bots/personalities/";
  for (size_t i = 0; i < assets.Count(); ++i) {
    const sim::Asset& a = assets.At(i);
    if (a.Path().starts_with(kPersonalities)) personalities.push_back({a.Path(), sim::AssetRefFromPath(a.Path())});
  }
  // Sorted by path, so the order of the list does not depend on the order in which the database
  // holds the assets.
  std::sort(personalities.begin(), personalities.end());
  for (const auto& p : personalities) ai.BotPersonalities.push_back(p.second);
  return ai;
}

// `errors` must not be empty. Three errors give the text of the first and " (and 2 more)", which
// keeps the report to one line.
std::string ContentErrors(const std::vector<sim::AssetError>& errors) {
  std::string line = "invalid content: " + errors.front().Text();
  if (errors.size() > 1) line += " (and " + std::to_string(errors.size() - 1) + " more)";
  return line;
}

// The map's entities and the placed ones must fit the frame beside the
// match's own, or the match would stop on its first tick.
bool FitsTheFrame(const PreparedMatch& match, const ts::Map& map, std::string& error) {
  // The capacity follows from the frame options, so a result holds only for the options set at the
  // time of the call. If the capacity were 100 and the match's own share 30, map and placed
  // entities together could number 70.
  const int32_t room = ts::MatchFrameConfig(match.setup.frameOptions).entityCapacity - ts::kMatchOwnEntities;
  const size_t placed = match.setup.placedEntities.size();
  const size_t wanted = map.entities.size() + placed;
  if (wanted <= static_cast<size_t>(room)) return true;
  error = "invalid content: " + std::string(map.Path()) + ".json: entities: " + std::to_string(map.entities.size()) +
          " entities" + (placed > 0 ? " and " + std::to_string(placed) + " placed ones" : std::string()) +
          " do not fit the frame, which has room for " + std::to_string(room) + " beside the match's own " +
          std::to_string(ts::kMatchOwnEntities);
  return false;
}

}  // namespace

std::string DefaultContentFolder() { return std::string(TURFSTORM_SOURCE_DIR) + "/content"; }

std::unique_ptr<PreparedMatch> PrepareMatch(const std::string& folder, const std::string& mode, int32_t seed,
                                            bool privateMatch, std::string& error, const BeforeFreeze& beforeFreeze) {
  std::error_code ec;
  // With the error_code overload a path that can not be examined yields false instead of throwing,
  // and is reported like a missing folder.
  if (!std::filesystem::is_directory(folder, ec)) {
    error = "no content folder at " + folder;
    return nullptr;
  }
  auto match = std::make_unique<PreparedMatch>();
  sim::AssetRegistry types;
  ts::RegisterAssetTypes(types);
  ts::bot_nodes::RegisterAssetTypes(types);
  ts::RegisterExtrasAssets(types);
  if (auto errors = content::LoadContent(folder, types, match->assets); !errors.empty()) {
    error = ContentErrors(errors);
    return nullptr;
  }
  // The hook has to run between load and Freeze, so that Freeze works on the changed assets. It
  // fills `error` itself when it fails.
  if (beforeFreeze && !beforeFreeze(match->assets, error)) return nullptr;
  if (auto errors = match->assets.Freeze(); !errors.empty()) {
    error = ContentErrors(errors);
    return nullptr;
  }

  const sim::AssetDB& assets = match->assets;
  ts::RuntimeConfig& config = match->setup.config;
  config.Seed = seed;
  config.IsPrivateMatch = privateMatch;
  config.Map = sim::AssetRefFromPath("maps/pitch");
  config.prototypeConfig = sim::AssetRefFromPath("prototypes/config");
  config.gameMode = sim::AssetRefFromPath(mode);
  // Badges and bot assets are optional and go through IfPresent; the map and prototype references
  // are set unchecked and looked up below.
  config.badgesConfig = IfPresent(assets, "badges/badges");
  config.aiData = BotSettings(assets);
  config.onFireScoreMultiplier = sim::fp::One;

  const ts::Map* map = assets.FindAsset<ts::Map>(config.Map);
  if (map == nullptr) {
    error = "the content has no Map at maps/pitch";
    return nullptr;
  }
  if (assets.FindAsset<ts::PrototypeConfig>(config.prototypeConfig) == nullptr) {
    error = "the content has no PrototypeConfig at prototypes/config";
    return nullptr;
  }
  if (std::string problem = ts::CheckMatchSettings(config, assets); !problem.empty()) {
    error = "game mode '" + mode + "': " + problem;
    return nullptr;
  }
  if (!FitsTheFrame(*match, *map, error)) return nullptr;
  // Points into the same heap object, so handing on the unique_ptr keeps it valid, while moving
  // the PreparedMatch itself would not.
  match->setup.assets = &match->assets;
  match->setup.mapColliders = map->StaticColliders();
  return match;
}

// A false return can leave the match partly changed, so the caller has to drop it, as
// RunMatchCommand does.
bool ApplyExtras(PreparedMatch& match, const std::string& optionsPath, std::string& error) {
  const auto* options = match.assets.FindAsset<ts::ExtrasOptions>(sim::AssetRefFromPath(optionsPath));
  if (options == nullptr) {
    error = "the content has no ExtrasOptions at " + optionsPath;
    return false;
  }
  match.setup.frameOptions = options->features;
  match.setup.placedEntities = options->placedEntities;
  // An empty reference keeps what PrepareMatch chose.
  if (!options->prototypeConfig.IsEmpty()) match.setup.config.prototypeConfig = options->prototypeConfig;
  if (!options->map.IsEmpty()) {
    const ts::Map* map = match.assets.FindAsset<ts::Map>(options->map);
    if (map == nullptr) {
      error = optionsPath + " names no Map";
      return false;
    }
    match.setup.config.Map = options->map;
    // The colliders belong to the map and must change with it, or play would run against the old
    // map's walls.
    match.setup.mapColliders = map->StaticColliders();
  }
  // Checked again because capacity, placed entities and map may all have changed. The lookup finds
  // a map: either the one just set or the one PrepareMatch verified.
  return FitsTheFrame(match, *match.assets.FindAsset<ts::Map>(match.setup.config.Map), error);
}

}  // namespace runner
