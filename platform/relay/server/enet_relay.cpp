#include "platform/relay/server/enet_relay.h"

#include <enet/enet.h>

#include <chrono>
#include <thread>

#include "platform/relay/messages.h"

namespace relay::server {

namespace {

constexpr size_t kMaxPeersPerHost = 4000;
constexpr size_t kChannels = 2;

// Region hosts answer pings before ENet sees them.
int EchoPing(ENetHost* host, ENetEvent*) {
  if (!DecodePing(std::span<const uint8_t>(host->receivedData, host->receivedDataLength))) return 0;
  ENetBuffer buffer;
  buffer.data = host->receivedData;
  buffer.dataLength = host->receivedDataLength;
  enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
  return 1;
}

PeerId IdOf(ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<uintptr_t>(peer->data)); }

}  // namespace

engine::Result<std::unique_ptr<EnetRelay>> EnetRelay::Open(const RelaySettings& settings, RelayClock clock) {
  static const int initialised = enet_initialize();
  if (initialised != 0) return engine::Error{"ENet could not be initialised"};
  std::unique_ptr<EnetRelay> relay(new EnetRelay());
  relay->clock_ = clock;
  relay->disconnectTimeoutMs_ = settings.disconnectTimeoutMs;

  std::vector<std::pair<std::string, int>> wanted{{"name_server", settings.nameServerPort}};
  wanted.insert(wanted.end(), settings.regions.begin(), settings.regions.end());
  ServerOptions options;
  options.developmentMode = settings.developmentMode;
  options.ticketKey = settings.ticketKey.reveal();
  options.disconnectTimeoutMs = settings.disconnectTimeoutMs;
  for (size_t i = 0; i < wanted.size(); ++i) {
    const auto& [name, port] = wanted[i];
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    ENetHost* host = enet_host_create(&address, kMaxPeersPerHost, kChannels, 0, 0);
    if (!host) return engine::Error{"cannot listen on 127.0.0.1:" + std::to_string(port) + " for " + name};
    relay->hosts_.push_back(host);
    ENetAddress bound{};
    enet_socket_get_address(host->socket, &bound);
    relay->ports_[name] = bound.port;
    if (i > 0) {
      host->intercept = EchoPing;
      options.regions.push_back(RegionEntry{name, bound.port});
    }
  }
  relay->server_ = std::make_unique<RelayServer>(std::move(options), std::move(clock));
  return relay;
}

EnetRelay::~EnetRelay() {
  for (ENetHost* host : hosts_) enet_host_destroy(host);
}

void EnetRelay::Run(const std::atomic<bool>& stop) {
  while (!stop.load()) {
    ENetSocketSet set;
    ENET_SOCKETSET_EMPTY(set);
    ENetSocket highest = 0;
    for (ENetHost* host : hosts_) {
      ENET_SOCKETSET_ADD(set, host->socket);
      if (host->socket > highest) highest = host->socket;
    }
    // A short wait also paces the transport's own resends and keep-alives.
    enet_socketset_select(highest, &set, nullptr, 10);
    bool frozen = false;
    {
      std::lock_guard lock(mutex_);
      frozen = clock_.monotonicMs() < frozenUntil_;
      if (!frozen) Pass();
    }
    if (frozen) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::lock_guard lock(mutex_);
  CloseAll(DisconnectCause::ServerUnknownReason);
}

void EnetRelay::Pass() {
  for (size_t h = 0; h < hosts_.size(); ++h) {
    ENetEvent event;
    while (enet_host_service(hosts_[h], &event, 0) > 0) {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
          PeerId id = nextPeer_++;
          event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
          auto timeout = static_cast<enet_uint32>(disconnectTimeoutMs_);
          enet_peer_timeout(event.peer, 0, timeout, timeout);
          peers_[id] = event.peer;
          lastReceive_[id] = event.peer->lastReceiveTime;
          server_->Connected(id, static_cast<int>(h) - 1);
          break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
          PeerId id = IdOf(event.peer);
          if (peers_.count(id))
            server_->Received(id, event.channelID,
                              std::span<const uint8_t>(event.packet->data, event.packet->dataLength));
          enet_packet_destroy(event.packet);
          break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
          PeerId id = IdOf(event.peer);
          peers_.erase(id);
          lastReceive_.erase(id);
          server_->Lost(id);
          break;
        }
        default:
          break;
      }
      Flush();
    }
  }
  // The transport's keep-alives count as signs of life.
  for (auto& [id, last] : lastReceive_) {
    ENetPeer* peer = peers_[id];
    if (peer->lastReceiveTime != last) {
      last = peer->lastReceiveTime;
      server_->Heard(id);
    }
  }
  server_->Tick();
  Flush();
  for (ENetHost* host : hosts_) enet_host_flush(host);
}

void EnetRelay::Flush() {
  for (Outgoing& out : server_->TakeOutgoing()) {
    auto found = peers_.find(out.peer);
    if (found == peers_.end()) continue;
    ENetPeer* peer = found->second;
    if (out.close) {
      enet_peer_disconnect(peer, static_cast<enet_uint32>(*out.close));
      peers_.erase(found);
      lastReceive_.erase(out.peer);
      continue;
    }
    enet_uint32 flags = out.channel == kControlChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(out.bytes.data(), out.bytes.size(), flags);
    if (enet_peer_send(peer, out.channel, packet) != 0) enet_packet_destroy(packet);
  }
}

void EnetRelay::CloseAll(DisconnectCause cause) {
  for (auto& [id, peer] : peers_) enet_peer_disconnect(peer, static_cast<enet_uint32>(cause));
  peers_.clear();
  lastReceive_.clear();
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

nlohmann::json EnetRelay::Admin(const nlohmann::json& command) {
  std::lock_guard lock(mutex_);
  if (command.contains("stats")) return server_->Stats();
  if (command.contains("kick")) {
    if (!command["kick"].is_string()) return {{"error", "\"kick\" takes a user id"}};
    std::string causeName = command.value("cause", "ServerLogic");
    if (causeName != "ServerLogic" && causeName != "ServerUnknownReason")
      return {{"error", "\"cause\" must be \"ServerLogic\" or \"ServerUnknownReason\""}};
    auto cause = DisconnectCauseFromName(causeName.c_str());
    return {{"kicked", server_->Kick(command["kick"].get<std::string>(), *cause)}};
  }
  if (command.contains("freeze_ms")) {
    if (!command["freeze_ms"].is_number_integer() || command["freeze_ms"].get<int64_t>() < 0)
      return {{"error", "\"freeze_ms\" takes a count of milliseconds"}};
    frozenUntil_ = clock_.monotonicMs() + command["freeze_ms"].get<int64_t>();
    return {{"frozen_ms", command["freeze_ms"]}};
  }
  return {{"error", "unknown command"}};
}

}  // namespace relay::server
