// TurfstormRemoteConfig: the game's remote tuning values by key. It starts
// from code and authored defaults, is refilled from the hosted configuration
// after every fetch, and raises onRemoteVariablesChanged once per refill, on
// which every consumer re-reads its keys.
//
// Hosted numbers are range-checked: a value outside its key's range, or not
// a number, takes the default with a warning naming the key.
//
// The four match timings are kept here, not in the game mode: a refill never
// touches a game-mode asset. ApplyMatchTimings writes them into the match's
// game mode (before its asset store is frozen), so a refill during a match
// leaves that match alone.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/result.h"
#include "platform/sim/asset_db.h"
#include "platform/sim/asset_ref.h"
#include "platform/sim/fp.h"
#include "profile/match_timings.h"
#include "profile/remote_config_data.h"

namespace ts {

using RemoteValue = std::variant<std::string, int32_t, int64_t, float, double, sim::FP>;

// The value's text form for logs: numbers in their shortest round-trip form.
std::string RemoteValueText(const RemoteValue& value);

class TurfstormRemoteConfig : public engine::Component {
 public:
  static TurfstormRemoteConfig* GetInstance();

  // The game mode whose four timings are remote-tunable.
  std::string gameModePath = "modes/football";
  sim::AssetRef gameMode = sim::AssetRefFromPath("modes/football");
  // Its own timings, the defaults of the four timing keys. When not given
  // before the store wakes, they are read from the game-mode file of the
  // content folder (ContentFolder()).
  std::optional<MatchTimings> gameModeTimings;
  std::shared_ptr<RemoteConfigData> remoteConfigData;
  // Key to value, in the order keys were first added.
  std::vector<std::pair<std::string, RemoteValue>> remoteVariables;
  engine::Event<> onRemoteVariablesChanged;

  // Typed reads of the dictionary: (found, value). An int64 keeps its low 32
  // bits; a double reads as float; a fixed-point value is found by none.
  bool TryGetRemoteVariable(std::string_view key, int32_t& value) const;
  bool TryGetRemoteVariable(std::string_view key, float& value) const;
  bool TryGetRemoteVariable(std::string_view key, std::string& value) const;

  // Reads of the hosted configuration itself, not of the dictionary; the
  // default when the key is absent or empty (and, with a warning, when a
  // number key holds no number).
  static std::string TryGetRemoteConfigString(std::string_view key, std::string_view fallback);
  static int64_t TryGetRemoteConfigLong(std::string_view key, int64_t fallback);
  static double TryGetRemoteConfigDouble(std::string_view key, double fallback);

  // Refills every key from the hosted configuration (the fetch event's handler).
  void Refill();

  // Writes the stored timings into the game mode of `assets` and returns
  // them with "remote_config_version". Fails when the set is frozen or holds
  // no FootballGameMode at gameMode.
  engine::Result<AppliedMatchTimings> ApplyMatchTimings(sim::AssetDB& assets) const;
  // The timings ApplyMatchTimings would write now.
  MatchTimings StoredMatchTimings() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  const RemoteValue* Find(std::string_view key) const;
  void Put(std::string_view key, RemoteValue value);
  void PutDefaults();

  RemoteConfigData authored_;    // the defaults as authored, before any write-back
  std::optional<engine::ListenerId> fetchListener_;
};

}  // namespace ts
