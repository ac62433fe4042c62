#include "platform/relay/server/relay_server.h"

#include "platform/engine/crypto.h"
#include "platform/relay/relay_ticket.h"

namespace relay::server {

namespace {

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
    : options_(std::move(options)), clock_(std::move(clock)) {}

void RelayServer::Connected(PeerId peer, int host) {
  ++connects_;
  peers_[peer] = Peer{host, clock_.monotonicMs(), false, {}};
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
  if (!state.greeted && channel == kControlChannel && PeekKind(bytes) == MessageKind::Hello) {
    Greet(peer, state, bytes);
    return;
  }
  // Nothing else is understood yet: a second hello, a reply kind, an unknown
  // kind or a hello on the event channel.
  Close(peer, DisconnectCause::ServerLogic);
}

void RelayServer::Greet(PeerId peer, Peer& state, std::span<const uint8_t> bytes) {
  DecodedHello decoded = DecodeHello(bytes);
  if (decoded.status == DecodeStatus::OtherVersion) return Close(peer, DisconnectCause::ProtocolMismatch);
  if (decoded.status != DecodeStatus::Ok) return Close(peer, DisconnectCause::ServerLogic);
  std::string userId;
  if (auto refused = Admit(decoded.hello, userId)) return Close(peer, *refused);

  state.greeted = true;
  state.userId = userId;
  if (state.host == kNameServerHost) {
    Send(peer, kControlChannel, Encode(Welcome{userId, ""}));
    Send(peer, kControlChannel, Encode(RegionList{options_.regions}));
    return;
  }
  auto previous = users_.find(userId);
  if (previous != users_.end() && previous->second != peer) {
    PeerId old = previous->second;
    Close(old, DisconnectCause::UserIdInUse);
  }
  users_[userId] = peer;
  Send(peer, kControlChannel, Encode(Welcome{userId, options_.regions[static_cast<size_t>(state.host)].code}));
}

std::optional<DisconnectCause> RelayServer::Admit(const Hello& hello, std::string& userId) const {
  if (hello.userId.empty()) {
    userId = AnonymousId();
    return std::nullopt;
  }
  if (hello.userId.front() == '~') return DisconnectCause::BadTicket;
  if (options_.developmentMode) {
    userId = hello.userId;
    return std::nullopt;
  }
  if (!hello.ticket) return DisconnectCause::BadTicket;
  TicketCheck check = VerifyRelayTicket(options_.ticketKey, *hello.ticket, clock_.unixMs());
  if (check.status == TicketStatus::Expired) return DisconnectCause::TicketExpired;
  if (check.status != TicketStatus::Valid || check.userId != hello.userId) return DisconnectCause::BadTicket;
  userId = check.userId;
  return std::nullopt;
}

void RelayServer::Lost(PeerId peer) {
  auto found = peers_.find(peer);
  if (found == peers_.end()) return;
  auto user = users_.find(found->second.userId);
  if (user != users_.end() && user->second == peer) users_.erase(user);
  peers_.erase(found);
}

void RelayServer::Tick() {
  int64_t now = clock_.monotonicMs();
  std::vector<std::pair<PeerId, DisconnectCause>> drop;
  for (const auto& [id, peer] : peers_) {
    if (now - peer.lastHeard <= options_.disconnectTimeoutMs) continue;
    // A peer that never said hello broke the protocol; one that went
    // silent stopped servicing (or lost its link).
    drop.emplace_back(id, peer.greeted ? DisconnectCause::ClientTimeout : DisconnectCause::ServerLogic);
  }
  for (const auto& [id, cause] : drop) Close(id, cause);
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
  hosts["name_server"] = 0;
  for (const RegionEntry& region : options_.regions) hosts[region.code] = 0;
  for (const auto& [id, peer] : peers_) {
    const std::string& name =
        peer.host == kNameServerHost ? std::string("name_server") : options_.regions[static_cast<size_t>(peer.host)].code;
    hosts[name] = hosts[name].get<int>() + 1;
  }
  return {{"peers", hosts}, {"users", users_.size()}, {"connects", connects_}, {"closes", closes_}};
}

void RelayServer::Close(PeerId peer, DisconnectCause cause) {
  Lost(peer);
  ++closes_[DisconnectCauseName(cause)];
  outgoing_.push_back(Outgoing{peer, kControlChannel, {}, cause});
}

void RelayServer::Send(PeerId peer, uint8_t channel, Bytes bytes) {
  outgoing_.push_back(Outgoing{peer, channel, std::move(bytes), std::nullopt});
}

}  // namespace relay::server
