/*
 * Converts authored presets to RuntimeConfig when the asset loads, and hands a copy of the chosen
 * one to the match client. Loading runs from MatchPresetsConfig through each MatchPreset to
 * ToRuntimeConfig, and the first error ends it. Selecting by index checks the range and passes on
 * to selecting by preset, which applies first and remembers after. Reading the list needs config
 * to be set, which Awake does.
 */
#include "profile/match_presets.h"

#include <charconv>

#include "client/turfstorm_client.h"
#include "platform/engine/log.h"
#include "profile/client_asset.h"
#include "platform/sim/asset_ref.h"
#include "platform/sim/fp_decimal.h"

namespace ts {

namespace {

// An empty path means no asset and becomes a default reference.
sim::AssetRef Ref(const std::string& path) { return path.empty() ? sim::AssetRef{} : sim::AssetRefFromPath(path); }

}  // namespace

engine::Result<RuntimeConfig> AuthoredRuntimeConfig::ToRuntimeConfig() const {
  RuntimeConfig c;
  c.Seed = Seed;
  c.Map = Ref(Map);
  c.SimulationConfig = Ref(SimulationConfig);
  c.prototypeConfig = Ref(prototypeConfig);
  c.gameMode = Ref(gameMode);
  c.badgesConfig = Ref(badgesConfig);
  c.trainingMode = Ref(trainingMode);
  // Empty entries are kept as empty references, so the indexes match the authored list.
  for (const std::string& path : aiData.BotPersonalities) c.aiData.BotPersonalities.push_back(Ref(path));
  c.aiData.BotNames = Ref(aiData.BotNames);
  c.aiData.Config = Ref(aiData.Config);
  c.aiData.Circuit = Ref(aiData.Circuit);
  c.aiData.BlackboardInitializer = Ref(aiData.BlackboardInitializer);
  c.aiData.RankConfig = Ref(aiData.RankConfig);
  c.IsPrivateMatch = IsPrivateMatch;
  // The shortest text that reads back as the double holds the authored
  // digits, which convert to fixed point exactly.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, onFireScoreMultiplier);
  sim::DecimalResult multiplier = sim::ParseDecimal(std::string_view(buffer, static_cast<size_t>(end - buffer)));
  // 1e300 fits a double but not fixed point, so it ends here. The text starts with the field name
  // because MatchPreset::OnLoaded puts "config." before it.
  if (ec != std::errc() || !multiplier.ok()) return engine::Error{"onFireScoreMultiplier: is not a fixed-point number"};
  c.onFireScoreMultiplier = multiplier.value;
  return c;
}

engine::Result<void> MatchPreset::OnLoaded() {
  // The game mode is the one reference a preset must have; the others may stay empty.
  if (authored.gameMode.empty()) return engine::Error{"preset \"" + displayName + "\": config.gameMode is empty"};
  auto made = authored.ToRuntimeConfig();
  if (!made.ok()) return engine::Error{"preset \"" + displayName + "\": config." + made.error().message};
  config = std::move(made).value();
  return {};
}

engine::Result<void> MatchPresetsConfig::OnLoaded() {
  for (MatchPreset& preset : presets) {
    auto checked = preset.OnLoaded();
    if (!checked.ok()) return checked;
  }
  return {};
}

void MatchPresets::Awake() {
  config = LoadClientAsset<MatchPresetsConfig>("Systems/MatchPresetsConfig", "[MatchPresets]", this);
}

const std::vector<MatchPreset>& MatchPresets::GetPresets() const { return config->presets; }

bool MatchPresets::SelectPreset(int index) {
  if (index < 0 || static_cast<size_t>(index) >= config->presets.size()) {
    engine::Log::Warning("[MatchPresets] no preset at index " + std::to_string(index), this);
    return false;
  }
  return SelectPreset(config->presets[static_cast<size_t>(index)]);
}

bool MatchPresets::SelectPreset(const MatchPreset& preset) {
  if (!ApplyPreset(preset)) return false;
  // Stored by value, so later edits to the list do not reach the selection.
  selectedPreset = preset;
  return true;
}

bool MatchPresets::ApplyPreset(const MatchPreset& preset) {
  // Copied before the client is looked up: a preset that can not be copied is refused even when
  // there is no client.
  WireResult<RuntimeConfig> copy = RuntimeConfig::Copy(preset.config);
  if (!copy.ok()) {
    engine::Log::Error("[MatchPresets] preset \"" + preset.displayName + "\" not applied: " + copy.error, this);
    return false;
  }
  TurfstormClient* client = TurfstormClient::GetInstance();
  if (!client) {
    engine::Log::Warning("[MatchPresets] no match client to apply \"" + preset.displayName + "\" to", this);
    // Having no client counts as success, so SelectPreset still remembers the choice.
    return true;
  }
  client->runtimeConfig = std::move(copy.value);
  return true;
}

}  // namespace ts
