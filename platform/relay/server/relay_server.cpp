/*
 * Turns transport events into a queue of packets and closes without touching a socket. Received
 * routes a message by the peer's greeting, its host and the message kind to Greet,
 * HandleRoomRequest or HandleSessionRequest, whose answers go through Send and Close into
 * outgoing_, which the transport drains with TakeOutgoing. peers_ holds the open peers, users_ the
 * one region peer of a user id, and rooms_ is indexed by host number. Lost takes a peer's state
 * down and Close runs it first, so a Peer reference is dead once Close returns. Tick has to be
 * called regularly for time-outs, sessions and counters.
 */
#include "platform/relay/server/relay_server.h"

#include <algorithm>

#include "platform/engine/crypto.h"
#include "platform/relay/relay_ticket.h"

namespace relay::server {

namespace {

// Eight random bytes become 16 hex digits, so the id has 17 characters with its "~"; a byte 0xa7
// adds "a7". The loop variable must be unsigned, or a byte from 0x80 up could give a negative
// index.
std::string AnonymousId() {
  static const char kDigits[] = "0123456789abcdef";
  std::string id = "~";
  for (unsigned char c : engine::crypto::RandomBytes(8)) {
    id.push_back(kDigits[c >> 4]);
    id.push_back(kDigits[c & 15]);
  }
  return id;
}

}  // namespace

RelayServer::RelayServer(ServerOptions options, RelayClock clock)
    : options_(std::move(options)), clock_(std::move(clock)) {
  // One Rooms per region in the order of the options, so a region's host number is its index. The
  // name server, -1, has none and must be ruled out before indexing.
  for (size_t i = 0; i < options_.regions.size(); ++i) rooms_.emplace_back(options_.rooms, clock_.monotonicMs);
  lastCounters_ = clock_.monotonicMs();
}

void RelayServer::Connected(PeerId peer, int host) {
  ++connects_;
  Peer state;
  state.host = host;
  // Starting the silence count at the connection gives a peer the whole time-out to say its hello.
  state.lastHeard = clock_.monotonicMs();
  peers_[peer] = std::move(state);
}

void RelayServer::Heard(PeerId peer) {
  auto found = peers_.find(peer);
  if (found != peers_.end()) found->second.lastHeard = clock_.monotonicMs();
}

void RelayServer::Received(PeerId peer, uint8_t channel, std::span<const uint8_t> bytes) {
  auto found = peers_.find(peer);
  if (found == peers_.end()) return;  // closed already; the transport still drains it
  Peer& state = found->second;
  state.lastHeard = clock_.monotonicMs();
  // PeekKind looks only at the kind, so a damaged hello still reaches Greet, which picks the
  // cause. The handlers may close the peer and so destroy state; nothing may use it after them.
  if (!state.greeted && channel == kControlChannel && PeekKind(bytes) == MessageKind::Hello) {
    Greet(peer, state, bytes);
    return;
  }
  if (state.greeted && state.host != kNameServerHost && IsRoomRequest(bytes))
    return HandleRoomRequest(peer, state, channel, bytes);
  if (state.greeted && state.host != kNameServerHost && IsSessionRequest(bytes))
    return HandleSessionRequest(peer, state, channel, bytes);
  // A second hello, a reply kind, an unknown kind, a hello on the event
  // channel or a room request before the hello or on the name server.
  Close(peer, DisconnectCause::ServerLogic);
}

void RelayServer::Greet(PeerId peer, Peer& state, std::span<const uint8_t> bytes) {
  DecodedHello decoded = DecodeHello(bytes);
  // Another version is told apart from damage first, so that such a client learns of the mismatch
  // instead of getting ServerLogic.
  if (decoded.status == DecodeStatus::OtherVersion) return Close(peer, DisconnectCause::ProtocolMismatch);
  if (decoded.status != DecodeStatus::Ok) return Close(peer, DisconnectCause::ServerLogic);
  std::string userId;
  if (auto refused = Admit(decoded.hello, userId)) return Close(peer, *refused);

  state.greeted = true;
  state.userId = userId;
  state.nickname = decoded.hello.nickname;
  state.appId = decoded.hello.appId;
  state.appVersion = decoded.hello.appVersion;
  // Returning before users_ is touched lets a client stay on the name server while it is on a
  // region host, without one connection replacing the other.
  if (state.host == kNameServerHost) {
    Send(peer, kControlChannel, Encode(Welcome{userId, ""}));
    Send(peer, kControlChannel, Encode(RegionList{options_.regions}));
    return;
  }
  auto previous = users_.find(userId);
  if (previous != users_.end() && previous->second != peer) {
    // The id is copied because Close erases the users_ entry that previous points to. Closing
    // first also makes the old player inactive before the new peer can ask to rejoin.
    PeerId old = previous->second;
    Close(old, DisconnectCause::UserIdInUse);
  }
  users_[userId] = peer;
  Send(peer, kControlChannel, Encode(Welcome{userId, options_.regions[static_cast<size_t>(state.host)].code}));
  // Works only now that greeted is set, since PushCounters passes over peers without a hello.
  PushCounters(state.host, peer);
}

void RelayServer::HandleRoomRequest(PeerId peer, const Peer& state, uint8_t channel, std::span<const uint8_t> bytes) {
  auto request = DecodeRoomRequest(bytes);
  // Only unreliable events travel on the event channel.
  bool unreliable = request && std::holds_alternative<RaiseEvent>(*request) && !std::get<RaiseEvent>(*request).reliable;
  if (!request || (channel != kControlChannel && !unreliable)) return Close(peer, DisconnectCause::ServerLogic);
  Rooms& rooms = rooms_[static_cast<size_t>(state.host)];
  bool ok = rooms.Handle(RoomMember{peer, state.userId, state.nickname, state.appId, state.appVersion}, std::move(*request));
  // Notices go out before a possible Close, so what the request caused is queued ahead of what the
  // closing causes. A peer no longer in a room is then taken out of its session too.
  SendRoomNotices(rooms);
  if (!rooms.InRoom(peer)) LeaveSession(peer);
  if (!ok) Close(peer, DisconnectCause::ServerLogic);
}

void RelayServer::HandleSessionRequest(PeerId peer, const Peer& state, uint8_t channel,
                                       std::span<const uint8_t> bytes) {
  auto request = DecodeSessionRequest(bytes);
  // Inputs travel unreliably on their own channel, everything else in order.
  const bool input = request && std::holds_alternative<SessionInput>(*request);
  // Checked before the membership, so a malformed request or one on the wrong channel closes even
  // a peer that is in no room.
  if (!request || channel != (input ? kSessionInputChannel : kSessionChannel))
    return Close(peer, DisconnectCause::ServerLogic);
  Rooms& rooms = rooms_[static_cast<size_t>(state.host)];
  const std::optional<Rooms::Membership> membership = rooms.MembershipOf(peer);
  if (!membership) return;  // not in a room (any more): nothing to play in
  SessionKey key{state.host, membership->room};
  auto found = sessions_.find(key);
  if (const auto* start = std::get_if<SessionStart>(&*request)) {
    if (holdStarts_) {
      // The span is only lent for this call, so the bytes are copied; the release feeds them
      // through Received again.
      heldStarts_.push_back({peer, Bytes(bytes.begin(), bytes.end())});
      return;
    }
    auto earlier = sessionOf_.find(peer);
    // A peer plays in one session at a time, so a start in another room leaves the old one first.
    // That may erase the old session, but found belongs to a different key and stays valid.
    if (earlier != sessionOf_.end() && earlier->second != key) LeaveSession(peer);
    if (found == sessions_.end()) {
      SessionHostOptions options = options_.session;
      // Taken from the room once, when its first start creates the session; later starts join with
      // the options it already has.
      options.playerTtlMs = membership->playerTtlMs;
      std::function<int64_t()> now = clock_.monotonicUs;
      // Without a microsecond clock the millisecond one is scaled: 17 ms reads as 17000 us. The
      // lambda keeps its own copy of the clock function.
      if (!now) now = [ms = clock_.monotonicMs] { return ms() * 1000; };
      found = sessions_.emplace(key, SessionHost(options, std::move(now))).first;
    }
    found->second.SetMaster(membership->masterUserId);
    found->second.Start(peer, state.userId, *start);
    sessionOf_[peer] = key;
  } else if (found != sessions_.end()) {
    found->second.SetMaster(membership->masterUserId);
    found->second.Handle(peer, *request);
  } else {
    return;
  }
  // The flush must come before the erase, which destroys the host together with the messages still
  // queued in it.
  FlushSession(found->second);
  if (found->second.Ended()) sessions_.erase(found);
}

void RelayServer::LeaveSession(PeerId peer) {
  auto of = sessionOf_.find(peer);
  if (of == sessionOf_.end()) return;
  // The session is looked up before the entry is erased, because the key lives in that entry. The
  // session itself may have ended already.
  auto found = sessions_.find(of->second);
  sessionOf_.erase(of);
  if (found == sessions_.end()) return;
  found->second.Lost(peer);
  FlushSession(found->second);
  if (found->second.Ended()) sessions_.erase(found);
}

void RelayServer::FlushSession(SessionHost& host) {
  for (SessionOutgoing& out : host.TakeOutgoing()) {
    auto peer = peers_.find(out.peer);
    // The hold goes by user id but the queue by peer, so a message kept for a connection that was
    // replaced never reaches its successor.
    if (peer != peers_.end() && heldStreams_.count(peer->second.userId) != 0) {
      heldOut_[out.peer].push_back(std::move(out.bytes));
      continue;
    }
    Send(out.peer, out.reliable ? kSessionChannel : kSessionInputChannel, std::move(out.bytes));
  }
}

void RelayServer::HoldSessionStream(const std::string& userId, bool hold) {
  if (hold) {
    heldStreams_.insert(userId);
    return;
  }
  heldStreams_.erase(userId);
  auto peer = users_.find(userId);
  if (peer == users_.end()) return;
  auto held = heldOut_.find(peer->second);
  if (held == heldOut_.end()) return;
  for (Bytes& bytes : held->second) Send(peer->second, kSessionChannel, std::move(bytes));
  heldOut_.erase(held);
}

void RelayServer::HoldSessionStarts(bool hold) {
  holdStarts_ = hold;
  if (hold) return;
  // The exchange empties the member list before the replay, because a replayed start may close a
  // peer and Lost then erases from that list. A peer closed by an earlier replay is skipped.
  for (auto& [peer, bytes] : std::exchange(heldStarts_, {}))
    if (peers_.count(peer) != 0) Received(peer, kSessionChannel, bytes);
}

void RelayServer::SendRoomNotices(Rooms& rooms) {
  for (RoomOutgoing& out : rooms.TakeOutgoing())
    Send(out.peer, out.reliable ? kControlChannel : kEventChannel, Encode(out.notice));
}

void RelayServer::PushCounters(int host, std::optional<PeerId> only) {
  // Counting covers all greeted peers of the host even when only names one; that limits just the
  // sending. With three players of an app, two of them in one room, the counters are one outside,
  // two in rooms and one room.
  std::map<std::string, OnlineCounters> byApp;
  for (const auto& [id, peer] : peers_) {
    if (peer.host != host || !peer.greeted) continue;
    OnlineCounters& counters = byApp[peer.appId];
    if (!rooms_[static_cast<size_t>(host)].InRoom(id)) ++counters.playersOnMaster;
  }
  for (auto& [app, counters] : byApp) {
    Rooms::Counts counts = rooms_[static_cast<size_t>(host)].CountsOf(app);
    counters.playersInRooms = counts.playersInRooms;
    counters.rooms = counts.rooms;
  }
  for (auto& [id, peer] : peers_) {
    if (peer.host != host || !peer.greeted || (only && id != *only)) continue;
    if (rooms_[static_cast<size_t>(host)].InRoom(id)) continue;
    // Unchanged counters are not sent again: a steady stream of reliable
    // packets would only crowd the link.
    const OnlineCounters& counters = byApp[peer.appId];
    // A new peer has no stored counters, which equals no value, so its first set is sent even if
    // all are zero.
    if (peer.counters == counters) continue;
    peer.counters = counters;
    Send(id, kControlChannel, Encode(RoomNotice{counters}));
  }
}

std::optional<DisconnectCause> RelayServer::Admit(const Hello& hello, std::string& userId) const {
  if (hello.userId.empty()) {
    userId = AnonymousId();
    return std::nullopt;
  }
  // Refused in development mode too, so no client can claim an anonymous id. The empty case is
  // gone by now, which front() relies on.
  if (hello.userId.front() == '~') return DisconnectCause::BadTicket;
  if (options_.developmentMode) {
    userId = hello.userId;
    return std::nullopt;
  }
  if (!hello.ticket) return DisconnectCause::BadTicket;
  TicketCheck check = VerifyRelayTicket(options_.ticketKey, *hello.ticket, clock_.unixMs());
  if (check.status == TicketStatus::Expired) return DisconnectCause::TicketExpired;
  // A genuine ticket is not enough: one issued to bob does not admit a hello as alice.
  if (check.status != TicketStatus::Valid || check.userId != hello.userId) return DisconnectCause::BadTicket;
  userId = check.userId;
  return std::nullopt;
}

void RelayServer::Lost(PeerId peer, bool saidGoodbye) {
  auto found = peers_.find(peer);
  // Makes a second call harmless: Close has removed the peer before the transport reports the
  // link's end.
  if (found == peers_.end()) return;
  if (found->second.host != kNameServerHost) {
    Rooms& rooms = rooms_[static_cast<size_t>(found->second.host)];
    rooms.Lost(peer, saidGoodbye);
    SendRoomNotices(rooms);
    LeaveSession(peer);
    heldOut_.erase(peer);
    std::erase_if(heldStarts_, [peer](const auto& held) { return held.first == peer; });
  }
  auto user = users_.find(found->second.userId);
  // The entry may belong to another peer, for instance when a name server peer goes while the same
  // user plays on a region; only its own entry is erased.
  if (user != users_.end() && user->second == peer) users_.erase(user);
  peers_.erase(found);
}

void RelayServer::Tick() {
  int64_t now = clock_.monotonicMs();
  // Close erases from peers_, which would break the loop over it, so the peers to drop are
  // collected first.
  std::vector<std::pair<PeerId, DisconnectCause>> drop;
  for (const auto& [id, peer] : peers_) {
    // Silence of exactly the time-out is still allowed: at 10000 ms a peer stays, at 10001 ms it
    // is dropped.
    if (now - peer.lastHeard <= options_.disconnectTimeoutMs) continue;
    // A peer that never said hello broke the protocol; one that went
    // silent stopped servicing (or lost its link).
    drop.emplace_back(id, peer.greeted ? DisconnectCause::ClientTimeout : DisconnectCause::ServerLogic);
  }
  for (const auto& [id, cause] : drop) Close(id, cause);
  for (Rooms& rooms : rooms_) {
    rooms.Tick();
    SendRoomNotices(rooms);
  }
  for (auto it = sessions_.begin(); it != sessions_.end();) {
    SessionHost& host = it->second;
    // The rooms have ticked just before, so the session gets the master that is left after their
    // changes.
    host.SetMaster(rooms_[static_cast<size_t>(it->first.first)].MasterOf(it->first.second));
    host.Tick();
    FlushSession(host);
    it = host.Ended() ? sessions_.erase(it) : std::next(it);
  }
  // Forgets peers whose session has ended. A stale entry would tie them to a later session under
  // the same room name, and leaving would then report them lost there.
  for (auto it = sessionOf_.begin(); it != sessionOf_.end();)
    it = sessions_.count(it->second) == 0 ? sessionOf_.erase(it) : std::next(it);
  if (now - lastCounters_ >= options_.rooms.counterIntervalMs) {
    lastCounters_ = now;
    for (size_t host = 0; host < rooms_.size(); ++host) PushCounters(static_cast<int>(host));
  }
}

int64_t RelayServer::NextSessionDueUs() const {
  int64_t next = INT64_MAX;
  // With no session the maximum stays, so a caller has to cap its wait by its other duties.
  for (const auto& [key, host] : sessions_) next = std::min(next, host.NextDueUs());
  return next;
}

std::vector<Outgoing> RelayServer::TakeOutgoing() { return std::exchange(outgoing_, {}); }

bool RelayServer::Kick(const std::string& userId, DisconnectCause cause) {
  auto user = users_.find(userId);
  if (user == users_.end()) return false;
  Close(user->second, cause);
  return true;
}

std::optional<PeerId> RelayServer::PeerOf(const std::string& userId) const {
  auto user = users_.find(userId);
  if (user == users_.end()) return std::nullopt;
  return user->second;
}

std::string RelayServer::UserIdOf(PeerId peer) const {
  auto found = peers_.find(peer);
  return found == peers_.end() ? std::string() : found->second.userId;
}

nlohmann::json RelayServer::Stats() const {
  nlohmann::json hosts = nlohmann::json::object();
  // Hosts start at zero so that one without peers is still listed.
  hosts["name_server"] = 0;
  for (const RegionEntry& region : options_.regions) hosts[region.code] = 0;
  for (const auto& [id, peer] : peers_) {
    const std::string& name =
        peer.host == kNameServerHost ? std::string("name_server") : options_.regions[static_cast<size_t>(peer.host)].code;
    hosts[name] = hosts[name].get<int>() + 1;
  }
  nlohmann::json rooms = nlohmann::json::object();
  for (size_t i = 0; i < rooms_.size(); ++i) rooms[options_.regions[i].code] = rooms_[i].RoomCount();
  return {{"peers", hosts},   {"users", users_.size()}, {"connects", connects_},
          {"closes", closes_}, {"rooms", rooms},         {"sessions", sessions_.size()}};
}

void RelayServer::Close(PeerId peer, DisconnectCause cause) {
  // Runs without a goodbye, so a player in a room goes inactive and can rejoin. Packets queued
  // earlier for the peer stay ahead of its close in outgoing_.
  Lost(peer);
  ++closes_[DisconnectCauseName(cause)];
  outgoing_.push_back(Outgoing{peer, kControlChannel, {}, cause});
}

void RelayServer::Send(PeerId peer, uint8_t channel, Bytes bytes) {
  outgoing_.push_back(Outgoing{peer, channel, std::move(bytes), std::nullopt});
}

}  // namespace relay::server
