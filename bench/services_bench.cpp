// The analytics pipeline as the main thread pays for it: a frame of 100
// cross_promo_present events (nine fields) through an initialised
// FirebaseAnalyticsManager, each after its five user properties (also crash
// keys, with the crash handlers installed), then the frame's flush into the
// hosted spool in a temporary folder (its commits run on the spool's writer
// thread; the sink is offline, so nothing is sent).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/preferences.h"
#include "platform/hosted/app.h"
#include "services/core/analytics_records.h"
#include "services/core/hosted/firebase_analytics_manager.h"
#include "services/core/local_quillfern_plus_system.h"

namespace {

void BM_EmitEvent(benchmark::State& state) {
  char folder[] = "/tmp/turfstorm-bench-services-XXXXXX";
  if (!mkdtemp(folder)) return state.SkipWithError("mkdtemp failed");
  setenv("TURFSTORM_DATA_DIR", folder, 1);
  engine::Preferences::Close();
  {
    engine::Engine engine(engine::EngineOptions{engine::AudioOutput::Null});
    hosted::Transport offline = [](net::HttpRequest) {
      return engine::Task<net::HttpResponse>::FromResult(engine::Error{"offline"});
    };
    hosted::Options options;
    options.baseUrl = "http://127.0.0.1:9";
    hosted::App& app = hosted::App::Create(hosted::App::kDefaultName, options, offline);
    app.Crash().ReportUncaughtAsFatal();
    auto* facade = engine::Object::Create("Services")->AddComponent<ts::LocalQuillfernPlusSystem>();
    facade->vendorId = "0f6c1b6a9d8e4f2a8c3b5d7e9f1a2b3c";
    facade->firebaseUserEmail = "player@example.com";
    facade->hasFriendList = true;
    facade->friendCount = 12;
    ts::FirebaseAnalyticsManager* manager = ts::FirebaseAnalyticsManager::Instance();
    manager->OnFirebaseInitialize();

    ts::Analytics::cross_promo_present record;
    record.campaign_id = "winter-cup-2026";
    record.game_promoted = "com.quillfern.example";
    record.is_auto_displayed = true;
    record.placement = "main_menu";
    record.scope_vendor_id = 2;
    record.sub_placement = "banner";
    for (auto _ : state) {
      for (int i = 0; i < 100; ++i) {
        record.session_counter = i;
        ts::Analytics::Utils::EmitEvent(record);
      }
      app.Analytics().Flush();
    }
    app.Analytics().WaitForSpool();
    state.SetItemsProcessed(state.iterations() * 100);
    state.counters["us_per_event"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 100, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    hosted::App::DestroyAll();
  }
  engine::Preferences::Close();
  std::filesystem::remove_all(folder);
}
// Time per iteration is one frame of 100 events; us_per_event is one event.
BENCHMARK(BM_EmitEvent)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
