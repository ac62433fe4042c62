// One tick of a running 3-against-3 match of six scripted humans on the
// authored content, with no extra gameplay (BM_Extras_None) and with every
// extra on (BM_Extras_All, the options of content/extras/options_all.json,
// on its arena, with the match-event holder it places on the first tick).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "apps/turfstorm/humans.h"
#include "apps/turfstorm/match_content.h"
#include "platform/sim/session/local_session.h"
#include "simulation/state/components.h"
#include "simulation/extras/extras_setup.h"
#include "simulation/session/match_session.h"

namespace {

// Both benchmarks go through TickMatch, which opens a fresh session on a prepared match, connects
// six slots and feeds each of them scripted input tick by tick. Inputs for a tick are set before
// the Tick call that consumes them. Warm-up ticks run before the timed loop, so joining and
// kick-off normally stay out of the figures.
constexpr int32_t kSeed = 1;
constexpr int32_t kHumans = 6;
constexpr int32_t kWarmUpLimit = 3600;

std::unique_ptr<runner::PreparedMatch> Prepare(bool extras) {
  std::string error;
  auto m = runner::PrepareMatch(runner::DefaultContentFolder(), "modes/football", kSeed, false, error);
  // A failed ApplyExtras drops the match, so both kinds of failure leave through the one exit
  // below with their message in error.
  if (m && extras && !runner::ApplyExtras(*m, "extras/options_all", error)) m = nullptr;
  if (!m) {
    std::fprintf(stderr, "extras_bench: %s\n", error.c_str());
    std::exit(2);
  }
  return m;
}

bool Running(const sim::Frame& f) {
  // A frame without a valid Game entity counts as not running, so the warm-up can ask from its
  // first tick.
  const sim::EntityRef e = f.SingletonEntity<ts::Game>();
  const ts::Game* game = e.IsValid() ? f.TryGet<ts::Game>(e) : nullptr;
  return game != nullptr && game->state == ts::EGameState::RoundRunning;
}

void TickMatch(benchmark::State& state, bool extras) {
  // Both matches are prepared on the first call, whichever benchmark makes it, and kept, because
  // the library may call a benchmark several times while it settles on an iteration count.
  static const auto none = Prepare(false);
  static const auto all = Prepare(true);
  const runner::PreparedMatch& match = extras ? *all : *none;
  const runner::Humans humans(kSeed, kHumans, std::nullopt, false);
  sim::SessionSetup setup = extras ? ts::MakeExtrasSessionSetup(match.setup) : ts::MakeSessionSetup(match.setup);
  sim::LocalSession s(std::move(setup));
  for (int32_t slot = 0; slot < kHumans; ++slot) s.SetConnected(slot, true);
  const auto feed = [&](int32_t tick) {
    for (int32_t slot = 0; slot < kHumans; ++slot) {
      std::array<uint8_t, ts::Input::kWireBytes> wire{};
      ts::EncodeInputWire(humans.InputAt(slot, tick), wire);
      s.SetInput(slot, wire);
      if (tick == runner::Humans::kJoinTick) s.SetPlayerRecord(slot, humans.RecordAt(slot, tick));
    }
  };
  // Reaching the limit is no error: the code goes on and measures whatever state the match is in.
  for (int32_t tick = 1; tick <= kWarmUpLimit && !Running(s.Verified()); ++tick) {
    feed(tick);
    s.Tick();
  }
  for (int i = 0; i < 600; ++i) {
    feed(s.VerifiedTick() + 1);
    s.Tick();
  }
  for (auto _ : state) {
    // Encoding the inputs is timed along with the tick, equally in both variants.
    feed(s.VerifiedTick() + 1);
    s.Tick();
  }
  if (s.Stopped()) state.SkipWithError("the session stopped");
  // The value 1 stands for one tick per iteration: 5,000 iterations in 2 seconds report 2,500.
  state.counters["ticks_per_second"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["entities"] = s.Verified().EntityCount();
}

void BM_Extras_None(benchmark::State& state) { TickMatch(state, false); }
void BM_Extras_All(benchmark::State& state) { TickMatch(state, true); }
BENCHMARK(BM_Extras_None);
BENCHMARK(BM_Extras_All);

}  // namespace
