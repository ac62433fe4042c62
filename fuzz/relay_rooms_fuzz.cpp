// Fuzzes the relay's room messages and the rooms that serve them.
//
// Properties:
//  - no input crashes a decoder, the region host's rooms or a client's room view;
//  - a room request or notice that decodes encodes to bytes that decode and
//    encode again to the same bytes;
//  - read as a run of requests from several peers ([peer][length][bytes]
//    chunks; the peer byte's high bits move the clock), the rooms answer
//    every request with notices that encode and decode again.
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/relay/client.h"
#include "platform/relay/room_mirror.h"
#include "platform/relay/server/rooms.h"

namespace {

template <class Message, class Decode>
void CheckRoundTrip(const Message& message, Decode decode) {
  std::vector<uint8_t> once = relay::Encode(message);
  auto again = decode(once);
  fuzz::Check(again.has_value(), "an encoded room message decodes");
  fuzz::Check(relay::Encode(*again) == once, "a room message encodes the same after a round trip");
}

std::vector<uint8_t> Chunk(uint8_t peer, const relay::RoomRequest& request) {
  std::vector<uint8_t> bytes = relay::Encode(request);
  std::vector<uint8_t> chunk{peer, static_cast<uint8_t>(bytes.size())};
  chunk.insert(chunk.end(), bytes.begin(), bytes.end());
  return chunk;
}

void RunRooms(std::span<const uint8_t> bytes) {
  int64_t now = 0;
  relay::server::RoomSettings settings;
  relay::server::Rooms rooms(settings, [&now] { return now; });
  while (bytes.size() >= 2) {
    uint8_t peer = bytes[0] & 7;
    now += (bytes[0] >> 3) * 1000;
    size_t length = std::min<size_t>(bytes[1], bytes.size() - 2);
    auto request = relay::DecodeRoomRequest(bytes.subspan(2, length));
    bytes = bytes.subspan(2 + length);
    if (peer == 7) {
      rooms.Lost(peer, false);
      rooms.Lost(6, true);
    }
    if (!request) continue;
    std::string id = peer == 0 ? "~anonymous" : "u" + std::to_string(peer);
    rooms.Handle(relay::server::RoomMember{peer, id, "", "turfstorm", peer < 4 ? "v1" : "v2"}, *request);
    rooms.Tick();
    for (const relay::server::RoomOutgoing& out : rooms.TakeOutgoing())
      CheckRoundTrip(out.notice, relay::DecodeRoomNotice);
  }
}

}  // namespace

std::vector<fuzz::Seed> fuzz::MakeSeeds() {
  relay::RoomOptions options;
  options.properties = {{"U", 1}, {"V", 1}};
  options.lobbyKeys = {"V", "U"};
  options.playerTtlMs = 5000;
  relay::RoomRequest create = relay::CreateRoom{"eu-abcd", options, {{"T", -1}}, {"u2", "u3"}};
  relay::RoomRequest join = relay::JoinRoom{"eu-abcd", {{"T", -1}}};
  relay::RoomRequest random = relay::JoinRandomRoom{{{"U", 1}}, {}, {"u4"}};
  relay::RoomRequest event = relay::RaiseEvent{71, relay::Table{{"T", 0}}, relay::EventReceivers::Master, {}, false};
  std::vector<uint8_t> run;
  for (auto chunk : {Chunk(1, create), Chunk(2, join), Chunk(3, random), Chunk(2, event), Chunk(0x0f, join),
                     Chunk(1, relay::SetRoomProperties{{{"I", 1}}}), Chunk(2, relay::RejoinRoom{"eu-abcd"})})
    run.insert(run.end(), chunk.begin(), chunk.end());
  relay::RoomSnapshot room{"eu-abcd", options, {"u3"}, 1, 2, {{1, "u1", "", {}, false}, {2, "u2", "", {}, true}}};
  std::vector<uint8_t> truncated = relay::Encode(create);
  truncated.resize(truncated.size() / 2);
  return {
      {"seed-create", relay::Encode(create)},
      {"seed-join", relay::Encode(join)},
      {"seed-random", relay::Encode(random)},
      {"seed-event", relay::Encode(event)},
      {"seed-joined", relay::Encode(relay::RoomNotice{relay::JoinedRoom{true, room}})},
      {"seed-changed", relay::Encode(relay::RoomNotice{relay::RoomChanged{{{"I", 2}}, false, std::vector<std::string>{}}})},
      {"seed-counters", relay::Encode(relay::RoomNotice{relay::OnlineCounters{4, 3, 2}})},
      {"seed-run", run},
      {"hostile-truncated", truncated},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  if (auto request = relay::DecodeRoomRequest(bytes)) CheckRoundTrip(*request, relay::DecodeRoomRequest);
  if (auto notice = relay::DecodeRoomNotice(bytes)) {
    CheckRoundTrip(*notice, relay::DecodeRoomNotice);
    // A client's view takes any notice, in a room or not.
    relay::RoomMirror mirror;
    relay::LocalPlayer local;
    mirror.Apply(*notice, local);
    mirror.Apply(relay::JoinedRoom{false, relay::RoomSnapshot{"r", {}, {}, 1, 1, {{1, "u1", "", {}, false}}}}, local);
    if (auto callbacks = mirror.Apply(*notice, local)) callbacks();
  }
  RunRooms(bytes);
  return 0;
}
