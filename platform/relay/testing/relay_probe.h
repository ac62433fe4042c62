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
// Rooms (options {"visible", "open", "max_players", "props", "lobby",
// "player_ttl_ms", "empty_ttl_ms"}; props are objects of null, bool, integer
// and text values):
//   create     {"name": N or absent, "options": O, "props": P, "expected": [IDS]}
//   join       {"name": N, "props": P}
//   join_random {"filter": P, "expected": [IDS]}
//   join_or_create {"name": N, "options": O, "expected": [IDS]}
//   leave, rejoin (reconnect and rejoin)
//   set_player {"props": P}, set_room {"props": P}, expected {"users": [IDS]}, open {"open": B}
//   event      {"code": C, "content": V or P, "to": "master" | "all" | [ACTORS], "reliable": B}
//   room                              prints the room and its players
//   counters                          prints the online counters
// The counters are also printed as {"t": MS, "counters": [IN ROOMS, ON MASTER, ROOMS]}
// whenever they change.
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

class RelayProbe : public ConnectionCallbacks,
                   public MatchmakingCallbacks,
                   public InRoomCallbacks,
                   public EventCallbacks {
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

  void OnCreatedRoom() override;
  void OnCreateRoomFailed(int32_t code, const std::string& message) override;
  void OnJoinedRoom() override;
  void OnJoinRoomFailed(int32_t code, const std::string& message) override;
  void OnJoinRandomFailed(int32_t code, const std::string& message) override;
  void OnLeftRoom() override;
  void OnPlayerEnteredRoom(const RoomPlayer& player) override;
  void OnPlayerLeftRoom(const RoomPlayer& player) override;
  void OnRoomPropertiesUpdate(const Table& changed) override;
  void OnPlayerPropertiesUpdate(const RoomPlayer& player, const Table& changed) override;
  void OnMasterClientSwitched(const RoomPlayer& master) override;
  void OnEvent(uint8_t code, const EventContent& content, int32_t sender) override;

 private:
  void Emit(nlohmann::json line);
  // Runs a room command into the reply; false for an unknown op.
  bool RoomCommand(const std::string& op, const nlohmann::json& command, nlohmann::json& reply);

  std::unique_ptr<Client> client_;
  Print print_;
  Servicing servicing_ = Servicing::Automatic;
  int64_t start_;
  OnlineCounters counters_;
};

}  // namespace relay::testing
