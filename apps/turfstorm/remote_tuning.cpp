#include "apps/turfstorm/remote_tuning.h"

#include "platform/engine/engine.h"
#include "profile/hosted_tuning.h"
#include "simulation/match/game_mode.h"

namespace runner {

bool ApplyRemoteMatchTimings(const std::string& file, const std::string& modePath, sim::AssetDB& assets,
                             std::string& error) {
  const auto* mode = assets.FindAsset<ts::FootballGameMode>(sim::AssetRefFromPath(modePath));
  if (!mode) {
    error = "remote config: the content has no FootballGameMode at " + modePath;
    return false;
  }
  // The store lives on the engine's objects, so a short-lived engine hosts it
  // for the one fetch this run makes.
  engine::Engine host(engine::EngineOptions{engine::AudioOutput::Null});
  auto store = ts::HostTuning({file, modePath, ts::TimingsOf(*mode)});
  if (!store.ok()) {
    error = "remote config: " + store.error().message;
    return false;
  }
  if (auto applied = store.value()->ApplyMatchTimings(assets); !applied.ok()) {
    error = "remote config: " + applied.error().message;
    return false;
  }
  return true;
}

}  // namespace runner
