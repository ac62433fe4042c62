// EnetRelay: the relay's transport. One ENet host on 127.0.0.1 for the name
// server and one per region, all polled by the one thread that runs Run();
// every event goes to the RelayServer logic, whose answers are sent in the
// same pass. The region hosts echo raw ping datagrams beside ENet, so that
// clients can measure them before connecting.
//
// Admin commands (any thread) take effect on the serving thread's next pass:
//   {"stats": true}
//   {"kick": USER_ID, "cause": "ServerLogic" | "ServerUnknownReason"}
//   {"freeze_ms": N}   the relay neither reads nor answers for N ms
//   {"counter_interval_ms": N}   how often the online counters are pushed
//   {"latency_ms": N, "region": CODE}        datagrams to the region wait N ms
//   {"drop_percent": P, "region": CODE}      the region loses P % of them
//   {"drop_percent": P, "user": USER_ID}     the user's links lose P %
//   {"black_hole_ms": N, "user": USER_ID}    the user's links lose all for N ms
// (0 turns a switch off; see LinkShaper.) Held datagrams are read in order
// once due: each due one is woken by a datagram from the relay's own wake
// socket, which the host's intercept swaps for the held one.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/result.h"
#include "platform/relay/server/link_shaper.h"
#include "platform/relay/server/relay_clock.h"
#include "platform/relay/server/relay_server.h"
#include "platform/relay/server/relay_settings.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace relay::server {

class EnetRelay {
 public:
  static engine::Result<std::unique_ptr<EnetRelay>> Open(const RelaySettings& settings, RelayClock clock);
  ~EnetRelay();
  EnetRelay(const EnetRelay&) = delete;
  EnetRelay& operator=(const EnetRelay&) = delete;

  // "name_server" and each region code, to the bound port.
  const std::map<std::string, int>& ports() const { return ports_; }
  // Serves until `stop` is set, then closes every peer.
  void Run(const std::atomic<bool>& stop);
  nlohmann::json Admin(const nlohmann::json& command);

 private:
  // A datagram the shaper holds, with the address it came from.
  struct Held {
    int64_t releaseAtMs = 0;
    uint32_t host = 0;
    uint16_t port = 0;
    std::vector<uint8_t> bytes;
  };
  using Address = std::pair<uint32_t, uint16_t>;

  EnetRelay() = default;
  static int Intercept(ENetHost* host, ENetEvent* event);
  // The host's datagram in hand: 1 when it was taken (dropped, held or a
  // ping), 0 when ENet reads it.
  int Incoming(size_t h);
  void WakeHeld(int64_t now);
  int64_t NextRelease() const;
  void Pass();
  void Flush();
  void Forget(PeerId id);
  void CloseAll(DisconnectCause cause);
  nlohmann::json Shape(const nlohmann::json& command);

  RelayClock clock_;
  int64_t disconnectTimeoutMs_ = 10'000;
  std::vector<ENetHost*> hosts_;  // [0] the name server, then the regions
  std::map<std::string, int> ports_;
  std::mutex mutex_;  // the logic and the peers, between Run() and Admin()
  std::unique_ptr<RelayServer> server_;
  std::map<PeerId, ENetPeer*> peers_;
  std::map<PeerId, uint32_t> lastReceive_;
  std::vector<std::map<Address, PeerId>> addresses_;  // per host: who sends from where
  PeerId nextPeer_ = 1;
  int64_t frozenUntil_ = 0;
  LinkShaper shaper_{0};
  std::vector<std::string> hostNames_;   // per host: "name_server" or the region code
  std::vector<std::deque<Held>> held_;   // per host
  int wakeSocket_ = -1;
  uint16_t wakePort_ = 0;
};

}  // namespace relay::server
