// The cost of a rollback next to plain ticks, on the toy game of the session
// tests with six players (three on this device, three remote):
//  - BM_Session_Plain8: 8 ticks whose remote inputs all arrived in time, so
//    each tick is simulated once, on the verified frame;
//  - BM_Session_Rollback8: one tick on which a late remote input proves the
//    last 8 predicted ticks wrong: the verified tick, the 8 re-simulated
//    predicted ticks, and the new predicted tick.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "platform/sim/session/predictive_session.h"
#include "platform/sim/session/toy_game.h"

namespace {

using namespace sim;

constexpr uint8_t kLocal = 0b000111;
constexpr uint8_t kRemote = 0b111000;

std::unique_ptr<PredictiveSession> MakeDevice(int32_t window) {
  PredictionOptions o;
  o.localSlots = kLocal;
  o.remoteSlots = kRemote;
  o.maxPrediction = window;
  return std::make_unique<PredictiveSession>(toy::Setup(7), o);
}

void SetLocalInputs(PredictiveSession& s) {
  const int32_t tick = s.PredictedTick() + 1;
  for (int32_t slot = 0; slot < 3; ++slot) s.SetLocalInput(slot, toy::Bytes(toy::ScriptedInput(7, tick, slot)));
}

// The remote players' packets of one tick; `flip` turns their sticks around.
void ReceiveRemote(PredictiveSession& s, int32_t tick, bool flip) {
  for (int32_t slot = 3; slot < 6; ++slot) {
    toy::WireInput in = toy::ScriptedInput(7, tick, slot);
    if (flip) in.moveX = static_cast<int8_t>(-in.moveX - 1);
    s.Receive(toy::Packet(tick, slot, in));
  }
}

void BM_Session_Plain8(benchmark::State& state) {
  auto s = MakeDevice(8);
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) {
      ReceiveRemote(*s, s->PredictedTick() + 1, false);
      SetLocalInputs(*s);
      s->Tick();
      s->Outgoing().clear();
    }
  }
  if (s->Rollbacks() != 0 || s->VerifiedTick() != s->PredictedTick()) state.SkipWithError("ticks were predicted");
}
BENCHMARK(BM_Session_Plain8);

void BM_Session_Rollback8(benchmark::State& state) {
  // A window of 9: after the late tick is verified, 8 predicted ticks remain
  // to re-simulate, and the device is back at the edge of its window.
  auto s = MakeDevice(9);
  for (int i = 0; i < 9; ++i) {
    SetLocalInputs(*s);
    s->Tick();
  }
  s->Outgoing().clear();
  bool flip = true;
  for (auto _ : state) {
    // Each late input differs from the one before, which the prediction repeats.
    ReceiveRemote(*s, s->VerifiedTick() + 1, flip);
    flip = !flip;
    SetLocalInputs(*s);
    s->Tick();
    s->Outgoing().clear();
  }
  if (s->Stopped()) state.SkipWithError("the session stopped");
  state.counters["resimulated_per_rollback"] =
      s->Rollbacks() > 0 ? static_cast<double>(s->ResimulatedTicks()) / s->Rollbacks() : 0;
}
BENCHMARK(BM_Session_Rollback8);

}  // namespace
