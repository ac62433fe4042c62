// RelayProbe: one relay client driven by JSON-line commands, printing every
// state change and callback as a JSON line with a time stamp, for tests and
// for trying the relay by hand (the relay-probe program).
//
// Commands ({"op": ...}):
//   connect    {"name_server": "127.0.0.1:47810", "region": "", "user": ID, "ticket": T,
//               "nickname": N, "timeout_ms": 10000}
//   region     {"code": C}            switch region
//   reconnect                         reconnect to the last region
//   disconnect {"cause": NAME}        default ClientLogic
//   service                           one Service() call (manual servicing)
//   servicing  {"mode": "automatic" | "manual" | "paused"}
//   query                             prints state, region, best region, id, round trip, resends
// Each command is answered by a line {"t": MS, "reply": OP, ...}; notices are
// {"t": MS, "state": [OLD, NEW]} and {"t": MS, "callback": NAME, ...}.
// Tickets are never printed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/relay/callbacks.h"
#include "platform/relay/client.h"

namespace relay::testing {

enum class Servicing { Automatic, Manual, Paused };

class RelayProbe : public ConnectionCallbacks {
 public:
  using Print = std::function<void(const nlohmann::json& line)>;
  RelayProbe(std::unique_ptr<Client> client, Print print);

  // Runs one command line.
  void Command(const std::string& line);
  // Called by the program's loop every few milliseconds.
  void Tick();

  void OnConnectedToNameServer() override;
  void OnRegionListReceived(const std::vector<std::string>& codes) override;
  void OnConnectedToMaster() override;
  void OnDisconnected(DisconnectCause cause) override;
  void OnCustomAuthenticationFailed(const std::string& message) override;

 private:
  void Emit(nlohmann::json line);

  std::unique_ptr<Client> client_;
  Print print_;
  Servicing servicing_ = Servicing::Automatic;
  int64_t start_;
};

}  // namespace relay::testing
