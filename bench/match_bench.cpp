// The match on the authored content, 3 against 3 with six scripted humans:
//  - BM_Match_Tick: one tick of a running match in a LocalSession, with the
//    allocations it makes (allocs_per_tick, which must be 0) and the ticks
//    per second that gives (60 of them are one second of play);
//  - BM_Match_Plain8: 8 ticks of a predicting device (humans 0 to 2 here,
//    3 to 5 remote) whose remote inputs all arrive in time;
//  - BM_Match_Rollback8: one tick of that device at the edge of its 8-tick
//    window on which a late remote input proves all 8 predicted ticks wrong:
//    the 8 ticks simulated again from the verified frame (the late one,
//    now verified, and the 7 predicted after it) and the new predicted tick;
//  - BM_Match_FrameCopy next to BM_Match_Memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "apps/turfstorm/humans.h"
#include "apps/turfstorm/match_content.h"
#include "platform/sim/session/allocation_counter.h"
#include "platform/sim/session/local_session.h"
#include "platform/sim/session/predictive_session.h"
#include "simulation/components.h"
#include "simulation/match_session.h"

namespace {

constexpr int32_t kSeed = 1;
constexpr int32_t kHumans = 6;
constexpr int32_t kWarmUpLimit = 3600;  // a minute of play to kick-off

const runner::PreparedMatch& Match() {
  static const std::unique_ptr<runner::PreparedMatch> match = [] {
    std::string error;
    auto m = runner::PrepareMatch(runner::DefaultContentFolder(), "modes/football", kSeed, false, error);
    if (!m) {
      std::fprintf(stderr, "match_bench: %s\n", error.c_str());
      std::exit(2);
    }
    return m;
  }();
  return *match;
}

const runner::Humans& TheHumans() {
  static const runner::Humans humans(kSeed, kHumans, std::nullopt, false);
  return humans;
}

using Wire = std::array<uint8_t, ts::Input::kWireBytes>;
Wire WireAt(int32_t slot, int32_t tick) {
  Wire wire{};
  ts::EncodeInputWire(TheHumans().InputAt(slot, tick), wire);
  return wire;
}

bool Running(const sim::Frame& f) {
  const sim::EntityRef e = f.SingletonEntity<ts::Game>();
  const ts::Game* game = e.IsValid() ? f.TryGet<ts::Game>(e) : nullptr;
  return game != nullptr && game->state == ts::EGameState::RoundRunning;
}

void BM_Match_Tick(benchmark::State& state) {
  sim::LocalSession s(ts::MakeSessionSetup(Match().setup));
  for (int32_t slot = 0; slot < kHumans; ++slot) s.SetConnected(slot, true);
  const auto feed = [&](int32_t tick) {
    for (int32_t slot = 0; slot < kHumans; ++slot) {
      s.SetInput(slot, WireAt(slot, tick));
      if (tick == runner::Humans::kJoinTick) s.SetPlayerRecord(slot, TheHumans().RecordAt(slot, tick));
    }
  };
  // Into the first round, or as far as this build's rules go.
  for (int32_t tick = 1; tick <= kWarmUpLimit && !Running(s.Verified()); ++tick) {
    feed(tick);
    s.Tick();
  }
  for (int i = 0; i < 600; ++i) {  // the event lists grow to a tick's worth
    feed(s.VerifiedTick() + 1);
    s.Tick();
  }
  sim::allocations::count = 0;
  for (auto _ : state) {
    const int32_t tick = s.VerifiedTick() + 1;
    for (int32_t slot = 0; slot < kHumans; ++slot) s.SetInput(slot, WireAt(slot, tick));
    sim::allocations::counting = true;
    s.Tick();
    sim::allocations::counting = false;
  }
  if (s.Stopped()) state.SkipWithError("the session stopped");
  state.counters["allocs_per_tick"] =
      static_cast<double>(sim::allocations::count.load()) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["ticks_per_second"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["in_play"] = Running(s.Verified()) ? 1 : 0;
}
BENCHMARK(BM_Match_Tick);

constexpr uint8_t kLocal = 0b000111;
constexpr uint8_t kRemote = 0b111000;

std::unique_ptr<sim::PredictiveSession> Device(int32_t window) {
  sim::PredictionOptions o;
  o.localSlots = kLocal;
  o.remoteSlots = kRemote;
  o.maxPrediction = window;
  return std::make_unique<sim::PredictiveSession>(ts::MakeSessionSetup(Match().setup), o);
}

void SetLocalInputs(sim::PredictiveSession& s) {
  const int32_t tick = s.PredictedTick() + 1;
  for (int32_t slot = 0; slot < 3; ++slot) {
    s.SetLocalInput(slot, WireAt(slot, tick));
    if (tick == runner::Humans::kJoinTick) s.SetPlayerRecord(slot, TheHumans().RecordAt(slot, tick));
  }
}

// The remote humans' packets of one tick; `flip` turns their sticks around.
void ReceiveRemote(sim::PredictiveSession& s, int32_t tick, bool flip) {
  for (int32_t slot = 3; slot < 6; ++slot) {
    sim::PlayerPacket p;
    p.tick = tick;
    p.slot = slot;
    p.connected = true;
    const Wire wire = WireAt(slot, tick);
    std::copy(wire.begin(), wire.end(), p.input.begin());
    if (flip) p.input[1] ^= 0x80;  // the move direction's byte, half a turn
    if (tick == runner::Humans::kJoinTick) p.record = TheHumans().RecordAt(slot, tick);
    s.Receive(p);
  }
}

// Ticks in time into the first round, or as far as this build's rules go.
void WarmUp(sim::PredictiveSession& s) {
  for (int32_t i = 0; i < kWarmUpLimit && !Running(s.Verified()); ++i) {
    ReceiveRemote(s, s.PredictedTick() + 1, false);
    SetLocalInputs(s);
    s.Tick();
    s.Outgoing().clear();
  }
}

void BM_Match_Plain8(benchmark::State& state) {
  auto s = Device(8);
  WarmUp(*s);
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) {
      ReceiveRemote(*s, s->PredictedTick() + 1, false);
      SetLocalInputs(*s);
      s->Tick();
      s->Outgoing().clear();
    }
  }
  if (s->Stopped() || s->Rollbacks() != 0 || s->VerifiedTick() != s->PredictedTick())
    state.SkipWithError("ticks were predicted");
}
BENCHMARK(BM_Match_Plain8);

void BM_Match_Rollback8(benchmark::State& state) {
  auto s = Device(8);
  WarmUp(*s);
  for (int i = 0; i < 8; ++i) {  // to the edge of the window, predicting every remote input
    SetLocalInputs(*s);
    s->Tick();
  }
  s->Outgoing().clear();
  const int32_t rollbacksBefore = s->Rollbacks();
  const int32_t resimulatedBefore = s->ResimulatedTicks();
  bool flip = true;
  for (auto _ : state) {
    // Each late input differs from the one before it, which the prediction repeats.
    ReceiveRemote(*s, s->VerifiedTick() + 1, flip);
    flip = !flip;
    SetLocalInputs(*s);
    s->Tick();
    s->Outgoing().clear();
  }
  const int32_t rollbacks = s->Rollbacks() - rollbacksBefore;
  if (s->Stopped() || rollbacks != state.iterations()) state.SkipWithError("a tick went by without a rollback");
  state.counters["resimulated_per_rollback"] =
      rollbacks > 0 ? static_cast<double>(s->ResimulatedTicks() - resimulatedBefore) / rollbacks : 0;
}
BENCHMARK(BM_Match_Rollback8);

// A frame of a running match.
const sim::Frame& RunningFrame() {
  static const std::unique_ptr<sim::Frame> frame = [] {
    auto s = Device(8);
    WarmUp(*s);
    return std::make_unique<sim::Frame>(s->Verified());
  }();
  return *frame;
}

void BM_Match_FrameCopy(benchmark::State& state) {
  const sim::Frame& source = RunningFrame();
  sim::Frame target(source.SharedLayout());
  for (auto _ : state) {
    target.CopyFrom(source);
    benchmark::DoNotOptimize(target.StateData());
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = source.StateBytes();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * source.StateBytes());
}
BENCHMARK(BM_Match_FrameCopy);

void BM_Match_Memcpy(benchmark::State& state) {
  const size_t bytes = RunningFrame().StateBytes();
  std::vector<uint8_t> source(RunningFrame().StateData(), RunningFrame().StateData() + bytes), target(bytes);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), bytes);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Match_Memcpy);

}  // namespace
