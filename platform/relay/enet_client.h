// EnetClient: relay::Client over ENet.
//
// A connect resolves the name server on a worker thread, says hello there
// and gets the region list; then, unless a region is fixed, it pings every
// region host (raw datagrams, three each) and keeps the lowest median; then
// it connects and says hello to that region's host and rests at
// ConnectedToMasterServer. A region switch opens the new host's link before
// closing the old one, so it never passes Disconnected.
//
// Tuning: the disconnect time-out is ENet's peer time-out (its minimum and
// maximum) and the relay's silence limit; the sent-count allowance is ENet's
// time-out limit (resends before the time-out applies); the initial resend
// maximum caps the first resend interval of reliable commands (ENet's
// round-trip estimate, which it derives the interval from). Quick resend
// attempts have no ENet counterpart and are kept for the counters only.
// A service call that comes longer than the disconnect time-out after the
// last ends the link with ClientTimeout.
//
// The resend total adds up ENet's lost-packet counter, which ENet resets
// every ten seconds, across its resets. The client's keep-alives come more
// often than the relay's, so that its round-trip time follows the link.
//
// Rooms live on the region host: room requests go there on the control
// channel, unreliable events on the event channel, and the notices coming
// back update the room view (RoomMirror) before the callbacks run. In a room
// a region switch leaves the room first.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/relay/client.h"
#include "platform/relay/link_watch.h"
#include "platform/relay/messages.h"
#include "platform/relay/room_mirror.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace relay {

class EnetClient : public Client {
 public:
  // The clock is a monotonic one in milliseconds (tests may drive it); the
  // wall clock tells ticket expiry.
  explicit EnetClient(std::function<int64_t()> monotonicMs = {}, std::function<int64_t()> unixMs = {});
  ~EnetClient() override;
  EnetClient(const EnetClient&) = delete;
  EnetClient& operator=(const EnetClient&) = delete;

  void SetUserId(const std::string& userId) override;
  void SetNickname(const std::string& nickname) override { local_.nickname = nickname; }
  void SetTicket(const std::string& ticket) override { ticket_ = ticket; }
  void SetTransportTuning(const TransportTuning& tuning) override;
  void AddCallbackTarget(CallbackTarget* target) override;
  void RemoveCallbackTarget(CallbackTarget* target) override;
  void AddStateListener(StateListener listener) override { stateListeners_.push_back(std::move(listener)); }

  bool ConnectUsingSettings(const AppSettings& settings) override;
  void Service() override;
  bool ReconnectToMaster() override;
  bool ConnectToRegionMaster(const std::string& region) override;
  void Disconnect(DisconnectCause cause) override;

  bool CreateRoom(const std::optional<std::string>& name, const RoomOptions& options, const Table& ownProperties,
                  const std::vector<std::string>& expectedUsers) override;
  bool JoinRoom(const std::string& name, const Table& ownProperties) override;
  bool JoinRandomRoom(const Table& filter, const std::vector<std::string>& expectedUsers) override;
  bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options,
                        const std::vector<std::string>& expectedUsers) override;
  bool LeaveRoom() override;
  bool ReconnectAndRejoin() override;
  bool SetPlayerProperties(const Table& properties) override;
  bool SetRoomProperties(const Table& properties) override;
  bool SetExpectedUsers(const std::vector<std::string>& users) override;
  bool SetOpen(bool open) override;
  bool RaiseEvent(uint8_t code, const EventContent& content, EventReceivers receivers,
                  const std::vector<int32_t>& actors, bool reliable) override;
  bool SendSession(std::span<const uint8_t> bytes, bool reliable) override;
  void SetSessionListener(std::function<void(std::span<const uint8_t>)> listener) override {
    sessionListener_ = std::move(listener);
  }

  ClientState state() const override { return state_; }
  bool IsConnectedAndReady() const override { return IsResting(state_); }
  bool InRoom() const override { return state_ == ClientState::Joined; }
  std::string CloudRegion() const override { return cloudRegion_; }
  std::string BestRegion() const override { return bestRegion_; }
  std::vector<std::string> EnabledRegions() const override;
  const LocalPlayer& localPlayer() const override { return local_; }
  const Room* CurrentRoom() const override { return mirror_.room(); }
  OnlineCounters Counters() const override { return mirror_.counters(); }
  int64_t ResentReliableCommands() const override { return resentTotal_; }
  int32_t RoundTripTimeMs() const override;

 private:
  enum class Link { None, NameServer, Region };

  void SetState(ClientState next);
  void Notify(std::function<void()> notice) { notices_.push_back(std::move(notice)); }
  void OpenLink(Link link, int port, ClientState connecting);
  void CloseLink(bool quietly);
  void Fail(DisconnectCause cause);
  void StartPings();
  void ServicePings(int64_t now);
  void ServiceHost();
  void HandleMessage(const uint8_t* data, size_t size);
  void SendHello();
  // Sends a join and moves to Joining; false when not on a region host outside a room.
  bool StartJoin(const RoomRequest& request);
  bool SendRequest(const RoomRequest& request);
  void HandleRoomNotice(std::span<const uint8_t> bytes);
  void ApplyTuning();
  void CountResends();
  std::optional<int> PortOf(const std::string& region) const;

  std::function<int64_t()> now_;
  std::function<int64_t()> unixNow_;
  AppSettings app_;
  TransportTuning tuning_;
  std::string ticket_;
  LocalPlayer local_;
  std::string requestedUserId_;
  bool userIdChanged_ = false;

  ClientState state_ = ClientState::Disconnected;
  std::vector<StateListener> stateListeners_;
  std::vector<ConnectionCallbacks*> connection_;
  RoomMirror mirror_;
  std::function<void(std::span<const uint8_t>)> sessionListener_;
  bool rejoining_ = false;                  // a reconnect that goes back into mirror_.lastRoom
  std::optional<std::string> afterLeave_;  // the region to switch to once out of the room
  std::vector<std::function<void()>> notices_;

  std::future<std::optional<uint32_t>> resolving_;  // the name server's address
  bool resolvingNames_ = false;
  uint32_t nameHost_ = 0;
  int namePort_ = 0;
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  Link link_ = Link::None;
  bool linkUp_ = false;
  bool welcomed_ = false;  // on this link
  std::optional<DisconnectCause> closing_;  // a disconnect this client asked for
  LinkWatch watch_;

  std::vector<RegionEntry> regions_;
  std::string bestRegion_, cloudRegion_, targetRegion_, lastRegion_;
  bool everConnected_ = false;
  int pingSocket_ = -1;
  int64_t pingUntil_ = 0;
  int64_t lastPingSent_ = 0;
  int pingRound_ = 0;
  std::map<uint64_t, std::pair<std::string, int64_t>> pingsOut_;  // token: region, sent at
  std::map<std::string, std::vector<int64_t>> pingSamples_;

  int64_t resentTotal_ = 0;
  uint32_t lastLost_ = 0;
  uint32_t lastReceive_ = 0;
};

}  // namespace relay
