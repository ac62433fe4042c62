// The relay's per-connect cost: checking a ticket (an HMAC-SHA256 and a
// constant-time compare), which a burst of connects pays once each.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/relay/relay_ticket.h"

namespace {

void BM_RelayTicketVerify(benchmark::State& state) {
  const std::string key(32, '\x21');
  const int64_t expiry = 1'800'000'000'000;
  std::string ticket = relay::IssueRelayTicket(key, "6f1c2a9e-3b44-4d0b-9a51-0c8e7d2f4b10", expiry).value();
  for (auto _ : state) {
    relay::TicketCheck check = relay::VerifyRelayTicket(key, ticket, expiry - 1);
    benchmark::DoNotOptimize(check);
  }
}
BENCHMARK(BM_RelayTicketVerify);

}  // namespace
