#include "profile/hosted_tuning.h"

#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "services/core/local_hosted_remote_config.h"

namespace ts {

engine::Result<TurfstormRemoteConfig*> HostTuning(const TuningSource& source) {
  // Both live for the whole run, as the services and the store of a device do.
  engine::Object* services = engine::Object::Create("Hosted");
  engine::DontDestroyOnLoad(services);
  auto* hosted = services->AddComponent<LocalHostedRemoteConfig>();
  // Made inactive, so that the store wakes with the match's game mode.
  engine::Object* tuning = engine::Object::Create("Tuning");
  engine::DontDestroyOnLoad(tuning);
  tuning->SetActive(false);
  auto* store = tuning->AddComponent<TurfstormRemoteConfig>();
  store->gameModePath = source.gameModePath;
  store->gameMode = sim::AssetRefFromPath(source.gameModePath);
  store->gameModeTimings = source.gameModeTimings;
  tuning->SetActive(true);
  if (source.file.empty()) return store;
  if (auto loaded = hosted->LoadFile(source.file); !loaded.ok()) return loaded.error();
  store->Refill();
  return store;
}

}  // namespace ts
