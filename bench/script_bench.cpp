// An input script played tick by tick, as the runner asks it: BM_Script_InputAt
// is one tick, the six slots' inputs, on a script of 1 MB and of 50 MB. Each
// slot's lines are short stretches, some overlapping the one before, so the
// script holds about one line per slot every five ticks; the ticks run
// through the whole script and start over. The time per tick should not
// grow with the script's size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "apps/turfstorm/input_script.h"

namespace {

// A script of at least `bytes`, and the last tick it covers.
struct Script {
  runner::InputScript script;
  int32_t lastTick = 0;
};

const Script& ScriptOf(size_t bytes) {
  static std::map<size_t, std::unique_ptr<Script>> made;
  std::unique_ptr<Script>& slot = made[bytes];
  if (slot) return *slot;
  const char* words[] = {"move 1 0", "move 0.5 -0.5 dash", "kick -1 0", "idle", "move -0.6 0.8", "dash"};
  std::string text;
  text.reserve(bytes + 64);
  int32_t tick = 1;
  for (uint32_t n = 0; text.size() < bytes; ++n) {
    const int32_t slotNumber = static_cast<int32_t>(n % runner::kScriptSlots);
    if (slotNumber == 0) tick += 5;
    const int32_t first = tick - static_cast<int32_t>(n % 3);  // some overlap the stretch before
    text += std::to_string(first) + "-" + std::to_string(tick + 4) + " " + std::to_string(slotNumber) + " " +
            words[n % 6] + "\n";
  }
  std::string error;
  auto parsed = runner::InputScript::Parse(text, error);
  if (!parsed) std::abort();
  slot = std::make_unique<Script>(Script{std::move(*parsed), tick + 4});
  return *slot;
}

void BM_Script_InputAt(benchmark::State& state) {
  const Script& s = ScriptOf(static_cast<size_t>(state.range(0)) << 20);
  int32_t tick = 1;
  for (auto _ : state) {
    for (int32_t slot = 0; slot < runner::kScriptSlots; ++slot) benchmark::DoNotOptimize(s.script.InputAt(slot, tick));
    tick = tick == s.lastTick ? 1 : tick + 1;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["script_ticks"] = s.lastTick;
}
BENCHMARK(BM_Script_InputAt)->Arg(1)->Arg(50)->ArgName("MB");

}  // namespace
