// Fuzzes the relay client's handling of what a relay sends: a real
// EnetClient connects over loopback to a stand-in relay in this process (one
// ENet host that plays the name server and every region host), which answers
// its hellos with the messages of the input.
//
// Input: steps, each a message (a length byte below 0xf0 and that many
// bytes) or one of the game's operations (a byte from 0xf0: switch to eu, to
// us, disconnect, reconnect, switch to an unknown region). Any region list
// is pointed at the stand-in (no datagram leaves this process's ports). Once
// the client said hello on a link, the stand-in sends it the next message on
// every pass, until the client moves to another link; an operation runs on
// the pass its turn comes.
//
// Properties:
//  - nothing crashes and every input ends (a bounded number of passes);
//  - state notices chain (each starts where the last ended) and a
//    Disconnected callback comes only with the Disconnected state;
//  - connected-and-ready means a region and a user id are known;
//  - a switch to an unknown region is refused and changes nothing;
//  - a connection that ends says so with a Disconnected callback.
#include <arpa/inet.h>
#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/relay/enet_client.h"
#include "platform/relay/messages.h"

namespace {

// The stand-in relay: one host on a free loopback port, echoing pings.
struct StandIn {
  ENetHost* host = nullptr;
  int port = 0;

  StandIn() {
    enet_initialize();
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    host = enet_host_create(&address, 8, 2, 0, 0);
    if (!host) fuzz::Fail("the stand-in relay cannot listen");
    ENetAddress bound{};
    enet_socket_get_address(host->socket, &bound);
    port = bound.port;
    host->intercept = [](ENetHost* on, ENetEvent*) {
      if (!relay::DecodePing(std::span<const uint8_t>(on->receivedData, on->receivedDataLength))) return 0;
      ENetBuffer echo{on->receivedData, on->receivedDataLength};
      enet_socket_send(on->socket, &on->receivedAddress, &echo, 1);
      return 1;
    };
  }
};

StandIn& Relay() {
  static StandIn relay;
  return relay;
}

constexpr uint8_t kFirstOperation = 0xf0;

// A message for the client, or an operation of the game's (nullopt bytes).
struct Step {
  uint8_t operation = 0;
  std::optional<relay::Bytes> message;
};

std::vector<Step> Steps(std::span<const uint8_t> input, int port) {
  std::vector<Step> steps;
  size_t at = 0;
  while (at < input.size() && steps.size() < 24) {
    size_t wanted = input[at++];
    if (wanted >= kFirstOperation) {
      steps.push_back(Step{static_cast<uint8_t>(wanted), std::nullopt});
      continue;
    }
    size_t length = std::min(wanted, input.size() - at);
    relay::Bytes message(input.begin() + static_cast<std::ptrdiff_t>(at),
                         input.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
    if (auto list = relay::DecodeRegionList(message)) {
      for (relay::RegionEntry& region : list->regions) region.port = port;
      message = relay::Encode(*list);
    }
    steps.push_back(Step{0, std::move(message)});
  }
  return steps;
}

void Operate(relay::EnetClient& client, uint8_t operation) {
  switch (operation) {
    case 0xf0: client.ConnectToRegionMaster("eu"); break;
    case 0xf1: client.ConnectToRegionMaster("us"); break;
    case 0xf2: client.Disconnect(relay::DisconnectCause::ClientLogic); break;
    case 0xf3: client.ReconnectToMaster(); break;
    default: {
      relay::ClientState before = client.state();
      std::string region = client.CloudRegion();
      fuzz::Check(!client.ConnectToRegionMaster("atlantis"), "an unknown region is refused");
      fuzz::Check(client.state() == before && client.CloudRegion() == region, "an unknown region changes nothing");
    }
  }
}

struct Watcher : relay::ConnectionCallbacks {
  const relay::EnetClient* client = nullptr;
  int disconnects = 0;
  void OnDisconnected(relay::DisconnectCause) override {
    ++disconnects;
    fuzz::Check(client->state() == relay::ClientState::Disconnected, "Disconnected is heard in its state");
  }
};

relay::Bytes Prefixed(const relay::Bytes& message) {
  relay::Bytes out{static_cast<uint8_t>(message.size())};
  out.insert(out.end(), message.begin(), message.end());
  return out;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::MakeSeeds() {
  relay::Bytes welcome = relay::Encode(relay::Welcome{"alice", ""});
  relay::Bytes regionWelcome = relay::Encode(relay::Welcome{"alice", "eu"});
  relay::Bytes regions = relay::Encode(relay::RegionList{{{"eu", 1}}});
  relay::Bytes twoRegions = relay::Encode(relay::RegionList{{{"eu", 1}, {"us", 2}}});
  auto join = [](std::initializer_list<relay::Bytes> parts) {
    relay::Bytes all;
    for (const relay::Bytes& part : parts) {
      relay::Bytes prefixed = Prefixed(part);
      all.insert(all.end(), prefixed.begin(), prefixed.end());
    }
    return all;
  };
  auto concat = [](std::initializer_list<relay::Bytes> parts) {
    relay::Bytes all;
    for (const relay::Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  relay::Bytes usWelcome = relay::Encode(relay::Welcome{"alice", "us"});
  return {
      {"seed-connect", join({welcome, regions, regionWelcome})},
      {"seed-no-regions", join({welcome, relay::Encode(relay::RegionList{})})},
      {"seed-switch-and-reconnect",
       concat({join({welcome, twoRegions, regionWelcome}), {0xf4, 0xf1}, join({usWelcome}), {0xf2, 0xf3},
               join({usWelcome})})},
      {"hostile-welcome-twice", join({welcome, welcome, regions, regionWelcome, regionWelcome})},
      {"hostile-garbage", {3, 0xee, 0x00, 0x01}},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StandIn& standIn = Relay();
  std::vector<Step> steps = Steps(std::span<const uint8_t>(data, size), standIn.port);

  relay::EnetClient client;
  Watcher watcher;
  watcher.client = &client;
  client.AddCallbackTarget(&watcher);
  relay::ClientState last = relay::ClientState::Disconnected;
  client.AddStateListener([&](relay::ClientState previous, relay::ClientState next) {
    fuzz::Check(previous == last && previous != next, "state notices chain");
    last = next;
  });
  client.SetUserId("alice");
  relay::TransportTuning tuning;
  tuning.disconnectTimeoutMs = 1000;
  client.SetTransportTuning(tuning);
  if (!client.ConnectUsingSettings({"turfstorm", "fuzz", "", "127.0.0.1:" + std::to_string(standIn.port)}))
    fuzz::Fail("a fresh client connects");

  size_t sent = 0;
  ENetPeer* greeted = nullptr;  // the link the client said hello on last
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (std::chrono::steady_clock::now() < until) {
    client.Service();
    ENetEvent event;
    while (enet_host_service(standIn.host, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == greeted) greeted = nullptr;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        greeted = event.peer;
        enet_packet_destroy(event.packet);
      }
    }
    if (sent < steps.size() && !steps[sent].message) {
      Operate(client, steps[sent++].operation);
    } else if (greeted && sent < steps.size()) {
      const relay::Bytes& message = *steps[sent++].message;
      enet_peer_send(greeted, relay::kControlChannel,
                     enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE));
    }
    enet_host_flush(standIn.host);
    if (client.IsConnectedAndReady())
      fuzz::Check(!client.CloudRegion().empty() && !client.localPlayer().userId.empty(),
                  "a ready client knows its region and id");
    // Disconnected, only an operation can go on.
    if (client.state() == relay::ClientState::Disconnected && (sent == steps.size() || steps[sent].message)) break;
    // With nothing left to send, a little longer for what the last message
    // started (region pings take three rounds).
    if (sent == steps.size()) {
      if (client.IsConnectedAndReady()) break;
      auto grace = std::chrono::steady_clock::now() + std::chrono::milliseconds(120);
      if (grace < until) until = grace;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  client.Service();  // callbacks of the last pass's operation run in a service call
  if (client.state() == relay::ClientState::Disconnected && sent > 0 && watcher.disconnects == 0)
    fuzz::Fail("a connection ends with a Disconnected callback");
  client.Disconnect(relay::DisconnectCause::ClientLogic);
  client.Service();
  // Let the stand-in forget this client's links before the next input.
  for (ENetPeer* peer = standIn.host->peers; peer < standIn.host->peers + standIn.host->peerCount; ++peer)
    if (peer->state != ENET_PEER_STATE_DISCONNECTED) enet_peer_reset(peer);
  return 0;
}
