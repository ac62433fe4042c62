// relay::Client: the game's view of its connection to the relay. Operations
// start work and return at once; Service() does the work, and every state
// notice and callback runs inside it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/relay/callbacks.h"
#include "platform/relay/client_state.h"
#include "platform/relay/disconnect_cause.h"
#include "platform/relay/room.h"
#include "platform/relay/wire_value.h"

namespace relay {

struct AppSettings {
  std::string appId;
  std::string appVersion;
  std::string fixedRegion;  // empty: the best region by ping
  std::string nameServer = "127.0.0.1:47810";
};

struct TransportTuning {
  int32_t disconnectTimeoutMs = 10'000;
  int32_t sentCountAllowance = 7;
  uint8_t quickResendAttempts = 0;
  int32_t initialResendTimeMaxMs = 0;  // 0: the transport's own
  bool reuseEventObjects = true;
};

struct LocalPlayer {
  std::string userId;
  std::string nickname;
  int32_t actorNumber = 0;  // 0 outside a room
  bool isMaster = false;
  Table properties;  // outside a room: what the next join carries
};

using StateListener = std::function<void(ClientState previous, ClientState next)>;

class Client {
 public:
  virtual ~Client() = default;

  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetNickname(const std::string& nickname) = 0;
  virtual void SetTicket(const std::string& ticket) = 0;
  virtual void SetTransportTuning(const TransportTuning& tuning) = 0;
  virtual void AddCallbackTarget(CallbackTarget* target) = 0;
  virtual void RemoveCallbackTarget(CallbackTarget* target) = 0;
  virtual void AddStateListener(StateListener listener) = 0;

  // False when a connection is under way or up already.
  virtual bool ConnectUsingSettings(const AppSettings& settings) = 0;
  virtual void Service() = 0;
  // Connects again to the last region, under the same id and ticket; false
  // without an earlier connection, after another SetUserId or with an
  // expired ticket.
  virtual bool ReconnectToMaster() = 0;
  // Switches region: false for an unknown code (nothing changes), true for
  // the region already being switched to.
  virtual bool ConnectToRegionMaster(const std::string& region) = 0;
  // Disconnecting leaves the room for good.
  virtual void Disconnect(DisconnectCause cause = DisconnectCause::ClientLogic) = 0;

  // Room operations. The joins start on a region host outside a room (false
  // elsewhere) and end with a matchmaking callback; they carry the local
  // player's properties, merged with the ones given. The state passes
  // ConnectedToGameServer and Joining to Joined, or back to
  // ConnectedToMasterServer on a failure.
  virtual bool CreateRoom(const std::optional<std::string>& name, const RoomOptions& options,
                          const Table& ownProperties, const std::vector<std::string>& expectedUsers) = 0;
  virtual bool JoinRoom(const std::string& name, const Table& ownProperties) = 0;
  // The oldest matching room (serial matching); the listed users' seats are held.
  virtual bool JoinRandomRoom(const Table& filter, const std::vector<std::string>& expectedUsers) = 0;
  virtual bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options,
                                const std::vector<std::string>& expectedUsers) = 0;
  // Leaves for good, through Leaving to ConnectedToMasterServer and OnLeftRoom.
  virtual bool LeaveRoom() = 0;
  // After a lost link: reconnects like ReconnectToMaster and rejoins the last
  // room as the same player. False without a room to go back to.
  virtual bool ReconnectAndRejoin() = 0;
  // In a room they go to the relay (false outside, but for the player's own
  // properties, which are kept for the next join).
  virtual bool SetPlayerProperties(const Table& properties) = 0;
  virtual bool SetRoomProperties(const Table& properties) = 0;
  virtual bool SetExpectedUsers(const std::vector<std::string>& users) = 0;
  virtual bool SetOpen(bool open) = 0;
  virtual bool RaiseEvent(uint8_t code, const EventContent& content, EventReceivers receivers,
                          const std::vector<int32_t>& actors, bool reliable) = 0;
  // The room's session (session_messages.h): sends one encoded session
  // request, reliably in order or on the input channel; false outside a room.
  virtual bool SendSession(std::span<const uint8_t> bytes, bool reliable) = 0;
  // Hears every session notice inside Service(); a later call replaces the
  // listener, an empty one removes it.
  virtual void SetSessionListener(std::function<void(std::span<const uint8_t> notice)> listener) = 0;

  virtual ClientState state() const = 0;
  virtual bool IsConnectedAndReady() const = 0;
  virtual bool InRoom() const = 0;
  virtual std::string CloudRegion() const = 0;
  virtual std::string BestRegion() const = 0;
  virtual std::vector<std::string> EnabledRegions() const = 0;
  virtual const LocalPlayer& localPlayer() const = 0;
  // Null outside a room.
  virtual const Room* CurrentRoom() const = 0;
  // As last pushed by the region host, while outside a room.
  virtual OnlineCounters Counters() const = 0;
  virtual int64_t ResentReliableCommands() const = 0;
  virtual int32_t RoundTripTimeMs() const = 0;
};

}  // namespace relay
