/*
 * Runs one relay connection over ENet, as a chain of short steps driven by Service(): resolve the
 * name server, fetch its region list, choose a region by setting or by ping, then open a new link
 * to that region's host, which also carries the room and session traffic. Operations check state_,
 * then send or open something and return; the answers arrive in ServiceHost and move the state on.
 * State changes and callbacks are queued and run at the end of Service(), while session notices
 * reach their listener as they are read. A connection that breaks or is refused ends in Fail,
 * which resets everything to Disconnected.
 */
#include "platform/relay/enet_client.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/engine/crypto.h"
#include "platform/relay/relay_ticket.h"
#include "platform/relay/session_messages.h"

namespace relay {

namespace {

// Rounds leave at least 30 ms apart, so the third goes out 60 ms after the first at the earliest.
// The window counts from StartPings and ends the wait when answers are missing.
constexpr int kPingRounds = 3;
constexpr int64_t kPingSpacingMs = 30;
constexpr int64_t kPingWindowMs = 1000;
// The transport's keep-alive interval on the client's link: shorter than the
// relay's (ENet's 500 ms), so that the keep-alives are the client's own
// reliable commands, whose acknowledgements keep its round-trip time current
// and whose losses count as resends.
constexpr enet_uint32 kKeepAliveMs = 200;

// Time-outs and ping times are differences, so they need a clock that does not jump when the
// system time is set.
int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Ticket expiry is compared with Unix time, which a steady clock cannot give.
int64_t WallMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// "host:port"; the host resolved to an IPv4 address in network order.
std::optional<uint32_t> Resolve(const std::string& host) {
  addrinfo hints{};
  // Asking for IPv4 alone is what makes the cast to sockaddr_in below valid. getaddrinfo can block
  // for seconds, so this runs on a thread of its own.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return std::nullopt;
  uint32_t address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  return address;
}

// Sorts its own copy. An even count gives the upper middle: 10, 20, 30, 40 yields index 2, so 30.
// The samples must not be empty.
int64_t Median(std::vector<int64_t> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

}  // namespace

EnetClient::EnetClient(std::function<int64_t()> monotonicMs, std::function<int64_t()> unixMs)
    : now_(monotonicMs ? std::move(monotonicMs) : SteadyMs), unixNow_(unixMs ? std::move(unixMs) : WallMs) {
  // A function-local static, so ENet is initialised once per process however many clients are
  // made.
  static const int initialised = enet_initialize();
  (void)initialised;
}

EnetClient::~EnetClient() {
  // The peer lives in memory owned by the host, so it is reset before the host is destroyed.
  if (resolving_.valid()) resolving_.wait();
  if (peer_) enet_peer_reset(peer_);
  if (host_) enet_host_destroy(host_);
  if (pingSocket_ >= 0) close(pingSocket_);
}

// The flag blocks ReconnectToMaster until the next ConnectUsingSettings. It is not undone by going
// back: A, then B, then A again still counts as changed.
void EnetClient::SetUserId(const std::string& userId) {
  if (userId != requestedUserId_) userIdChanged_ = true;
  requestedUserId_ = userId;
}

void EnetClient::SetTransportTuning(const TransportTuning& tuning) {
  tuning_ = tuning;
  watch_.SetTimeout(tuning.disconnectTimeoutMs);
  ApplyTuning();
}

void EnetClient::ApplyTuning() {
  if (!peer_) return;
  // ENet reads a zero as "use the default" and a negative number would wrap to a huge one, hence
  // the floor of 1. Passing the same value as minimum and maximum pins the time-out.
  auto timeout = static_cast<enet_uint32>(std::max(tuning_.disconnectTimeoutMs, 1));
  enet_peer_timeout(peer_, static_cast<enet_uint32>(std::max(tuning_.sentCountAllowance, 1)), timeout, timeout);
  // ENet derives its resend delay from the round-trip estimate, so capping that shortens the first
  // resends. It only lowers: with a cap of 200, an estimate of 500 becomes 200 and one of 80
  // stays.
  if (tuning_.initialResendTimeMaxMs > 0 && peer_->roundTripTime > static_cast<enet_uint32>(tuning_.initialResendTimeMaxMs))
    peer_->roundTripTime = static_cast<enet_uint32>(tuning_.initialResendTimeMaxMs);
}

void EnetClient::AddCallbackTarget(CallbackTarget* target) {
  // The mirror gets the target whether or not it takes connection callbacks. Targets are held as
  // plain pointers and not owned, so they must be removed before they are destroyed.
  if (auto* connection = dynamic_cast<ConnectionCallbacks*>(target)) connection_.push_back(connection);
  mirror_.AddTarget(target);
}

void EnetClient::RemoveCallbackTarget(CallbackTarget* target) {
  auto* connection = dynamic_cast<ConnectionCallbacks*>(target);
  // For a target without connection callbacks the cast gives null, which matches nothing, since
  // null is never stored.
  connection_.erase(std::remove(connection_.begin(), connection_.end(), connection), connection_.end());
  mirror_.RemoveTarget(target);
}

bool EnetClient::ConnectUsingSettings(const AppSettings& settings) {
  if (state_ != ClientState::Disconnected) return false;
  // Everything is checked before a member changes, so a refused call leaves the client as it was.
  // Text that is not a number makes atoi return 0, which the range check rejects.
  size_t colon = settings.nameServer.rfind(':');
  if (colon == std::string::npos) return false;
  int port = std::atoi(settings.nameServer.c_str() + colon + 1);
  if (port < 1 || port > 65535) return false;
  app_ = settings;
  namePort_ = port;
  userIdChanged_ = false;
  local_.userId.clear();
  regions_.clear();
  targetRegion_ = settings.fixedRegion;
  std::string host = settings.nameServer.substr(0, colon);
  // The host is captured by copy, so the resolver thread touches nothing of this object. Service()
  // polls for the result.
  resolving_ = std::async(std::launch::async, [host] { return Resolve(host); });
  resolvingNames_ = true;
  SetState(ClientState::ConnectingToNameServer);
  return true;
}

bool EnetClient::ReconnectToMaster() {
  if (state_ != ClientState::Disconnected || !everConnected_ || userIdChanged_) return false;
  // Without a ticket there is nothing to expire. A ticket whose expiry cannot be read refuses the
  // reconnect just as an expired one does.
  if (!ticket_.empty()) {
    auto expiry = TicketExpiry(ticket_);
    if (!expiry || unixNow_() > *expiry) return false;
  }
  // The region list and the name server's address are kept from the earlier connection, so a
  // reconnect goes straight to the region's host without asking the name server again.
  auto port = PortOf(lastRegion_);
  if (!port) return false;
  targetRegion_ = lastRegion_;
  OpenLink(Link::Region, *port, ClientState::ConnectingToMasterServer);
  return true;
}

bool EnetClient::ConnectToRegionMaster(const std::string& region) {
  auto port = PortOf(region);
  if (!port) return false;
  if (region == targetRegion_ && state_ != ClientState::Disconnected) return true;
  if (state_ == ClientState::Disconnected) {
    if (!everConnected_) return false;
    targetRegion_ = region;
    OpenLink(Link::Region, *port, ClientState::ConnectingToMasterServer);
    return true;
  }
  // A room has to be left before its link may close. The region waits in afterLeave_, and
  // HandleRoomNotice calls this method again once LeftRoom arrives.
  if (state_ == ClientState::Joined) {
    afterLeave_ = region;
    return LeaveRoom();
  }
  if (link_ != Link::Region || !IsResting(state_)) return false;
  // Set before the link opens, because the new host's Welcome must name exactly this region.
  targetRegion_ = region;
  CloseLink(true);
  OpenLink(Link::Region, *port, ClientState::ConnectingToMasterServer);
  return true;
}

void EnetClient::Disconnect(DisconnectCause cause) {
  if (state_ == ClientState::Disconnected || state_ == ClientState::Disconnecting) return;
  // Kept so that the transport's later disconnect event reports this cause and not the number that
  // came with it.
  closing_ = cause;
  mirror_.lastRoom.clear();  // the relay takes a goodbye as leaving for good
  // With no link up there is nobody to tell and no disconnect event to wait for, so the client
  // goes down at once.
  if (resolvingNames_ || !peer_ || !linkUp_) {
    CloseLink(true);
    Fail(cause);
    return;
  }
  enet_peer_disconnect(peer_, static_cast<enet_uint32>(cause));
  // Sends the goodbye now instead of at the next Service(). Disconnected follows when ENet reports
  // the link closed.
  enet_host_flush(host_);
  SetState(ClientState::Disconnecting);
}

std::vector<std::string> EnetClient::EnabledRegions() const {
  std::vector<std::string> codes;
  for (const RegionEntry& region : regions_) codes.push_back(region.code);
  return codes;
}

int32_t EnetClient::RoundTripTimeMs() const { return peer_ ? static_cast<int32_t>(peer_->roundTripTime) : 0; }

std::optional<int> EnetClient::PortOf(const std::string& region) const {
  for (const RegionEntry& entry : regions_)
    if (entry.code == region) return entry.port;
  return std::nullopt;
}

void EnetClient::SetState(ClientState next) {
  if (next == state_) return;
  // state_ changes at once but listeners hear of it later, so the notice carries both values. Two
  // changes in a row are therefore still reported as two steps.
  ClientState previous = state_;
  state_ = next;
  Notify([this, previous, next] {
    for (size_t i = 0; i < stateListeners_.size(); ++i) stateListeners_[i](previous, next);
  });
}

void EnetClient::OpenLink(Link link, int port, ClientState connecting) {
  // Every link gets a host (and so a local port) of its own: ENet takes a
  // connecting peer's packets by slot and address alone, so a late resend
  // from the relay to an earlier link on the same slot would end the new one.
  if (host_) enet_host_destroy(host_);
  // Room for one peer, with no bandwidth limits. Callers have closed the previous link by now, so
  // peer_ does not point into the host just destroyed.
  host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
  if (!host_) return Fail(DisconnectCause::Exception);
  ENetAddress address{};
  address.host = nameHost_;
  address.port = static_cast<enet_uint16>(port);
  peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
  if (!peer_) return Fail(DisconnectCause::Exception);
  enet_peer_ping_interval(peer_, kKeepAliveMs);
  link_ = link;
  linkUp_ = false;
  welcomed_ = false;
  closing_.reset();
  // A new peer counts its losses from zero, while resentTotal_ runs on across links.
  lastLost_ = 0;
  ApplyTuning();
  watch_.Start(now_());
  SetState(connecting);
}

// Afterwards no disconnect event comes for the old peer, so closing a link this way never leads to
// Fail by itself. The host stays until the next OpenLink or the destructor.
void EnetClient::CloseLink(bool quietly) {
  if (peer_) {
    if (quietly && linkUp_) {
      // The old host hears of it; this client no longer listens to that peer.
      enet_peer_disconnect_now(peer_, static_cast<enet_uint32>(DisconnectCause::ClientLogic));
    } else {
      enet_peer_reset(peer_);
    }
  }
  peer_ = nullptr;
  link_ = Link::None;
  linkUp_ = false;
}

void EnetClient::Fail(DisconnectCause cause) {
  CloseLink(false);
  mirror_.Clear(local_);
  rejoining_ = false;
  afterLeave_.reset();
  resolvingNames_ = false;
  // A failure or a Disconnect can fall in the middle of the ping phase, and an open socket would
  // let ServicePings go on to choose a region.
  if (pingSocket_ >= 0) {
    close(pingSocket_);
    pingSocket_ = -1;
  }
  closing_.reset();
  // Queued before the callbacks below, so state listeners hear of Disconnected before any target's
  // OnDisconnected. A refused ticket adds the authentication callback ahead of that.
  SetState(ClientState::Disconnected);
  bool refused = cause == DisconnectCause::BadTicket || cause == DisconnectCause::TicketExpired;
  Notify([this, cause, refused] {
    for (size_t i = 0; i < connection_.size(); ++i) {
      if (refused) connection_[i]->OnCustomAuthenticationFailed(DisconnectCauseName(cause));
      connection_[i]->OnDisconnected(cause);
    }
  });
}

void EnetClient::Service() {
  int64_t now = now_();
  watch_.Serviced(now);
  // A client that went longer than the time-out without servicing has lost
  // its link, whatever arrived meanwhile: the relay may be dropping it now.
  if (peer_ && linkUp_ && watch_.LostCause() == DisconnectCause::ClientTimeout) {
    CloseLink(true);
    Fail(DisconnectCause::ClientTimeout);
  }
  if (resolvingNames_ &&
      resolving_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    // Cleared first, because get() empties the future and it must not be polled again.
    resolvingNames_ = false;
    auto address = resolving_.get();
    if (!address) {
      Fail(DisconnectCause::NameResolution);
    } else {
      nameHost_ = *address;
      OpenLink(Link::NameServer, namePort_, ClientState::ConnectingToNameServer);
    }
  }
  // Pings come before the host, so a region chosen here has its new link serviced in the same
  // call.
  if (pingSocket_ >= 0) ServicePings(now);
  if (host_) ServiceHost();
  // Reads the clock again: ServiceHost may have noted traffic at a time later than now.
  if (peer_ && linkUp_ && watch_.Silent(now_())) Fail(watch_.LostCause());
  // Notices raised by callbacks run in this same call, after the earlier ones.
  for (size_t i = 0; i < notices_.size(); ++i) {
    // Moved out before it runs, since a notice can queue more and make the vector reallocate under
    // it.
    auto notice = std::move(notices_[i]);
    notice();
  }
  notices_.clear();
}

void EnetClient::ServiceHost() {
  ENetEvent event;
  // A zero wait keeps this from blocking. host_ is tested on each turn because a handled message
  // may have opened a new link or failed to.
  while (host_ && enet_host_service(host_, &event, 0) > 0) {
    if (event.peer != peer_) {
      // A link closed on a hop, still winding down.
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      continue;
    }
    watch_.Heard(now_());
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        // Every link opens with a Hello, but only the name server's shows it as states. A region
        // link stays in ConnectingToMasterServer until its Welcome.
        linkUp_ = true;
        ApplyTuning();
        if (link_ == Link::NameServer) SetState(ClientState::ConnectedToNameServer);
        SendHello();
        if (link_ == Link::NameServer) SetState(ClientState::Authenticating);
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        HandleMessage(event.packet->data, event.packet->dataLength);
        // The handlers only view the packet's bytes, so it is freed after they return. It does not
        // belong to the host, which may be gone by then.
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT: {
        bool wasUp = linkUp_;
        // ENet has already reset this peer, so it is dropped before Fail could reset it again.
        peer_ = nullptr;
        linkUp_ = false;
        // The client's own cause wins, then the relay's code. Data 11 gives TicketExpired, unless
        // Disconnect was called first. An unknown code such as 99 counts as none: a link that was
        // up then reports the watch's cause, one that never came up ConnectFailed.
        auto told = event.data != 0 ? DisconnectCauseFromCode(event.data) : std::nullopt;
        DisconnectCause cause = closing_  ? *closing_
                                : told    ? *told
                                : wasUp   ? watch_.LostCause()
                                          : DisconnectCause::ConnectFailed;
        Fail(cause);
        break;
      }
      default:
        break;
    }
  }
  // The relay's keep-alives and acknowledgements are signs of life too.
  if (peer_ && peer_->lastReceiveTime != lastReceive_) {
    lastReceive_ = peer_->lastReceiveTime;
    watch_.Heard(now_());
  }
  CountResends();
}

void EnetClient::CountResends() {
  if (!peer_) return;
  // Only the growth since the last reading is added. Readings of 3, 5 and, after ENet's reset, 1
  // add 3, 2 and 1.
  uint32_t lost = peer_->packetsLost;
  // ENet sets its counter back to zero every loss interval.
  resentTotal_ += lost >= lastLost_ ? lost - lastLost_ : lost;
  lastLost_ = lost;
}

void EnetClient::SendHello() {
  Hello hello;
  hello.appId = app_.appId;
  hello.appVersion = app_.appVersion;
  // The id asked for, not the one the relay assigned, so an anonymous client stays anonymous on
  // each link.
  hello.userId = requestedUserId_;
  hello.nickname = local_.nickname;
  if (!ticket_.empty()) hello.ticket = ticket_;
  Bytes bytes = Encode(hello);
  enet_peer_send(peer_, kControlChannel, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
}

void EnetClient::HandleMessage(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  // What is acceptable depends on the link: a Welcome on either, room and session notices from a
  // region, a region list from the name server. Anything else ends the connection.
  auto kind = PeekKind(bytes);
  if (kind == MessageKind::Welcome) {
    auto welcome = DecodeWelcome(bytes);
    // Once per link, naming an id (the one asked for, or the relay's own for
    // an anonymous client) and, from a region's host, the region connected to.
    bool fits = welcome && !welcomed_ && !welcome->userId.empty() &&
                (requestedUserId_.empty() || welcome->userId == requestedUserId_) &&
                welcome->regionCode == (link_ == Link::Region ? targetRegion_ : std::string());
    if (!fits) return Fail(DisconnectCause::Exception);
    welcomed_ = true;
    local_.userId = welcome->userId;
    if (link_ == Link::Region) {
      cloudRegion_ = welcome->regionCode;
      lastRegion_ = welcome->regionCode;
      everConnected_ = true;
      // A rejoin goes straight on to the room, so neither ConnectedToMasterServer nor
      // OnConnectedToMaster is announced on the way.
      if (rejoining_) {
        rejoining_ = false;
        StartJoin(RejoinRoom{mirror_.lastRoom});
        return;
      }
      SetState(ClientState::ConnectedToMasterServer);
      Notify([this] {
        for (size_t i = 0; i < connection_.size(); ++i) connection_[i]->OnConnectedToMaster();
      });
    }
    return;
  }
  if (link_ == Link::Region && IsRoomNotice(bytes)) return HandleRoomNotice(bytes);
  if (link_ == Link::Region && IsSessionNotice(bytes)) {
    // Called directly, not queued: the view is valid only during the call, so a listener must copy
    // what it keeps.
    if (sessionListener_) sessionListener_(bytes);
    return;
  }
  if (kind == MessageKind::RegionList && link_ == Link::NameServer) {
    auto list = DecodeRegionList(bytes);
    if (!list || list->regions.empty()) return Fail(DisconnectCause::Exception);
    regions_ = list->regions;
    std::vector<std::string> codes = EnabledRegions();
    Notify([this, codes] {
      for (size_t i = 0; i < connection_.size(); ++i) {
        connection_[i]->OnConnectedToNameServer();
        connection_[i]->OnRegionListReceived(codes);
      }
    });
    // The name server's work ends with the list. Its callbacks are queued already, so targets get
    // the regions even if the chosen one turns out to be unknown.
    CloseLink(true);
    if (!targetRegion_.empty()) {
      auto port = PortOf(targetRegion_);
      if (!port) return Fail(DisconnectCause::UnknownRegion);
      OpenLink(Link::Region, *port, ClientState::ConnectingToMasterServer);
      return;
    }
    StartPings();
    return;
  }
  Fail(DisconnectCause::Exception);
}

bool EnetClient::SendRequest(const RoomRequest& request) {
  if (!peer_ || !linkUp_ || link_ != Link::Region) return false;
  // Only an event marked unreliable may get lost; all other requests go reliably, in order, on the
  // control channel. The relay:: is needed because the method of the same name hides the message
  // type.
  bool unreliable = std::holds_alternative<relay::RaiseEvent>(request) && !std::get<relay::RaiseEvent>(request).reliable;
  Bytes bytes = Encode(request);
  ENetPacket* packet =
      enet_packet_create(bytes.data(), bytes.size(), unreliable ? 0 : static_cast<enet_uint32>(ENET_PACKET_FLAG_RELIABLE));
  // ENet takes over the packet only when the send succeeds, so a failed one is freed here.
  if (enet_peer_send(peer_, unreliable ? kEventChannel : kControlChannel, packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

bool EnetClient::SendSession(std::span<const uint8_t> bytes, bool reliable) {
  if (!peer_ || !linkUp_ || link_ != Link::Region || state_ != ClientState::Joined) return false;
  ENetPacket* packet =
      enet_packet_create(bytes.data(), bytes.size(), reliable ? static_cast<enet_uint32>(ENET_PACKET_FLAG_RELIABLE) : 0);
  // ENet orders packets per channel, so with a channel of its own, input is not held up behind a
  // reliable packet being resent.
  if (enet_peer_send(peer_, reliable ? kSessionChannel : kSessionInputChannel, packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

bool EnetClient::StartJoin(const RoomRequest& request) {
  // The state moves only once the request is out. Both steps below happen on the region link
  // already open; no new one is made.
  if (mirror_.room() || !SendRequest(request)) return false;
  SetState(ClientState::ConnectedToGameServer);
  SetState(ClientState::Joining);
  return true;
}

bool EnetClient::CreateRoom(const std::optional<std::string>& name, const RoomOptions& options,
                            const Table& ownProperties, const std::vector<std::string>& expectedUsers) {
  if (state_ != ClientState::ConnectedToMasterServer) return false;
  // Merged before sending, so these properties stay for later joins even if this one fails.
  MergeInto(local_.properties, ownProperties);
  return StartJoin(relay::CreateRoom{name, options, local_.properties, expectedUsers});
}

bool EnetClient::JoinRoom(const std::string& name, const Table& ownProperties) {
  if (state_ != ClientState::ConnectedToMasterServer) return false;
  MergeInto(local_.properties, ownProperties);
  return StartJoin(relay::JoinRoom{name, local_.properties});
}

bool EnetClient::JoinRandomRoom(const Table& filter, const std::vector<std::string>& expectedUsers) {
  if (state_ != ClientState::ConnectedToMasterServer) return false;
  return StartJoin(relay::JoinRandomRoom{filter, local_.properties, expectedUsers});
}

bool EnetClient::JoinOrCreateRoom(const std::string& name, const RoomOptions& options,
                                  const std::vector<std::string>& expectedUsers) {
  if (state_ != ClientState::ConnectedToMasterServer) return false;
  return StartJoin(relay::JoinOrCreateRoom{name, options, local_.properties, expectedUsers});
}

bool EnetClient::LeaveRoom() {
  // The room is still there after this: it ends when the relay's LeftRoom notice arrives.
  if (state_ != ClientState::Joined || !SendRequest(relay::LeaveRoom{})) return false;
  SetState(ClientState::Leaving);
  return true;
}

bool EnetClient::ReconnectAndRejoin() {
  if (mirror_.lastRoom.empty() || state_ != ClientState::Disconnected) return false;
  // Tells the Welcome handler to send the rejoin. It is taken back on failure, or a later ordinary
  // connect would try to rejoin.
  rejoining_ = true;
  if (!ReconnectToMaster()) {
    rejoining_ = false;
    return false;
  }
  return true;
}

bool EnetClient::SetPlayerProperties(const Table& properties) {
  if (!mirror_.room()) {
    MergeInto(local_.properties, properties);
    return true;
  }
  // local_ is not changed here; the mirror is handed it along with the relay's notices. While
  // joining or leaving a room this returns false.
  return state_ == ClientState::Joined && SendRequest(relay::SetPlayerProperties{properties});
}

bool EnetClient::SetRoomProperties(const Table& properties) {
  return state_ == ClientState::Joined && SendRequest(relay::SetRoomProperties{properties});
}

bool EnetClient::SetExpectedUsers(const std::vector<std::string>& users) {
  return state_ == ClientState::Joined && SendRequest(relay::SetExpectedUsers{users});
}

bool EnetClient::SetOpen(bool open) { return state_ == ClientState::Joined && SendRequest(SetRoomOpen{open}); }

bool EnetClient::RaiseEvent(uint8_t code, const EventContent& content, EventReceivers receivers,
                            const std::vector<int32_t>& actors, bool reliable) {
  return state_ == ClientState::Joined && SendRequest(relay::RaiseEvent{code, content, receivers, actors, reliable});
}

void EnetClient::HandleRoomNotice(std::span<const uint8_t> bytes) {
  auto notice = DecodeRoomNotice(bytes);
  if (!notice) return Fail(DisconnectCause::Exception);
  // The state goes first, so listeners hear of it before the room callbacks and the region switch
  // below finds the client at rest.
  if (auto next = RoomMirror::StateAfter(*notice, state_)) SetState(*next);
  if (auto callbacks = mirror_.Apply(*notice, local_)) Notify(std::move(callbacks));
  if (std::holds_alternative<LeftRoom>(*notice) && afterLeave_) {
    // Emptied before the call, so the stored region is used once.
    std::string region = *std::exchange(afterLeave_, std::nullopt);
    ConnectToRegionMaster(region);
  }
}

void EnetClient::StartPings() {
  pingSocket_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (pingSocket_ < 0) return Fail(DisconnectCause::Exception);
  pingSamples_.clear();
  pingsOut_.clear();
  pingRound_ = 0;
  lastPingSent_ = 0;
  pingUntil_ = now_() + kPingWindowMs;
  // Announced with no link open yet. When OpenLink later sets the same state, no second notice
  // follows.
  SetState(ClientState::ConnectingToMasterServer);
}

void EnetClient::ServicePings(int64_t now) {
  // The first round leaves at once, and one call sends at most one round, so a slow caller
  // stretches the spacing.
  if (pingRound_ < kPingRounds && (pingRound_ == 0 || now - lastPingSent_ >= kPingSpacingMs)) {
    for (const RegionEntry& region : regions_) {
      // The random token ties an answer to its region and send time. Answers with an unknown token
      // are ignored.
      uint64_t token = 0;
      for (unsigned char c : engine::crypto::RandomBytes(8)) token = token << 8 | c;
      sockaddr_in to{};
      to.sin_family = AF_INET;
      to.sin_port = htons(static_cast<uint16_t>(region.port));
      to.sin_addr.s_addr = nameHost_;
      Bytes ping = EncodePing(token);
      sendto(pingSocket_, ping.data(), ping.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
      pingsOut_[token] = {region.code, now};
    }
    ++pingRound_;
    lastPingSent_ = now;
  }
  uint8_t buffer[64];
  for (;;) {
    ssize_t n = recv(pingSocket_, buffer, sizeof buffer, 0);
    if (n < 0) break;
    auto token = DecodePing(std::span<const uint8_t>(buffer, static_cast<size_t>(n)));
    if (!token) continue;
    auto sent = pingsOut_.find(*token);
    if (sent == pingsOut_.end()) continue;
    // Measured with the time this Service() began: a ping sent at 1000 and read in the call at
    // 1033 counts as 33 ms, however early it arrived.
    pingSamples_[sent->second.first].push_back(now - sent->second.second);
    // Erased so that a repeated answer is not counted twice.
    pingsOut_.erase(sent);
  }
  // Without the round check, a first round answered in full would settle the choice on a single
  // sample.
  bool complete = pingsOut_.empty() && pingRound_ >= kPingRounds;
  if (!complete && now < pingUntil_) return;
  close(pingSocket_);
  pingSocket_ = -1;
  // The lowest median; ties go to the region listed first.
  std::string best;
  int64_t bestMedian = INT64_MAX;
  for (const RegionEntry& region : regions_) {
    auto samples = pingSamples_.find(region.code);
    // A region that never answered is passed over, so Median always gets at least one sample.
    if (samples == pingSamples_.end()) continue;
    int64_t median = Median(samples->second);
    if (median < bestMedian) {
      bestMedian = median;
      best = region.code;
    }
  }
  // No region answered within the window.
  if (best.empty()) return Fail(DisconnectCause::ConnectFailed);
  bestRegion_ = best;
  targetRegion_ = best;
  OpenLink(Link::Region, *PortOf(best), ClientState::ConnectingToMasterServer);
}

}  // namespace relay
