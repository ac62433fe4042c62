// The relay server's settings file and its ticket key.
//
// `turfstorm-relay init --services DIR` writes what is missing: the ticket
// key DIR/keys/relay_ticket.key (32 random bytes, mode 0600, which the
// backend signs tickets with too; an existing key is never replaced) and
// DIR/relay/settings.json:
//   {"port": 47810,                       the name server; 0 picks a free port
//    "regions": {"eu": 0, "us": 0, ...},  one host per region; 0 = a free port
//    "auth": {"mode": "ticket", "ticket_key_file": "DIR/keys/relay_ticket.key"},
//    "disconnect_timeout_ms": 10000,
//    "room_ttl_max_ms": 300000,           the longest time-to-live a room may ask for
//    "expected_seat_ms": 30000,           how long a listed user's seat is held
//    "counter_interval_ms": 5000,         how often the online counters are pushed
//    "session": {"ticks_per_second": 60}} the pace of every room's session
// "auth": {"mode": "development"} takes user ids as sent.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/result.h"
#include "platform/net/secret.h"
#include "platform/relay/server/rooms.h"
#include "platform/relay/server/session_host.h"

namespace relay::server {

inline constexpr int kDefaultNameServerPort = 47810;

struct RelaySettings {
  int nameServerPort = kDefaultNameServerPort;
  std::vector<std::pair<std::string, int>> regions;  // code, port
  bool developmentMode = false;
  net::Secret ticketKey;
  int64_t disconnectTimeoutMs = 10'000;
  RoomSettings rooms;
  SessionHostOptions session;
};

// The seven regions the game offers, in its order.
std::vector<std::string> DefaultRegionCodes();

engine::Result<RelaySettings> LoadRelaySettings(const std::string& path);
// Writes what is missing under DIR; gives the settings file's path.
engine::Result<std::string> InitRelayServices(const std::string& servicesDir);

}  // namespace relay::server
