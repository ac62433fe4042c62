// Match presets: complete match settings under a name, client asset
// "Systems/MatchPresetsConfig", and the component that hands one to the
// match client. Asset references are authored as simulation content paths
// ("modes/football"; "" for none).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/result.h"
#include "simulation/wire/runtime_config.h"

namespace ts {

// RuntimeConfig as authored.
struct AuthoredRuntimeConfig {
  struct AI {
    std::vector<std::string> BotPersonalities;
    std::string BotNames, Config, Circuit, BlackboardInitializer, RankConfig;
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
      v("BotPersonalities", self.BotPersonalities);
      v("BotNames", self.BotNames);
      v("Config", self.Config);
      v("Circuit", self.Circuit);
      v("BlackboardInitializer", self.BlackboardInitializer);
      v("RankConfig", self.RankConfig);
    }
  };
  int32_t Seed = 0;
  std::string Map, SimulationConfig, prototypeConfig, gameMode, badgesConfig, trainingMode;
  AI aiData;
  bool IsPrivateMatch = false;
  double onFireScoreMultiplier = 1;  // converted from its shortest decimal text
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("Seed", self.Seed);
    v("Map", self.Map);
    v("SimulationConfig", self.SimulationConfig);
    v("prototypeConfig", self.prototypeConfig);
    v("gameMode", self.gameMode);
    v("badgesConfig", self.badgesConfig);
    v("trainingMode", self.trainingMode);
    v("aiData", self.aiData);
    v("IsPrivateMatch", self.IsPrivateMatch);
    v("onFireScoreMultiplier", self.onFireScoreMultiplier);
  }

  engine::Result<RuntimeConfig> ToRuntimeConfig() const;
};

struct MatchPreset {
  std::string displayName;
  AuthoredRuntimeConfig authored;
  RuntimeConfig config;  // made from `authored` when loaded

  engine::Result<void> OnLoaded();
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("displayName", self.displayName);
    v("config", self.authored);
  }
};

struct MatchPresetsConfig {
  std::vector<MatchPreset> presets;

  engine::Result<void> OnLoaded();
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("presets", self.presets);
  }
};

class MatchPresets : public engine::Component {
 public:
  std::shared_ptr<MatchPresetsConfig> config;
  std::optional<MatchPreset> selectedPreset;

  const std::vector<MatchPreset>& GetPresets() const;
  const MatchPreset* GetSelectedPreset() const { return selectedPreset ? &*selectedPreset : nullptr; }
  // False for an index outside the list.
  bool SelectPreset(int index);
  // Remembers the preset and gives the match client a deep copy of its
  // settings. False, with the client's settings and the selection unchanged,
  // when the copy fails.
  bool SelectPreset(const MatchPreset& preset);

 protected:
  void Awake() override;
  // Applies the settings without changing the selection.
  bool ApplyPreset(const MatchPreset& preset);
};

}  // namespace ts
