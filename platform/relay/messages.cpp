/*
 * Turns the relay's messages into bit-stream packets and back. Each encoder writes the kind byte
 * and then the fields in a fixed order, which the matching decoder must read in the same order.
 * Decoders check the kind first, bound every text and finish by requiring the end of the packet,
 * so a short or overlong packet is refused as a whole. Pings bypass the bit stream and are laid
 * out byte by byte.
 */
#include "platform/relay/messages.h"

#include <cstring>

namespace relay {

namespace {

Bytes Finish(const sim::BitWriter& out) { return Bytes(out.bytes().begin(), out.bytes().end()); }

// A text field of a message: present and within bounds.
bool ReadField(sim::BitReader& in, std::string& field, std::size_t maxBytes) {
  // A null text is refused like an overlong one, although the wire can carry null; the hello's
  // ticket uses that and is therefore read without this helper.
  auto text = in.ReadText();
  if (!text || text->size() > maxBytes) return false;
  field = std::move(*text);
  return true;
}

bool StartRead(sim::BitReader& in, MessageKind kind) { return in.ReadU8() == static_cast<uint8_t>(kind) && in.ok(); }

bool End(sim::BitReader& in) {
  in.ExpectEnd();
  return in.ok();
}

}  // namespace

Bytes Encode(const Hello& message) {
  sim::BitWriter out(kMaxMessageBytes);
  out.WriteU8(static_cast<uint8_t>(MessageKind::Hello));
  out.WriteInt32(message.version);
  out.WriteText(message.appId);
  out.WriteText(message.appVersion);
  out.WriteText(message.userId);
  out.WriteText(message.nickname);
  if (message.ticket)
    out.WriteText(*message.ticket);
  else
    out.WriteText(std::nullopt);
  return Finish(out);
}

Bytes Encode(const Welcome& message) {
  sim::BitWriter out(kMaxMessageBytes);
  out.WriteU8(static_cast<uint8_t>(MessageKind::Welcome));
  out.WriteText(message.userId);
  out.WriteText(message.regionCode);
  return Finish(out);
}

Bytes Encode(const RegionList& message) {
  sim::BitWriter out(kMaxMessageBytes);
  out.WriteU8(static_cast<uint8_t>(MessageKind::RegionList));
  out.WriteCount(static_cast<int32_t>(message.regions.size()));
  for (const RegionEntry& region : message.regions) {
    out.WriteText(region.code);
    out.WriteInt32(region.port);
  }
  return Finish(out);
}

std::optional<MessageKind> PeekKind(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  // Compares the raw byte with the known kinds before casting it; a new kind has to be added here
  // or PeekKind reports it as unknown.
  switch (bytes[0]) {
    case static_cast<uint8_t>(MessageKind::Hello):
    case static_cast<uint8_t>(MessageKind::Welcome):
    case static_cast<uint8_t>(MessageKind::RegionList):
      return static_cast<MessageKind>(bytes[0]);
    default:
      return std::nullopt;
  }
}

DecodedHello DecodeHello(std::span<const uint8_t> bytes) {
  DecodedHello decoded;
  sim::BitReader in(bytes);
  if (!StartRead(in, MessageKind::Hello)) return decoded;
  Hello& hello = decoded.hello;
  hello.version = in.ReadInt32();
  if (!in.ok()) return decoded;
  // Tested before any further field is read, because another version may lay out the rest
  // differently; the later fields keep their defaults.
  if (hello.version != kProtocolVersion) {
    decoded.status = DecodeStatus::OtherVersion;
    return decoded;
  }
  bool ok = ReadField(in, hello.appId, 256) && ReadField(in, hello.appVersion, 256) &&
            ReadField(in, hello.userId, 128) && ReadField(in, hello.nickname, 256);
  if (!ok) return decoded;
  // Null means either no ticket or a failed read. End tells them apart, since a failed read leaves
  // the reader not ok.
  hello.ticket = in.ReadText();
  if (hello.ticket && hello.ticket->size() > 1024) return decoded;
  if (End(in)) decoded.status = DecodeStatus::Ok;
  return decoded;
}

std::optional<Welcome> DecodeWelcome(std::span<const uint8_t> bytes) {
  sim::BitReader in(bytes);
  Welcome welcome;
  if (!StartRead(in, MessageKind::Welcome)) return std::nullopt;
  if (!ReadField(in, welcome.userId, 256) || !ReadField(in, welcome.regionCode, 64) || !End(in)) return std::nullopt;
  return welcome;
}

std::optional<RegionList> DecodeRegionList(std::span<const uint8_t> bytes) {
  sim::BitReader in(bytes);
  RegionList list;
  if (!StartRead(in, MessageKind::RegionList)) return std::nullopt;
  // The smallest entry: an empty code (17 bits) and a port.
  int32_t count = in.ReadCount(17 + 32, 64);
  for (int32_t i = 0; i < count && in.ok(); ++i) {
    RegionEntry region;
    if (!ReadField(in, region.code, 64)) return std::nullopt;
    region.port = in.ReadInt32();
    // One bad entry, such as port 0 or 65536, refuses the whole list.
    if (region.code.empty() || region.port < 1 || region.port > 65535) return std::nullopt;
    list.regions.push_back(std::move(region));
  }
  if (!End(in)) return std::nullopt;
  return list;
}

Bytes EncodePing(uint64_t token) {
  Bytes bytes(kPingBytes);
  std::memcpy(bytes.data(), kPingMagic, 4);
  // Lowest byte first, whatever the machine's byte order: token 0x0102030405060708 puts 0x08 in
  // bytes[4] and 0x01 in bytes[11].
  for (int i = 0; i < 8; ++i) bytes[4 + i] = static_cast<uint8_t>(token >> (8 * i));
  return bytes;
}

std::optional<uint64_t> DecodePing(std::span<const uint8_t> bytes) {
  if (bytes.size() != kPingBytes || std::memcmp(bytes.data(), kPingMagic, 4) != 0) return std::nullopt;
  uint64_t token = 0;
  // Widened before the shift, because a uint8_t would be promoted to int, too narrow for shifts up
  // to 56.
  for (int i = 0; i < 8; ++i) token |= static_cast<uint64_t>(bytes[4 + i]) << (8 * i);
  return token;
}

}  // namespace relay
