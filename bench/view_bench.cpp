// The simulation-to-view bridge: one frame of 64 entity views, interpolated
// and applied (the aim is under 1 % of a 60 Hz frame, 167 us, allocating
// nothing), and the same frame after a rollback, which adds the correction
// (at most 2x the plain frame).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/sim/session/allocation_counter.h"
#include "platform/view/entity_view.h"
#include "platform/view/entity_view_updater.h"
#include "platform/view/simulation_runner.h"
#include "platform/view/test_game.h"

namespace {

using namespace view;

// Writes the prefab and the binding that names it into a fixed temporary folder, overwriting what
// an earlier run left, and returns that folder for use as the resource root. Each stream is a
// temporary, so its file is flushed and closed before the next statement.
std::string WriteViewContent() {
  std::string dir = std::filesystem::temp_directory_path().string() + "/turfstorm-view-bench";
  std::filesystem::create_directories(dir + "/prefabs");
  std::filesystem::create_directories(dir + "/views");
  std::ofstream(dir + "/prefabs/body.json") << R"({"name": "Body", "components": [{"type": "EntityView"}]})";
  std::ofstream(dir + "/views/bench.json") << R"({"bindings": [{"component": "Mover", "template": "prefabs/body"}]})";
  return dir;
}

void ViewFrame64(benchmark::State& state, bool rolledBack) {
  // The root has to point at the written folder before Bind looks up "views/bench" below.
  engine::Resources::SetRoot(WriteViewContent());
  RegisterEntityViewTypes();
  {
    engine::Engine engine(engine::EngineOptions{engine::AudioOutput::Null});
    auto* runner = engine::Object::Create("match")->AddComponent<SimulationRunner>();
    auto* updater = engine::Object::Create("views")->AddComponent<EntityViewUpdater>();
    if (!updater->Bind("views/bench").ok()) state.SkipWithError("the bench's bindings did not load");
    int polls = 0;
    // The two bodies walk and turn; the first 62 polls of slot 0 add an extra body each.
    runner->SetInputPoller(runner, [&polls](int32_t slot, std::span<uint8_t> record) {
      test::Input in;
      in.moveX = 3;
      in.turn = 7;
      // The counter advances only on polls of slot 0, because && stops early for other slots.
      // Polls 0 to 61 ask for a body, and 62 plus the two starting ones make the 64 views checked
      // below.
      in.spawn = slot == 0 && polls++ < 62 ? 1 : 0;
      test::Write(record, in);
    });
    runner->Start(std::make_unique<LocalSessionDriver>(test::Setup()));
    const float tick = static_cast<float>(kTickSeconds);
    // Each step advances one tick's worth of time; 70 steps leave 8 to spare beyond the 62 that
    // spawn.
    for (int i = 0; i < 70; ++i) engine.Step(tick);
    if (updater->ViewCount() != 64) state.SkipWithError("the bench wants 64 views");
    const view::ViewFrame vf{0.5f, rolledBack, false, 1.0f / 60};
    Game& game = *runner->game();
    // One placement before the loop keeps first-use work out of both the timing and the allocation
    // count.
    updater->Place(game, vf);
    long allocations = 0;
    for (auto _ : state) {
      sim::allocations::count = 0;
      {
        // Counting lasts only for this inner scope, so the benchmark's own bookkeeping is left
        // out; the count is read after the scope has closed.
        sim::allocations::Counting counting;
        updater->Place(game, vf);
      }
      allocations += sim::allocations::count.load();
    }
    // The average over all iterations: 0 means that no measured placement allocated.
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  }
  // The root is reset only after the block above has destroyed the engine and its objects.
  engine::Resources::SetRoot("");
}

void BM_ViewFrame64(benchmark::State& state) { ViewFrame64(state, false); }
void BM_ViewFrame64Rollback(benchmark::State& state) { ViewFrame64(state, true); }

}  // namespace

BENCHMARK(BM_ViewFrame64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewFrame64Rollback)->Unit(benchmark::kMicrosecond);
