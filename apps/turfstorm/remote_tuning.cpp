#include "apps/turfstorm/remote_tuning.h"

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "profile/turfstorm_remote_config.h"
#include "services/core/local_hosted_remote_config.h"
#include "services/core/local_quillfern_plus_system.h"

namespace runner {

bool ApplyRemoteMatchTimings(const std::string& file, sim::AssetDB& assets, std::string& error) {
  // The store lives on the engine's objects, so a short-lived engine hosts it
  // for the one fetch this run makes.
  engine::Engine host(engine::EngineOptions{engine::AudioOutput::Null});
  engine::Object::Create("Services")->AddComponent<ts::LocalQuillfernPlusSystem>();
  auto* hosted = engine::Object::Create("Hosted")->AddComponent<ts::LocalHostedRemoteConfig>();
  auto* store = engine::Object::Create("Tuning")->AddComponent<ts::TurfstormRemoteConfig>();
  host.Step(1.0f / 60);  // the store's first frame: it listens for fetches from now on

  if (auto loaded = hosted->LoadFile(file); !loaded.ok()) {
    error = "remote config: " + loaded.error().message;
    return false;
  }
  hosted->Fetch();
  if (auto applied = store->ApplyMatchTimings(assets); !applied.ok()) {
    error = "remote config: " + applied.error().message;
    return false;
  }
  return true;
}

}  // namespace runner
