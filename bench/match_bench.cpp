// The default match on the authored content, 3 against 3 with six bots, a
// stretch of play from shortly after the first kick-off:
//  - BM_Match_Tick: one tick of it in a LocalSession, with the allocations
//    it makes (allocs_per_tick, which must be 0) and the ticks per second
//    that gives (60 of them are one second of play); after kStretch ticks
//    the session goes back to the stretch's first frame;
//  - BM_Match_TickHumans: the same with six scripted humans and no bot;
//  - BM_Match_Tick_Static20k: BM_Match_Tick with 20,000 more static colliders
//    off the pitch, for the broad phase of the map's colliders;
//  - BM_Match_Plain8: 8 ticks of a predicting device watching a match of
//    one remote human (slot 0) and five bots, whose remote input arrives in time;
//  - BM_Match_Rollback8: one tick of that device at the edge of its 8-tick
//    window on which a late remote input proves all 8 predicted ticks wrong:
//    the 8 ticks simulated again from the verified frame (the late one,
//    now verified, and the 7 predicted after it) and the new predicted tick;
//    the predicting benchmarks start over on a new device after kStretch ticks;
//  - BM_Match_FrameCopy next to BM_Match_Memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "simulation/state/components.h"
#include "simulation/session/match_session.h"

namespace {

constexpr int32_t kSeed = 1;
constexpr int32_t kWarmUpLimit = 3600;  // a minute of play to kick-off
constexpr int32_t kSettle = 600;        // then ten seconds for the play to spread out
constexpr int32_t kStretch = 3600;      // the minute of play measured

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

// Slots 0 to count - 1 are scripted humans (one or six here); the others play as bots.
const runner::Humans& HumansOf(int32_t count) {
  static const runner::Humans one(kSeed, 1, std::nullopt, false);
  static const runner::Humans six(kSeed, 6, std::nullopt, false);
  return count == 1 ? one : six;
}

using Wire = std::array<uint8_t, ts::Input::kWireBytes>;
Wire WireAt(int32_t slot, int32_t tick) {
  Wire wire{};
  ts::EncodeInputWire(HumansOf(6).InputAt(slot, tick), wire);
  return wire;
}

bool Running(const sim::Frame& f) {
  const sim::EntityRef e = f.SingletonEntity<ts::Game>();
  const ts::Game* game = e.IsValid() ? f.TryGet<ts::Game>(e) : nullptr;
  return game != nullptr && game->state == ts::EGameState::RoundRunning;
}

// The default match with 20,000 more map colliders off the pitch, beyond its
// +x end wall, on the walls' layer: small circles and boxes a unit apart,
// which every query and the physics must pass over.
const ts::MatchSetup& Static20kSetup() {
  static const ts::MatchSetup setup = [] {
    ts::MatchSetup s = Match().setup;
    const sim::StaticCollider2D wall = s.mapColliders.front();
    for (int32_t i = 0; i < 20000; ++i) {
      sim::StaticCollider2D c;
      c.layer = wall.layer;
      c.position = {sim::FP::FromInt(70 + i / 100), sim::FP::FromInt(i % 100 - 50)};
      c.shape = i % 2 == 0 ? sim::Shape2D::Circle(sim::fp::Half) : sim::Shape2D::Box({sim::fp::Half, sim::fp::Half});
      s.mapColliders.push_back(c);
    }
    return s;
  }();
  return setup;
}

// One tick of a match in a LocalSession with `humans` scripted humans.
void TickLocal(benchmark::State& state, int32_t humans, const ts::MatchSetup& setup = Match().setup) {
  sim::LocalSession s(ts::MakeSessionSetup(setup));
  for (int32_t slot = 0; slot < humans; ++slot) s.SetConnected(slot, true);
  const auto feed = [&](int32_t tick) {
    for (int32_t slot = 0; slot < humans; ++slot) {
      s.SetInput(slot, WireAt(slot, tick));
      if (tick == runner::Humans::kJoinTick) s.SetPlayerRecord(slot, HumansOf(humans).RecordAt(slot, tick));
    }
  };
  // Into the first round, or as far as this build's rules go.
  for (int32_t tick = 1; tick <= kWarmUpLimit && !Running(s.Verified()); ++tick) {
    feed(tick);
    s.Tick();
  }
  for (int i = 0; i < kSettle; ++i) {  // the event lists grow to a tick's worth too
    feed(s.VerifiedTick() + 1);
    s.Tick();
  }
  const sim::Frame first(s.Verified());
  sim::allocations::count = 0;
  int32_t ticks = 0;
  for (auto _ : state) {
    if (++ticks > kStretch) {
      state.PauseTiming();
      s.Resync(first);
      ticks = 1;
      state.ResumeTiming();
    }
    const int32_t tick = s.VerifiedTick() + 1;
    for (int32_t slot = 0; slot < humans; ++slot) s.SetInput(slot, WireAt(slot, tick));
    sim::allocations::counting = true;
    s.Tick();
    sim::allocations::counting = false;
  }
  if (s.Stopped()) state.SkipWithError("the session stopped");
  state.counters["allocs_per_tick"] =
      static_cast<double>(sim::allocations::count.load()) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["ticks_per_second"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Match_Tick(benchmark::State& state) { TickLocal(state, 0); }
BENCHMARK(BM_Match_Tick);

void BM_Match_TickHumans(benchmark::State& state) { TickLocal(state, 6); }
BENCHMARK(BM_Match_TickHumans);

void BM_Match_Tick_Static20k(benchmark::State& state) { TickLocal(state, 0, Static20kSetup()); }
BENCHMARK(BM_Match_Tick_Static20k);

// The predicting device watches: its one remote slot is the human's.
constexpr int32_t kHuman = 0;

std::unique_ptr<sim::PredictiveSession> Device(int32_t window) {
  sim::PredictionOptions o;
  o.localSlots = 0;
  o.remoteSlots = 1u << kHuman;
  o.maxPrediction = window;
  return std::make_unique<sim::PredictiveSession>(ts::MakeSessionSetup(Match().setup), o);
}

// The remote human's packet of one tick; `flip` turns the stick around.
void ReceiveRemote(sim::PredictiveSession& s, int32_t tick, bool flip) {
  sim::PlayerPacket p;
  p.tick = tick;
  p.slot = kHuman;
  p.connected = true;
  const Wire wire = WireAt(kHuman, tick);
  std::copy(wire.begin(), wire.end(), p.input.begin());
  if (flip) p.input[1] ^= 0x80;  // the move direction's byte, half a turn
  if (tick == runner::Humans::kJoinTick) p.record = HumansOf(1).RecordAt(kHuman, tick);
  s.Receive(p);
}

void InTime(sim::PredictiveSession& s) {
  ReceiveRemote(s, s.PredictedTick() + 1, false);
  s.Tick();
  s.Outgoing().clear();
}

// A device ticked in time into the first round (or as far as this build's
// rules go) and on through the settling time.
std::unique_ptr<sim::PredictiveSession> WarmDevice() {
  auto s = Device(8);
  for (int32_t i = 0; i < kWarmUpLimit && !Running(s->Verified()); ++i) InTime(*s);
  for (int32_t i = 0; i < kSettle; ++i) InTime(*s);
  return s;
}

void BM_Match_Plain8(benchmark::State& state) {
  auto s = WarmDevice();
  int32_t ticks = 0;
  bool predicted = false;
  for (auto _ : state) {
    if ((ticks += 8) > kStretch) {
      state.PauseTiming();
      predicted = predicted || s->Stopped() || s->Rollbacks() != 0 || s->VerifiedTick() != s->PredictedTick();
      s = WarmDevice();
      ticks = 8;
      state.ResumeTiming();
    }
    for (int i = 0; i < 8; ++i) InTime(*s);
  }
  if (predicted || s->Stopped() || s->Rollbacks() != 0 || s->VerifiedTick() != s->PredictedTick())
    state.SkipWithError("ticks were predicted");
}
BENCHMARK(BM_Match_Plain8);

// A warm device at the edge of its window, every remote input predicted.
std::unique_ptr<sim::PredictiveSession> DeviceAtEdge() {
  auto s = WarmDevice();
  for (int i = 0; i < 8; ++i) s->Tick();
  s->Outgoing().clear();
  return s;
}

void BM_Match_Rollback8(benchmark::State& state) {
  auto s = DeviceAtEdge();
  int64_t rollbacks = 0, resimulated = 0;
  int32_t rollbacksBefore = s->Rollbacks(), resimulatedBefore = s->ResimulatedTicks();
  const auto count = [&] {
    rollbacks += s->Rollbacks() - rollbacksBefore;
    resimulated += s->ResimulatedTicks() - resimulatedBefore;
  };
  int32_t ticks = 0;
  bool flip = true;
  bool stopped = false;
  for (auto _ : state) {
    if (++ticks > kStretch) {
      state.PauseTiming();
      count();
      stopped = stopped || s->Stopped();
      s = DeviceAtEdge();
      flip = true;
      rollbacksBefore = s->Rollbacks();
      resimulatedBefore = s->ResimulatedTicks();
      ticks = 1;
      state.ResumeTiming();
    }
    // Each late input differs from the one before it, which the prediction repeats.
    ReceiveRemote(*s, s->VerifiedTick() + 1, flip);
    flip = !flip;
    s->Tick();
    s->Outgoing().clear();
  }
  count();
  if (stopped || s->Stopped() || rollbacks != state.iterations())
    state.SkipWithError("a tick went by without a rollback");
  state.counters["resimulated_per_rollback"] =
      rollbacks > 0 ? static_cast<double>(resimulated) / static_cast<double>(rollbacks) : 0;
}
BENCHMARK(BM_Match_Rollback8);

// A frame of a running match.
const sim::Frame& RunningFrame() {
  static const std::unique_ptr<sim::Frame> frame = [] {
    auto s = WarmDevice();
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
