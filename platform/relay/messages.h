// The relay's messages. Each is one transport packet, written with the
// simulation platform's bit stream: the kind byte first, then its fields.
// Channel 0 carries the reliable control messages, channel 1 unreliable
// events. The hello carries the protocol version right after its kind, so
// a peer of another version is told apart from a malformed one.
//
// Region pings are raw datagrams beside the transport: kPingMagic and eight
// bytes of the client's own, echoed unchanged by every region host.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/relay/wire_value.h"

namespace relay {

inline constexpr int32_t kProtocolVersion = 1;
inline constexpr uint8_t kControlChannel = 0;
inline constexpr uint8_t kEventChannel = 1;
inline constexpr std::size_t kMaxMessageBytes = 64 * 1024;

enum class MessageKind : uint8_t {
  Hello = 1,       // client: who connects, first on every host
  Welcome = 2,     // server: the hello was accepted
  RegionList = 3,  // name server: the regions and their hosts' ports
};

struct Hello {
  int32_t version = kProtocolVersion;
  std::string appId;
  std::string appVersion;
  std::string userId;  // empty: an anonymous connection
  std::string nickname;
  std::optional<std::string> ticket;
};

struct Welcome {
  std::string userId;      // the id the relay knows the player by
  std::string regionCode;  // empty on the name server
};

struct RegionEntry {
  std::string code;
  int32_t port = 0;
  bool operator==(const RegionEntry&) const = default;
};

struct RegionList {
  std::vector<RegionEntry> regions;
};

using Bytes = std::vector<uint8_t>;

Bytes Encode(const Hello& message);
Bytes Encode(const Welcome& message);
Bytes Encode(const RegionList& message);

// The kind byte of a message, nullopt for an empty packet or an unknown kind.
std::optional<MessageKind> PeekKind(std::span<const uint8_t> bytes);

enum class DecodeStatus : uint8_t { Ok, Malformed, OtherVersion };

struct DecodedHello {
  DecodeStatus status = DecodeStatus::Malformed;
  Hello hello;
};
DecodedHello DecodeHello(std::span<const uint8_t> bytes);
// Nullopt for anything but a whole, well-formed message of that kind.
std::optional<Welcome> DecodeWelcome(std::span<const uint8_t> bytes);
std::optional<RegionList> DecodeRegionList(std::span<const uint8_t> bytes);

inline constexpr char kPingMagic[4] = {'T', 'S', 'P', 'G'};
inline constexpr std::size_t kPingBytes = 12;
Bytes EncodePing(uint64_t token);
// The token of a ping (or its echo), nullopt for any other datagram.
std::optional<uint64_t> DecodePing(std::span<const uint8_t> bytes);

}  // namespace relay
