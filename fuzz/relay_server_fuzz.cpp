// Fuzzes the relay server's logic (RelayServer on a manual clock, and the
// link shaper beside it) with any sequence of transport events: peers that
// connect to any host, send any bytes or well-formed hellos with good and
// bad tickets, go quiet, are lost, kicked or shaped, while time passes.
//
// Properties:
//  - nothing crashes;
//  - the server sends and closes only peers the transport still has open,
//    and never sends to a peer after closing it;
//  - what it sends decodes: a welcome on every host, a region list on the
//    name server only, room notices on the region hosts only, the welcome
//    before any other message;
//  - an id has at most one peer, on a region host, that said hello as it;
//  - a closed peer was given a cause, and the name server never takes over.
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/relay/messages.h"
#include "platform/relay/relay_ticket.h"
#include "platform/relay/room_messages.h"
#include "platform/relay/server/link_shaper.h"
#include "platform/relay/server/relay_server.h"

namespace {

using relay::server::PeerId;

const std::string kKey(32, '\x17');
constexpr int64_t kUnixStart = 1'800'000'000'000;
const char* const kIds[] = {"alice", "bob", "~alice", ""};
const char* const kRegions[] = {"eu", "us", "hk"};

// The fuzz input, read a byte at a time; zeros once it runs out.
class Input {
 public:
  explicit Input(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool empty() const { return at_ >= bytes_.size(); }
  uint8_t Byte() { return empty() ? 0 : bytes_[at_++]; }
  relay::Bytes Take(size_t count) {
    count = std::min(count, bytes_.size() - at_);
    relay::Bytes taken(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                       bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
    at_ += count;
    return taken;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

// A hello the fuzzer could not find alone: a known id with a good, expired,
// foreign or broken ticket, or another version.
relay::Bytes MadeHello(Input& in, int64_t unixNow) {
  uint8_t shape = in.Byte();
  relay::Hello hello;
  hello.userId = kIds[shape % 4];
  std::string named = hello.userId.empty() || hello.userId[0] == '~' ? "alice" : hello.userId;
  switch ((shape >> 2) % 5) {
    case 0: hello.ticket = relay::IssueRelayTicket(kKey, named, unixNow + 60'000).value(); break;
    case 1: hello.ticket = relay::IssueRelayTicket(kKey, named, unixNow - 1).value(); break;
    case 2: hello.ticket = relay::IssueRelayTicket(kKey, named == "alice" ? "bob" : "alice", unixNow + 60'000).value(); break;
    case 3: hello.ticket = "x.1.y"; break;
    default: break;
  }
  if (shape & 0x80) hello.version = relay::kProtocolVersion + 1;
  return relay::Encode(hello);
}

struct Model {
  int host = 0;
  bool welcomed = false;
};

}  // namespace

std::vector<fuzz::Seed> fuzz::MakeSeeds() {
  // op bytes: 0 connect, 1 made hello, 2 raw bytes, 3 heard, 4 lost, 5 time, 6 kick, 7 shape
  return {
      {"seed-connect-hello-takeover", {0, 1, 1, 0, 0, 0, 2, 1, 1, 0, 5, 20, 6, 0, 0}},
      {"seed-name-server", {0, 0, 1, 0, 4, 0}},
      {"seed-development", {0x80, 0, 1, 1, 0, 0, 1, 1, 0x03, 5, 200}},
      {"seed-shaped", {0, 1, 1, 0, 0, 7, 0, 1, 150, 7, 3, 0, 100, 5, 1}},
      {"hostile-raw", {0, 1, 2, 0, 5, 0xee, 0x01, 0x02, 0x03, 0x04}},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(std::span<const uint8_t>(data, size));
  uint8_t mode = in.Byte();
  int64_t monotonic = 0;
  int64_t unixNow = kUnixStart;
  relay::server::ServerOptions options;
  for (const char* code : kRegions) options.regions.push_back({code, 40'000});
  options.developmentMode = (mode & 0x80) != 0;
  options.ticketKey = kKey;
  options.disconnectTimeoutMs = 1000;
  relay::server::RelayServer server(options, {[&] { return monotonic; }, [&] { return unixNow; }});
  relay::server::LinkShaper shaper(mode);

  std::map<PeerId, Model> open;
  PeerId next = 1;
  auto pick = [&]() -> PeerId {
    if (open.empty()) return next;  // not (yet) a peer: the server must ignore it
    auto it = open.begin();
    std::advance(it, in.Byte() % open.size());
    return it->first;
  };

  while (!in.empty()) {
    uint8_t op = in.Byte() % 8;
    switch (op) {
      case 0: {
        int host = static_cast<int>(in.Byte() % 4) - 1;
        open[next] = Model{host, false};
        server.Connected(next++, host);
        break;
      }
      case 1: server.Received(pick(), relay::kControlChannel, MadeHello(in, unixNow)); break;
      case 2: {
        PeerId peer = pick();
        uint8_t channel = in.Byte() & 1;
        relay::Bytes bytes = in.Take(in.Byte());
        server.Received(peer, channel, bytes);
        break;
      }
      case 3: server.Heard(pick()); break;
      case 4: {
        PeerId peer = pick();
        open.erase(peer);
        server.Lost(peer);
        break;
      }
      case 5: {
        int64_t step = int64_t{in.Byte()} * 20;
        monotonic += step;
        unixNow += step;
        server.Tick();
        break;
      }
      case 6: server.Kick(kIds[in.Byte() % 4], in.Byte() & 1 ? relay::DisconnectCause::ServerLogic
                                                              : relay::DisconnectCause::ServerUnknownReason); break;
      default: {
        uint8_t what = in.Byte();
        std::string region = kRegions[what % 3];
        std::string userId = kIds[(what >> 2) % 4];
        int64_t amount = in.Byte();
        switch ((what >> 4) % 4) {
          case 0: shaper.SetLatency(region, amount); break;
          case 1: shaper.SetRegionDrop(region, static_cast<int>(amount % 101)); break;
          case 2: shaper.SetUserDrop(userId, static_cast<int>(amount % 101)); break;
          default: shaper.BlackHole(userId, monotonic + amount * 10); break;
        }
        relay::server::Verdict verdict = shaper.Judge(region, userId, monotonic);
        fuzz::Check(verdict.drop || verdict.releaseAtMs >= monotonic, "a datagram is never released before it came");
        break;
      }
    }

    for (const relay::server::Outgoing& out : server.TakeOutgoing()) {
      auto peer = open.find(out.peer);
      fuzz::Check(peer != open.end(), "the server speaks only to open peers");
      if (out.close) {
        fuzz::Check(*out.close != relay::DisconnectCause::UserIdInUse || peer->second.host >= 0,
                    "the name server never takes over an id");
        open.erase(peer);
        continue;
      }
      auto kind = relay::PeekKind(out.bytes);
      if (!peer->second.welcomed) {
        fuzz::Check(kind == relay::MessageKind::Welcome && relay::DecodeWelcome(out.bytes).has_value(),
                    "a welcome comes first and decodes");
        peer->second.welcomed = true;
        continue;
      }
      if (peer->second.host >= 0) {
        fuzz::Check(relay::DecodeRoomNotice(out.bytes).has_value(), "after the welcome a region host sends room notices");
        continue;
      }
      fuzz::Check(kind == relay::MessageKind::RegionList && relay::DecodeRegionList(out.bytes).has_value(),
                  "after the welcome the name server sends only its region list");
    }
    for (const char* id : kIds) {
      auto peer = server.PeerOf(id);
      if (!peer) continue;
      auto model = open.find(*peer);
      fuzz::Check(model != open.end() && model->second.host >= 0 && model->second.welcomed,
                  "an id's peer is an open, welcomed peer on a region host");
      fuzz::Check(server.UserIdOf(*peer) == id, "an id's peer said hello as it");
    }
  }
  return 0;
}
