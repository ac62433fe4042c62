/*
 * Turns session requests and notices into bytes and back: a kind byte, then the message's fields.
 * The kind is the first kind of its family plus the variant's index, so the order of the variant's
 * alternatives is part of the wire format and the case numbers in ReadRequest and ReadNotice must
 * follow it. Out writes the fields and In reads them in the same order; In notes failures as it
 * goes, and DecodeWith turns them into an empty result at the end. EncodeTick and SetTickMargin
 * lay out a tick by hand and must stay in step with Out.
 */
#include "platform/relay/session_messages.h"

#include <algorithm>
#include <cstring>

#include "platform/relay/relay_ticket.h"  // kMaxUserIdBytes
#include "platform/sim/bit_stream.h"

namespace relay {

// Clamps rather than refuses: a targetMargin of 20 becomes 16 and a checksumInterval of 0 becomes
// 1. In::Settings reads the numbers as sent, so decoded settings stay unbounded until they pass
// through here.
SessionSettings SessionSettingsBounded(SessionSettings s) {
  s.inputDelay = std::clamp(s.inputDelay, 0, 32);
  s.predictionWindow = std::clamp(s.predictionWindow, 1, 32);
  s.targetMargin = std::clamp(s.targetMargin, 0, 16);
  s.checksumInterval = std::clamp(s.checksumInterval, 1, 36'000);
  s.snapshotTimeoutMs = std::clamp(s.snapshotTimeoutMs, 1'000, 120'000);
  s.startTimeoutMs = std::clamp(s.startTimeoutMs, 1'000, 120'000);
  if (s.masterOnlyCommands.size() > static_cast<size_t>(kMaxMasterOnlyCommands))
    s.masterOnlyCommands.resize(static_cast<size_t>(kMaxMasterOnlyCommands));
  return s;
}

namespace {

// The writer's room: the largest message is a frame.
constexpr size_t kMaxSessionMessageBytes = kMaxSessionFrameBytes + 64;

struct Out {
  // The spare 64 bytes hold the fields around a frame: SessionChecksumError, which has the most of
  // them, adds 1 + 4 + 8 + 8 + 4 = 25.
  sim::BitWriter bits{kMaxSessionMessageBytes};

  void Blob(const std::vector<uint8_t>& bytes) {
    bits.WriteCount(static_cast<int32_t>(bytes.size()));
    for (uint8_t b : bytes) bits.WriteU8(b);
  }
  // Low half first, in two 32-bit writes: 0x0000000100000002 goes out as 2, then 1. In::U64 reads
  // them in that order.
  void U64(uint64_t v) {
    bits.WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(v)));
    bits.WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(v >> 32)));
  }
  void Settings(const SessionSettings& s) {
    bits.WriteInt32(s.inputDelay);
    bits.WriteInt32(s.predictionWindow);
    bits.WriteInt32(s.targetMargin);
    bits.WriteInt32(s.checksumInterval);
    bits.WriteInt32(s.snapshotTimeoutMs);
    bits.WriteInt32(s.startTimeoutMs);
    bits.WriteCount(static_cast<int32_t>(s.masterOnlyCommands.size()));
    for (int32_t id : s.masterOnlyCommands) bits.WriteInt32(id);
  }
  void Parts(const std::vector<SessionCommandPart>& parts) {
    bits.WriteCount(static_cast<int32_t>(parts.size()));
    for (const SessionCommandPart& p : parts) {
      bits.WriteU8(static_cast<uint8_t>(p.slot));
      Blob(p.bytes);
    }
  }

  void operator()(const SessionStart& m) {
    Blob(m.settings);
    Settings(m.session);
    U64(m.contentDigest);
    bits.WriteBool(m.spectate);
    bits.WriteInt32(m.playerCount);
    bits.WriteInt32(m.localPlayers);
    bits.WriteInt32(m.inputBytes);
    bits.WriteInt32(m.recordBytes);
  }
  void operator()(const SessionInput& m) {
    bits.WriteInt32(m.firstTick);
    bits.WriteCount(static_cast<int32_t>(m.inputs.size()));
    for (const auto& input : m.inputs) Blob(input);
  }
  void operator()(const SessionCommand& m) {
    bits.WriteInt32(m.tick);
    Blob(m.bytes);
  }
  void operator()(const SessionRecord& m) {
    bits.WriteInt32(m.tick);
    Blob(m.bytes);
  }
  void operator()(const SessionChecksum& m) {
    bits.WriteInt32(m.tick);
    U64(m.checksum);
  }
  void operator()(const SessionFrame& m) {
    bits.WriteInt32(m.tick);
    Blob(m.bytes);
  }
  void operator()(const SessionLeave&) {}

  void operator()(const SessionJoined& m) {
    bits.WriteInt32(m.slot);
    Blob(m.settings);
    Settings(m.session);
    bits.WriteInt32(m.ticksPerSecond);
    bits.WriteInt32(m.playerCount);
    bits.WriteInt32(m.streamAfter);
    bits.WriteBool(m.snapshot);
  }
  void operator()(const SessionSlots& m) {
    bits.WriteCount(static_cast<int32_t>(m.users.size()));
    for (const std::string& u : m.users) bits.WriteText(u);
  }
  void operator()(const SessionTick& m) {
    // The margin has to stay the first field, in bytes 1 to 4 after the kind byte, because
    // SetTickMargin overwrites it there. A change to this operator's fields must be made in
    // EncodeTick and ReadNotice too.
    bits.WriteInt32(m.marginUs);
    bits.WriteInt32(m.tick);
    bits.WriteU8(m.connected);
    bits.WriteCount(static_cast<int32_t>(m.inputs.size()));
    for (const auto& input : m.inputs) Blob(input);
    Parts(m.commands);
    Parts(m.records);
  }
  void operator()(const SessionFrameRequest& m) { bits.WriteInt32(m.tick); }
  void operator()(const SessionSnapshot& m) {
    bits.WriteInt32(m.tick);
    U64(m.checksum);
    Blob(m.bytes);
  }
  void operator()(const SessionChecksumError& m) {
    bits.WriteInt32(m.tick);
    U64(m.ownChecksum);
    U64(m.agreedChecksum);
    Blob(m.agreedFrame);
  }
  void operator()(const SessionEnded& m) { bits.WriteText(m.reason); }
};

// Two flags record failure: bits.ok() for the stream itself and ok for a value outside its range.
// Reading can go on after a range failure, so a method's result means nothing until DecodeWith has
// checked both.
struct In {
  sim::BitReader bits;
  bool ok = true;

  std::vector<uint8_t> Blob(size_t maxBytes) {
    const int32_t n = bits.ReadCount(8, static_cast<int32_t>(maxBytes));
    std::vector<uint8_t> out;
    // The count is checked before the buffer is sized, so a failed count allocates nothing.
    if (!bits.ok()) return out;
    out.resize(static_cast<size_t>(n));
    for (uint8_t& b : out) b = bits.ReadU8();
    return out;
  }
  uint64_t U64() {
    // Two statements fix the order of the reads, which a single expression would leave open. The
    // casts to uint32_t keep a negative low half from filling the high half with ones.
    const auto lo = static_cast<uint32_t>(bits.ReadInt32());
    const auto hi = static_cast<uint32_t>(bits.ReadInt32());
    return uint64_t{lo} | uint64_t{hi} << 32;
  }
  // Returns the value even when it is out of range; the cleared ok flag then makes DecodeWith drop
  // the whole message, so callers need no check of their own.
  int32_t Within(int32_t lo, int32_t hi) {
    const int32_t v = bits.ReadInt32();
    if (v < lo || v > hi) ok = false;
    return v;
  }
  SessionSettings Settings() {
    SessionSettings s;
    s.inputDelay = bits.ReadInt32();
    s.predictionWindow = bits.ReadInt32();
    s.targetMargin = bits.ReadInt32();
    s.checksumInterval = bits.ReadInt32();
    s.snapshotTimeoutMs = bits.ReadInt32();
    s.startTimeoutMs = bits.ReadInt32();
    const int32_t n = bits.ReadCount(32, kMaxMasterOnlyCommands);
    // Clears any default ids, so that they cannot mix with those from the wire.
    s.masterOnlyCommands.clear();
    for (int32_t i = 0; i < n && bits.ok(); ++i) s.masterOnlyCommands.push_back(bits.ReadInt32());
    return s;
  }
  std::vector<SessionCommandPart> Parts(size_t maxBytes) {
    // The least a part can take: 8 bits of slot and a 32-bit count for empty bytes.
    const int32_t n = bits.ReadCount(8 + 32, kMaxSessionSlots * 4);
    std::vector<SessionCommandPart> parts;
    for (int32_t i = 0; i < n && ok && bits.ok(); ++i) {
      SessionCommandPart p;
      p.slot = bits.ReadU8();
      if (p.slot >= kMaxSessionSlots) ok = false;
      p.bytes = Blob(maxBytes);
      parts.push_back(std::move(p));
    }
    return parts;
  }
  std::vector<std::vector<uint8_t>> Inputs(int32_t maxCount) {
    const int32_t n = bits.ReadCount(32, maxCount);
    std::vector<std::vector<uint8_t>> inputs;
    for (int32_t i = 0; i < n && bits.ok(); ++i) inputs.push_back(Blob(kMaxSessionInputBytes));
    return inputs;
  }
};

std::optional<SessionRequest> ReadRequest(In& in, uint8_t index) {
  switch (index) {
    case 0: {
      SessionStart m;
      m.settings = in.Blob(kMaxSessionSettingsBytes);
      m.session = in.Settings();
      m.contentDigest = in.U64();
      m.spectate = in.bits.ReadBool();
      m.playerCount = in.Within(1, kMaxSessionSlots);
      m.localPlayers = in.Within(0, 1);
      m.inputBytes = in.Within(0, static_cast<int32_t>(kMaxSessionInputBytes));
      m.recordBytes = in.Within(0, static_cast<int32_t>(kMaxSessionRecordBytes));
      return m;
    }
    case 1: {
      SessionInput m;
      // The upper bound leaves room for a full packet: firstTick plus kMaxInputsPerPacket still
      // fits an int32_t.
      m.firstTick = in.Within(1, INT32_MAX - kMaxInputsPerPacket);
      m.inputs = in.Inputs(kMaxInputsPerPacket);
      return m;
    }
    case 2: {
      SessionCommand m;
      m.tick = in.Within(0, INT32_MAX);
      m.bytes = in.Blob(kMaxSessionCommandBytes);
      return m;
    }
    case 3: {
      SessionRecord m;
      m.tick = in.Within(0, INT32_MAX);
      m.bytes = in.Blob(kMaxSessionRecordBytes);
      return m;
    }
    case 4: {
      SessionChecksum m;
      m.tick = in.Within(1, INT32_MAX);
      m.checksum = in.U64();
      return m;
    }
    case 5: {
      SessionFrame m;
      m.tick = in.Within(0, INT32_MAX);
      m.bytes = in.Blob(kMaxSessionFrameBytes);
      return m;
    }
    case 6:
      return SessionLeave{};
    default:
      return std::nullopt;
  }
}

std::optional<SessionNotice> ReadNotice(In& in, uint8_t index) {
  switch (index) {
    case 0: {
      SessionJoined m;
      m.slot = in.Within(-1, kMaxSessionSlots - 1);
      m.settings = in.Blob(kMaxSessionSettingsBytes);
      m.session = in.Settings();
      m.ticksPerSecond = in.Within(1, 10'000);
      m.playerCount = in.Within(1, kMaxSessionSlots);
      m.streamAfter = in.Within(0, INT32_MAX);
      m.snapshot = in.bits.ReadBool();
      return m;
    }
    case 1: {
      SessionSlots m;
      const int32_t n = in.bits.ReadCount(17, kMaxSessionSlots);
      for (int32_t i = 0; i < n && in.bits.ok(); ++i) {
        auto text = in.bits.ReadText(kMaxUserIdBytes);
        if (!text) in.ok = false;
        m.users.push_back(text.value_or(""));
      }
      return m;
    }
    case 2: {
      SessionTick m;
      m.marginUs = in.bits.ReadInt32();
      m.tick = in.Within(1, INT32_MAX);
      m.connected = in.bits.ReadU8();
      m.inputs = in.Inputs(kMaxSessionSlots);
      m.commands = in.Parts(kMaxSessionCommandBytes);
      m.records = in.Parts(kMaxSessionRecordBytes);
      return m;
    }
    case 3:
      return SessionFrameRequest{in.Within(0, INT32_MAX)};
    case 4: {
      SessionSnapshot m;
      m.tick = in.Within(1, INT32_MAX);
      m.checksum = in.U64();
      m.bytes = in.Blob(kMaxSessionFrameBytes);
      return m;
    }
    case 5: {
      SessionChecksumError m;
      m.tick = in.Within(1, INT32_MAX);
      m.ownChecksum = in.U64();
      m.agreedChecksum = in.U64();
      m.agreedFrame = in.Blob(kMaxSessionFrameBytes);
      return m;
    }
    case 6: {
      SessionEnded m;
      auto text = in.bits.ReadText(256);
      if (!text) in.ok = false;
      m.reason = text.value_or("");
      return m;
    }
    default:
      return std::nullopt;
  }
}

template <class Message>
std::vector<uint8_t> EncodeWith(uint8_t kind, const Message& message) {
  Out out;
  out.bits.WriteU8(kind);
  std::visit(out, message);
  return {out.bits.bytes().begin(), out.bits.bytes().end()};
}

template <class Message, class Reader>
std::optional<Message> DecodeWith(std::span<const uint8_t> bytes, uint8_t first, Reader read) {
  // Checked before the subtraction below, which could otherwise wrap: the index passed to read is
  // 0 for the family's first kind and never goes beyond its last.
  if (bytes.empty() || bytes[0] < first || bytes[0] >= first + std::variant_size_v<Message>) return std::nullopt;
  In in{sim::BitReader(bytes)};
  in.bits.ReadU8();
  std::optional<Message> message = read(in, static_cast<uint8_t>(bytes[0] - first));
  // Comes before the look at bits.ok(), so that bytes left over after the last field fail the
  // message as well.
  in.bits.ExpectEnd();
  if (!message || !in.ok || !in.bits.ok()) return std::nullopt;
  return message;
}

}  // namespace

std::vector<uint8_t> Encode(const SessionRequest& request) {
  return EncodeWith(static_cast<uint8_t>(kFirstSessionRequestKind + request.index()), request);
}

std::vector<uint8_t> Encode(const SessionNotice& notice) {
  return EncodeWith(static_cast<uint8_t>(kFirstSessionNoticeKind + notice.index()), notice);
}

// Must give the same bytes as Out does for a SessionTick, since DecodeSessionNotice reads either.
// The vector's old content is replaced, and its storage can be reused. A tick with no inputs,
// commands or records takes 22 bytes: kind 1, margin 4, tick 4, connected 1 and three counts of 4.
void EncodeTick(const SessionTick& tick, std::vector<uint8_t>& out) {
  // Every field of a tick is whole bytes, so the bit stream's form (low byte
  // first) is written directly, sized first: the host encodes a tick per
  // room per tick.
  size_t size = 1 + 4 + 4 + 1 + 4 + 4 + 4;
  for (const auto& input : tick.inputs) size += 4 + input.size();
  for (const auto* list : {&tick.commands, &tick.records})
    for (const SessionCommandPart& p : *list) size += 1 + 4 + p.bytes.size();
  out.resize(size);
  uint8_t* at = out.data();
  // The lambdas share one write position and move it on as they go, so every field written below
  // must be counted in size above.
  auto u32 = [&at](uint32_t v) {
    for (int i = 0; i < 4; ++i) *at++ = static_cast<uint8_t>(v >> (8 * i));
  };
  auto blob = [&](const std::vector<uint8_t>& bytes) {
    u32(static_cast<uint32_t>(bytes.size()));
    // An empty vector may give a null data(), which memcpy must not be passed even for 0 bytes.
    if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
    at += bytes.size();
  };
  auto parts = [&](const std::vector<SessionCommandPart>& list) {
    u32(static_cast<uint32_t>(list.size()));
    for (const SessionCommandPart& p : list) {
      *at++ = static_cast<uint8_t>(p.slot);
      blob(p.bytes);
    }
  };
  *at++ = static_cast<uint8_t>(kFirstSessionNoticeKind + 2);
  u32(static_cast<uint32_t>(tick.marginUs));
  u32(static_cast<uint32_t>(tick.tick));
  *at++ = tick.connected;
  u32(static_cast<uint32_t>(tick.inputs.size()));
  for (const auto& input : tick.inputs) blob(input);
  parts(tick.commands);
  parts(tick.records);
}

// Overwrites bytes 1 to 4, low byte first, so that one encoded tick can be given a different
// margin without encoding it again. 33,334 becomes 36 82 00 00 in hex. Anything shorter than the
// kind and the margin is left alone; the kind itself is not looked at, so the caller must pass an
// encoded tick.
void SetTickMargin(std::vector<uint8_t>& encodedTick, int32_t marginUs) {
  if (encodedTick.size() < 5) return;
  const auto v = static_cast<uint32_t>(marginUs);
  for (int i = 0; i < 4; ++i) encodedTick[static_cast<size_t>(1 + i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Looks at the kind byte alone; the rest may still fail to decode. Empty input is neither a
// request nor a notice.
bool IsSessionRequest(std::span<const uint8_t> bytes) {
  return !bytes.empty() && bytes[0] >= kFirstSessionRequestKind &&
         bytes[0] < kFirstSessionRequestKind + std::variant_size_v<SessionRequest>;
}

bool IsSessionNotice(std::span<const uint8_t> bytes) {
  return !bytes.empty() && bytes[0] >= kFirstSessionNoticeKind &&
         bytes[0] < kFirstSessionNoticeKind + std::variant_size_v<SessionNotice>;
}

// Gives an empty optional for a kind outside the requests, a value out of range, a message cut
// short or one with bytes left over.
std::optional<SessionRequest> DecodeSessionRequest(std::span<const uint8_t> bytes) {
  return DecodeWith<SessionRequest>(bytes, kFirstSessionRequestKind, ReadRequest);
}

std::optional<SessionNotice> DecodeSessionNotice(std::span<const uint8_t> bytes) {
  return DecodeWith<SessionNotice>(bytes, kFirstSessionNoticeKind, ReadNotice);
}

}  // namespace relay
