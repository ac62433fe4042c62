/*
 * Opens ENet hosts on loopback and serves them from a single loop, passing what arrives to the
 * RelayServer and sending its answers back. Run() waits on the sockets; Pass() then wakes due held
 * datagrams, drains each host's events, ticks the logic and flushes. On region hosts the intercept
 * hook comes before ENet, so the shaper can drop or hold a datagram and pings can be echoed.
 * hosts_, hostNames_, held_ and addresses_ share one index, with the name server at 0. mutex_ lets
 * Admin() work from another thread between passes.
 */
#include "platform/relay/server/enet_relay.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/engine/crypto.h"
#include "platform/relay/messages.h"
#include "platform/relay/session_messages.h"

namespace relay::server {

namespace {

// ENet refuses to create a host for more than 4095 peers, so there is little room to raise this.
constexpr size_t kMaxPeersPerHost = 4000;
constexpr size_t kChannels = kChannelCount;
// Datagrams a region's host holds at most (16 MB of the largest); past that
// what arrives is lost, as on a congested link.
constexpr size_t kMaxHeld = 4096;
// The error text in Shape() spells this limit out as 60000; change both together.
constexpr int64_t kMaxLatencyMs = 60'000;
// Incoming() also checks the sender's address and port, so the same four bytes from a client are
// not taken for a wake.
constexpr uint8_t kWake[4] = {'T', 'S', 'W', 'K'};

// The relay whose thread is in enet_host_service; the intercept hook has no
// context of its own.
thread_local EnetRelay* serving = nullptr;

// The data pointer holds the id itself, not an address, so there is nothing to allocate or free;
// Pass() stores it on connect.
PeerId IdOf(ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<uintptr_t>(peer->data)); }

// In network byte order, as both sin_addr and ENet's address.host expect. ENet keeps ports in host
// order, hence the ntohs on wakePort_.
uint32_t Loopback() { return htonl(INADDR_LOOPBACK); }

}  // namespace

// Each early error return leaves the cleanup to the destructor, which closes whatever hosts and
// wake socket were opened so far.
engine::Result<std::unique_ptr<EnetRelay>> EnetRelay::Open(const RelaySettings& settings, RelayClock clock) {
  static const int initialised = enet_initialize();
  if (initialised != 0) return engine::Error{"ENet could not be initialised"};
  std::unique_ptr<EnetRelay> relay(new EnetRelay());
  relay->clock_ = clock;
  relay->disconnectTimeoutMs_ = settings.disconnectTimeoutMs;
  uint64_t seed = 0;
  // Unsigned bytes matter here: a negative char would sign-extend and overwrite the bits already
  // shifted in.
  for (unsigned char c : engine::crypto::RandomBytes(8)) seed = seed << 8 | c;
  relay->shaper_ = LinkShaper(seed);
  relay->wakeSocket_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in wake{};
  wake.sin_family = AF_INET;
  wake.sin_addr.s_addr = Loopback();
  socklen_t length = sizeof wake;
  // The wake port is left 0, so the system picks a free one and getsockname reads it back for
  // Incoming() to compare with.
  if (relay->wakeSocket_ < 0 || bind(relay->wakeSocket_, reinterpret_cast<sockaddr*>(&wake), sizeof wake) != 0 ||
      getsockname(relay->wakeSocket_, reinterpret_cast<sockaddr*>(&wake), &length) != 0)
    return engine::Error{"cannot open the relay's wake socket on 127.0.0.1"};
  relay->wakePort_ = ntohs(wake.sin_port);

  // The name server must stay first: index 0 gets no intercept, and Pass() gives the logic h - 1
  // as the region index, -1 for the name server.
  std::vector<std::pair<std::string, int>> wanted{{"name_server", settings.nameServerPort}};
  wanted.insert(wanted.end(), settings.regions.begin(), settings.regions.end());
  ServerOptions options;
  options.developmentMode = settings.developmentMode;
  options.ticketKey = settings.ticketKey.reveal();
  options.disconnectTimeoutMs = settings.disconnectTimeoutMs;
  options.rooms = settings.rooms;
  options.session = settings.session;
  for (size_t i = 0; i < wanted.size(); ++i) {
    const auto& [name, port] = wanted[i];
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    ENetHost* host = enet_host_create(&address, kMaxPeersPerHost, kChannels, 0, 0);
    if (!host) return engine::Error{"cannot listen on 127.0.0.1:" + std::to_string(port) + " for " + name};
    relay->hosts_.push_back(host);
    relay->hostNames_.push_back(name);
    ENetAddress bound{};
    // Read the port back from the socket, so that a setting of 0 reports the port the system
    // chose.
    enet_socket_get_address(host->socket, &bound);
    relay->ports_[name] = bound.port;
    if (i > 0) {
      host->intercept = Intercept;
      // Pushed in host order, so host h matches options.regions[h - 1].
      options.regions.push_back(RegionEntry{name, bound.port});
    }
  }
  relay->addresses_.resize(wanted.size());
  relay->held_.resize(wanted.size());
  relay->server_ = std::make_unique<RelayServer>(std::move(options), std::move(clock));
  return relay;
}

EnetRelay::~EnetRelay() {
  for (ENetHost* host : hosts_) enet_host_destroy(host);
  if (wakeSocket_ >= 0) close(wakeSocket_);
}

// ENet passes just the host, so its index is searched for. With no relay serving, as during
// CloseAll(), 0 leaves the datagram to ENet unshaped.
int EnetRelay::Intercept(ENetHost* host, ENetEvent*) {
  if (!serving) return 0;
  for (size_t h = 0; h < serving->hosts_.size(); ++h)
    if (serving->hosts_[h] == host) return serving->Incoming(h);
  return 0;
}

// A wake is swapped for the held datagram at the front; other datagrams go to the shaper if a
// switch is on. What is left, swapped or passed, then gets the ping check, so a held ping is
// echoed late and the client measures the added latency. With 150 ms of latency, a datagram
// arriving at 1000 is held until 1150 and is not judged again when released.
int EnetRelay::Incoming(size_t h) {
  ENetHost* host = hosts_[h];
  int64_t now = clock_.monotonicMs();
  std::deque<Held>& held = held_[h];
  bool wake = host->receivedAddress.host == Loopback() && host->receivedAddress.port == wakePort_ &&
              host->receivedDataLength == sizeof kWake && std::memcmp(host->receivedData, kWake, sizeof kWake) == 0;
  if (wake) {
    // A surplus wake finds nothing due and is swallowed, so ENet never parses the wake bytes.
    if (held.empty() || held.front().releaseAtMs > now) return 1;
    Held next = std::move(held.front());
    held.pop_front();
    // Copied into the host's own receive buffer because ENet reads the data after this function
    // returns, when `next` is gone. It fits, since it was received through such a buffer.
    std::memcpy(host->packetData[0], next.bytes.data(), next.bytes.size());
    host->receivedData = host->packetData[0];
    host->receivedDataLength = next.bytes.size();
    // Restore the original sender, or ENet would take the datagram as coming from the wake socket.
    host->receivedAddress.host = next.host;
    host->receivedAddress.port = next.port;
  } else if (shaper_.active(now)) {
    // Stays empty for an address with no connected peer, so only the region's switches apply.
    std::string userId;
    auto from = addresses_[h].find({host->receivedAddress.host, host->receivedAddress.port});
    if (from != addresses_[h].end()) userId = server_->UserIdOf(from->second);
    Verdict verdict = shaper_.Judge(hostNames_[h], userId, now);
    if (verdict.drop) return 1;
    if (verdict.releaseAtMs > now) {
      if (held.size() < kMaxHeld)
        held.push_back(Held{verdict.releaseAtMs, host->receivedAddress.host, host->receivedAddress.port,
                            std::vector<uint8_t>(host->receivedData, host->receivedData + host->receivedDataLength)});
      return 1;
    }
  }
  // Region hosts answer pings before ENet sees them.
  if (!DecodePing(std::span<const uint8_t>(host->receivedData, host->receivedDataLength))) return 0;
  ENetBuffer buffer;
  buffer.data = host->receivedData;
  buffer.dataLength = host->receivedDataLength;
  enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
  return 1;
}

// Sends one wake per due datagram. Incoming() releases from the front only, so the scan stops at
// the first one not yet due.
void EnetRelay::WakeHeld(int64_t now) {
  for (size_t h = 0; h < held_.size(); ++h) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = Loopback();
    to.sin_port = htons(static_cast<uint16_t>(ports_.at(hostNames_[h])));
    for (const Held& next : held_[h]) {
      if (next.releaseAtMs > now) break;
      sendto(wakeSocket_, kWake, sizeof kWake, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
  }
}

// INT64_MAX when nothing is held, which Run() clamps to its normal wait.
int64_t EnetRelay::NextRelease() const {
  int64_t next = INT64_MAX;
  for (const auto& held : held_)
    if (!held.empty()) next = std::min(next, held.front().releaseAtMs);
  return next;
}

// The lock is let go during the select and the sleep, which is when Admin() gets its turn.
void EnetRelay::Run(const std::atomic<bool>& stop) {
  while (!stop.load()) {
    ENetSocketSet set;
    ENET_SOCKETSET_EMPTY(set);
    ENetSocket highest = 0;
    for (ENetHost* host : hosts_) {
      ENET_SOCKETSET_ADD(set, host->socket);
      if (host->socket > highest) highest = host->socket;
    }
    // A short wait also paces the transport's own resends and keep-alives;
    // shorter when a held datagram falls due sooner.
    int64_t waitMs = 10;
    {
      std::lock_guard lock(mutex_);
      // Something due in 3 ms gives 3, something overdue 0, and nothing held 10.
      waitMs = std::clamp<int64_t>(NextRelease() - clock_.monotonicMs(), 0, 10);
      // And when a session tick is due sooner: its pace is the relay's.
      const int64_t dueUs = server_->NextSessionDueUs();
      // Rounds down, so the loop wakes early rather than late: 2500 us ahead gives a wait of 2 ms.
      // A clock without monotonicUs skips this.
      if (dueUs != INT64_MAX && clock_.monotonicUs)
        waitMs = std::min<int64_t>(waitMs, std::max<int64_t>(0, (dueUs - clock_.monotonicUs()) / 1000));
    }
    enet_socketset_select(highest, &set, nullptr, static_cast<enet_uint32>(waitMs));
    bool frozen = false;
    {
      std::lock_guard lock(mutex_);
      frozen = clock_.monotonicMs() < frozenUntil_;
      if (!frozen) Pass();
    }
    // Unread datagrams keep the sockets readable while frozen, so select returns at once; the
    // sleep keeps the loop from spinning.
    if (frozen) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::lock_guard lock(mutex_);
  CloseAll(DisconnectCause::ServerUnknownReason);
}

void EnetRelay::Pass() {
  // Sent before the hosts are serviced, so that a due datagram can be read in this same pass.
  WakeHeld(clock_.monotonicMs());
  serving = this;
  for (size_t h = 0; h < hosts_.size(); ++h) {
    ENetEvent event;
    while (enet_host_service(hosts_[h], &event, 0) > 0) {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
          // Ids count up from 1 and are not reused, so a late event of an old peer can't be taken
          // for a new one.
          PeerId id = nextPeer_++;
          event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
          auto timeout = static_cast<enet_uint32>(disconnectTimeoutMs_);
          // Equal minimum and maximum make the timeout exact: ENet drops the peer once a reliable
          // command has gone unacknowledged that long.
          enet_peer_timeout(event.peer, 0, timeout, timeout);
          peers_[id] = event.peer;
          lastReceive_[id] = event.peer->lastReceiveTime;
          addresses_[h][{event.peer->address.host, event.peer->address.port}] = id;
          server_->Connected(id, static_cast<int>(h) - 1);
          break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
          PeerId id = IdOf(event.peer);
          // A peer closed by Flush() is already forgotten; its late packets skip the logic but
          // still have to be destroyed.
          if (peers_.count(id))
            server_->Received(id, event.channelID,
                              std::span<const uint8_t>(event.packet->data, event.packet->dataLength));
          enet_packet_destroy(event.packet);
          break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
          PeerId id = IdOf(event.peer);
          // Forgotten before the logic hears of it, so answers addressed to this peer are skipped
          // by Flush().
          Forget(id);
          // A client that disconnects on purpose sends its cause; a lost link has none.
          server_->Lost(id, event.data != 0);
          break;
        }
        default:
          break;
      }
      // After each event, so a close the logic asks for takes effect before the next event is
      // read.
      Flush();
    }
  }
  serving = nullptr;
  // The transport's keep-alives count as signs of life.
  for (auto& [id, last] : lastReceive_) {
    // peers_ and lastReceive_ gain and lose ids together, so this lookup does not insert.
    ENetPeer* peer = peers_[id];
    if (peer->lastReceiveTime != last) {
      last = peer->lastReceiveTime;
      server_->Heard(id);
    }
  }
  server_->Tick();
  Flush();
  // Sends what is queued now instead of at the next service call.
  for (ENetHost* host : hosts_) enet_host_flush(host);
}

void EnetRelay::Flush() {
  for (Outgoing& out : server_->TakeOutgoing()) {
    auto found = peers_.find(out.peer);
    if (found == peers_.end()) continue;
    ENetPeer* peer = found->second;
    if (out.close) {
      // The cause travels as ENet's disconnect data, which the client receives with the event.
      enet_peer_disconnect(peer, static_cast<enet_uint32>(*out.close));
      Forget(out.peer);
      continue;
    }
    enet_uint32 flags =
        out.channel == kControlChannel || out.channel == kSessionChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(out.bytes.data(), out.bytes.size(), flags);
    // ENet owns the packet only once the send succeeds; on failure it is still ours to free.
    if (enet_peer_send(peer, out.channel, packet) != 0) enet_packet_destroy(packet);
  }
}

// The id is compared too, so that a newer peer from the same address keeps its entry. An unknown
// id is ignored.
void EnetRelay::Forget(PeerId id) {
  auto found = peers_.find(id);
  if (found == peers_.end()) return;
  ENetPeer* peer = found->second;
  for (size_t h = 0; h < hosts_.size(); ++h) {
    auto from = addresses_[h].find({peer->address.host, peer->address.port});
    if (from != addresses_[h].end() && from->second == id) addresses_[h].erase(from);
  }
  peers_.erase(found);
  lastReceive_.erase(id);
}

// The maps are emptied first and the events discarded, so the logic hears nothing of these closes.
// Run() holds the mutex meanwhile, so Admin() waits.
void EnetRelay::CloseAll(DisconnectCause cause) {
  for (auto& [id, peer] : peers_) enet_peer_disconnect(peer, static_cast<enet_uint32>(cause));
  peers_.clear();
  lastReceive_.clear();
  for (auto& addresses : addresses_) addresses.clear();
  // Give the disconnects a moment to leave; the clients time out otherwise.
  int64_t until = clock_.monotonicMs() + 200;
  while (clock_.monotonicMs() < until) {
    for (ENetHost* host : hosts_) {
      ENetEvent event;
      while (enet_host_service(host, &event, 0) > 0)
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The first key that matches decides: a command with both "stats" and "kick" only returns the
// stats.
nlohmann::json EnetRelay::Admin(const nlohmann::json& command) {
  std::lock_guard lock(mutex_);
  if (command.contains("stats")) {
    nlohmann::json stats = server_->Stats();
    stats["shaping"] = shaper_.Describe(clock_.monotonicMs());
    return stats;
  }
  if (command.contains("latency_ms") || command.contains("drop_percent") || command.contains("black_hole_ms"))
    return Shape(command);
  if (command.contains("kick")) {
    if (!command["kick"].is_string()) return {{"error", "\"kick\" takes a user id"}};
    std::string causeName = command.value("cause", "ServerLogic");
    if (causeName != "ServerLogic" && causeName != "ServerUnknownReason")
      return {{"error", "\"cause\" must be \"ServerLogic\" or \"ServerUnknownReason\""}};
    auto cause = DisconnectCauseFromName(causeName.c_str());
    return {{"kicked", server_->Kick(command["kick"].get<std::string>(), *cause)}};
  }
  if (command.contains("counter_interval_ms")) {
    const nlohmann::json& ms = command["counter_interval_ms"];
    if (!ms.is_number_integer() || ms.get<int64_t>() < 100)
      return {{"error", "\"counter_interval_ms\" takes a count of milliseconds, 100 or more"}};
    server_->SetCounterInterval(ms.get<int64_t>());
    return {{"counter_interval_ms", ms}};
  }
  if (command.contains("hold_stream")) {
    // A missing "hold" reads as null, which is no boolean, and is refused like a wrong type.
    if (!command["hold_stream"].is_string() || !command.value("hold", nlohmann::json()).is_boolean())
      return {{"error", "\"hold_stream\" takes a user id and \"hold\" true or false"}};
    server_->HoldSessionStream(command["hold_stream"].get<std::string>(), command["hold"].get<bool>());
    return {{"hold_stream", command["hold_stream"]}, {"hold", command["hold"]}};
  }
  if (command.contains("hold_starts")) {
    if (!command["hold_starts"].is_boolean()) return {{"error", "\"hold_starts\" takes true or false"}};
    server_->HoldSessionStarts(command["hold_starts"].get<bool>());
    return {{"hold_starts", command["hold_starts"]}};
  }
  if (command.contains("freeze_ms")) {
    if (!command["freeze_ms"].is_number_integer() || command["freeze_ms"].get<int64_t>() < 0)
      return {{"error", "\"freeze_ms\" takes a count of milliseconds"}};
    // Replaces an earlier freeze rather than adding to it, so 0 thaws at once.
    frozenUntil_ = clock_.monotonicMs() + command["freeze_ms"].get<int64_t>();
    return {{"frozen_ms", command["freeze_ms"]}};
  }
  return {{"error", "unknown command"}};
}

nlohmann::json EnetRelay::Shape(const nlohmann::json& command) {
  // The key must exist, since const operator[] does not insert; the callers make sure of that.
  auto count = [&](const char* name, int64_t most) -> std::optional<int64_t> {
    const nlohmann::json& value = command[name];
    if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > most) return std::nullopt;
    return value.get<int64_t>();
  };
  std::string region, userId;
  if (command.contains("region")) {
    if (command["region"].is_string()) region = command["region"];
    // The search skips the name server, whose host has no intercept and so can't be shaped.
    if (std::find(hostNames_.begin() + 1, hostNames_.end(), region) == hostNames_.end())
      return {{"error", "\"region\" takes one of the relay's region codes"}};
  }
  if (command.contains("user")) {
    if (command["user"].is_string()) userId = command["user"];
    if (userId.empty()) return {{"error", "\"user\" takes a user id"}};
  }
  if (command.contains("latency_ms")) {
    auto ms = count("latency_ms", kMaxLatencyMs);
    if (!ms || region.empty()) return {{"error", "\"latency_ms\" takes 0 to 60000 ms and a \"region\""}};
    shaper_.SetLatency(region, *ms);
    return {{"region", region}, {"latency_ms", *ms}};
  }
  if (command.contains("drop_percent")) {
    auto percent = count("drop_percent", 100);
    // True when both or neither are given; exactly one target is allowed.
    if (!percent || region.empty() == userId.empty())
      return {{"error", "\"drop_percent\" takes 0 to 100 and either a \"region\" or a \"user\""}};
    if (!region.empty()) {
      shaper_.SetRegionDrop(region, static_cast<int>(*percent));
      return {{"region", region}, {"drop_percent", *percent}};
    }
    shaper_.SetUserDrop(userId, static_cast<int>(*percent));
    return {{"user", userId}, {"drop_percent", *percent}};
  }
  // Admin() calls this only with one of the three keys present, and the other two have returned
  // above.
  auto ms = count("black_hole_ms", INT32_MAX);
  if (!ms || userId.empty()) return {{"error", "\"black_hole_ms\" takes a count of milliseconds and a \"user\""}};
  shaper_.BlackHole(userId, clock_.monotonicMs() + *ms);
  return {{"user", userId}, {"black_hole_ms", *ms}};
}

}  // namespace relay::server
