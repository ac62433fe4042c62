// The session host's cost per tick: confirming one tick of a room of six
// (each slot's input arrived, one command) and encoding it for every client.
// It runs at the relay's rate for every room on the host, so it must stay
// far below a tick of the match itself (BM_Match_Tick in match_bench): at
// most a tenth of it.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/relay/server/session_host.h"
#include "platform/sim/bit_stream.h"

namespace {

void BM_SessionHost_ConfirmTick6(benchmark::State& state) {
  int64_t now = 0;
  relay::server::SessionHost host({60, 600, 0}, [&now] { return now; });
  relay::SessionStart start;
  start.inputBytes = 5;
  start.settings.assign(300, 7);
  for (relay::server::PeerId peer = 1; peer <= 6; ++peer) host.Start(peer, "user" + std::to_string(peer), start);
  host.TakeOutgoing();
  sim::BitWriter command(16);
  command.WriteInt32(3);
  command.WriteInt32(12);
  const std::vector<uint8_t> commandBytes(command.bytes().begin(), command.bytes().end());
  // The requests as the relay has them decoded.
  relay::SessionRequest input = relay::SessionInput{0, {{1, 2, 3, 4, 5}}};
  relay::SessionRequest sent = relay::SessionCommand{0, commandBytes};
  int32_t tick = 0;
  for (auto _ : state) {
    ++tick;
    std::get<relay::SessionInput>(input).firstTick = tick;
    std::get<relay::SessionInput>(input).inputs[0][3] = static_cast<uint8_t>(tick);
    for (relay::server::PeerId peer = 1; peer <= 6; ++peer) host.Handle(peer, input);
    std::get<relay::SessionCommand>(sent).tick = tick;
    host.Handle(1 + static_cast<relay::server::PeerId>(tick % 6), sent);
    now = host.NextDueUs();
    host.Tick();
    auto out = host.TakeOutgoing();
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_SessionHost_ConfirmTick6);

}  // namespace
