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
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/result.h"
#include "platform/relay/server/relay_clock.h"
#include "platform/relay/server/relay_server.h"
#include "platform/relay/server/relay_settings.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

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
  EnetRelay() = default;
  void Pass();
  void Flush();
  void CloseAll(DisconnectCause cause);

  RelayClock clock_;
  int64_t disconnectTimeoutMs_ = 10'000;
  std::vector<ENetHost*> hosts_;  // [0] the name server, then the regions
  std::map<std::string, int> ports_;
  std::mutex mutex_;  // the logic and the peers, between Run() and Admin()
  std::unique_ptr<RelayServer> server_;
  std::map<PeerId, ENetPeer*> peers_;
  std::map<PeerId, uint32_t> lastReceive_;
  PeerId nextPeer_ = 1;
  int64_t frozenUntil_ = 0;
};

}  // namespace relay::server
