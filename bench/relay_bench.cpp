// The relay's costs: per connect, checking a ticket (an HMAC-SHA256 and a
// constant-time compare), which a burst of connects pays once each; per room
// operation, a random join among many rooms and a property change for a room
// of six, each well under 1 % of a 60 Hz frame (167 us).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/relay/relay_ticket.h"
#include "platform/relay/server/relay_server.h"
#include "platform/relay/server/rooms.h"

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

// A filtered random join among 10,000 rooms of one version, as quick play
// makes them: 9,999 with no room for a party of two ("U" 0) and the newest
// with it. Each iteration joins and leaves again.
void BM_RelayRandomJoinAmong10000Rooms(benchmark::State& state) {
  int64_t now = 0;
  relay::server::Rooms rooms(relay::server::RoomSettings{}, [&now] { return now; });
  relay::RoomOptions options;
  options.lobbyKeys = {"V", "U"};
  const relay::server::PeerId kRooms = 10'000;
  for (relay::server::PeerId peer = 1; peer <= kRooms; ++peer) {
    options.properties = {{"U", peer == kRooms ? 1 : 0}, {"V", 0}, {"R", 3}, {"B", 2}, {"I", 0}};
    rooms.Handle({peer, "u" + std::to_string(peer), "", "turfstorm", "1.0"},
                 relay::CreateRoom{std::nullopt, options, {{"T", 0}}, {}});
  }
  rooms.TakeOutgoing();
  relay::server::RoomMember joiner{kRooms + 1, "joiner", "", "turfstorm", "1.0"};
  relay::RoomRequest join = relay::JoinRandomRoom{{{"U", 1}}, {{"T", -1}, {"P", 1}}, {}};
  for (auto _ : state) {
    rooms.Handle(joiner, join);
    rooms.Handle(joiner, relay::LeaveRoom{});
    auto out = rooms.TakeOutgoing();
    if (out.empty() || !std::holds_alternative<relay::JoinedRoom>(out.front().notice)) state.SkipWithError("no join");
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_RelayRandomJoinAmong10000Rooms);

// One player's property change in a room of six, through the region host:
// decoded, merged and encoded for all six.
void BM_RelayPropertyChangeForSixPlayers(benchmark::State& state) {
  relay::server::RelayServer server(relay::server::ServerOptions{{{"eu", 5001}}, true, "", 10'000, {}, {}},
                                    relay::server::RelayClock{[] { return int64_t{0}; }, [] { return int64_t{0}; }});
  for (relay::server::PeerId peer = 1; peer <= 6; ++peer) {
    server.Connected(peer, 0);
    relay::Hello hello;
    hello.appId = "turfstorm";
    hello.userId = "player-" + std::to_string(peer);
    server.Received(peer, relay::kControlChannel, relay::Encode(hello));
    relay::RoomRequest enter = peer == 1 ? relay::RoomRequest{relay::CreateRoom{"eu-abcd", {}, {}, {}}}
                                         : relay::RoomRequest{relay::JoinRoom{"eu-abcd", {}}};
    server.Received(peer, relay::kControlChannel, relay::Encode(enter));
  }
  server.TakeOutgoing();
  relay::Bytes change[2] = {relay::Encode(relay::RoomRequest{relay::SetPlayerProperties{{{"T", 0}, {"P", 1}, {"Y", false}}}}),
                            relay::Encode(relay::RoomRequest{relay::SetPlayerProperties{{{"T", 1}, {"P", 1}, {"Y", false}}}})};
  int i = 0;
  for (auto _ : state) {
    server.Received(3, relay::kControlChannel, change[i++ & 1]);
    auto out = server.TakeOutgoing();
    if (out.size() != 6) state.SkipWithError("not six notices");
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_RelayPropertyChangeForSixPlayers);

}  // namespace
