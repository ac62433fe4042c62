// The session messages: what a client running a match and its room's session
// host tell each other. They travel on channels of their own, never as room
// events: kSessionChannel (reliable, in order) for everything but inputs, and
// kSessionInputChannel (unreliable) for inputs, each packet repeating every
// input of the sender the host has not confirmed yet.
//
// The host knows no game: settings, inputs, commands, records and frames are
// bytes to it; of a command it reads only the leading 32-bit id.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace relay {

inline constexpr uint8_t kSessionChannel = 2;
inline constexpr uint8_t kSessionInputChannel = 3;
inline constexpr uint8_t kChannelCount = 4;

// Bounds of what a session message may carry.
inline constexpr std::size_t kMaxSessionSettingsBytes = 8192;
inline constexpr std::size_t kMaxSessionInputBytes = 32;
inline constexpr std::size_t kMaxSessionCommandBytes = 256;
inline constexpr std::size_t kMaxSessionRecordBytes = 4096;
inline constexpr std::size_t kMaxSessionFrameBytes = 8 << 20;
inline constexpr int32_t kMaxSessionSlots = 8;
inline constexpr int32_t kMaxMasterOnlyCommands = 16;
// The most inputs one input packet may repeat.
inline constexpr int32_t kMaxInputsPerPacket = 64;

// The session's own settings, as the first start brings them. The host
// bounds each value (SessionSettingsBounded).
struct SessionSettings {
  int32_t inputDelay = 0;         // ticks
  int32_t predictionWindow = 32;  // ticks
  int32_t targetMargin = 2;       // ticks an input should arrive ahead of its confirmation
  int32_t checksumInterval = 60;  // verified ticks between checksum reports
  int32_t snapshotTimeoutMs = 10'000;
  int32_t startTimeoutMs = 15'000;
  std::vector<int32_t> masterOnlyCommands = {10, 11};
  bool operator==(const SessionSettings&) const = default;

  // The client's authored copy, "Systems/SessionSettings" (LoadSessionSettings).
  static constexpr bool kStrictContent = true;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("inputDelay", self.inputDelay);
    v("predictionWindow", self.predictionWindow);
    v("targetMargin", self.targetMargin);
    v("checksumInterval", self.checksumInterval);
    v("snapshotTimeoutMs", self.snapshotTimeoutMs);
    v("startTimeoutMs", self.startTimeoutMs);
    v("masterOnlyCommands", self.masterOnlyCommands);
  }
};
// The settings with every value brought into its range.
SessionSettings SessionSettingsBounded(SessionSettings settings);

// ---- Client to host

// Starts (or restarts) this client's part in the room's session.
struct SessionStart {
  std::vector<uint8_t> settings;  // the game's match settings, opaque here
  SessionSettings session;
  uint64_t contentDigest = 0;
  bool spectate = false;
  int32_t playerCount = 6;    // the room's max players, 1 to 8
  int32_t localPlayers = 1;   // 1, or 0 for a spectator
  int32_t inputBytes = 0;     // bytes of one input record
  int32_t recordBytes = 256;  // room for a player record in the frame
};
// Inputs for ticks firstTick, firstTick + 1, ...
struct SessionInput {
  int32_t firstTick = 0;
  std::vector<std::vector<uint8_t>> inputs;
};
struct SessionCommand {
  int32_t tick = 0;  // the tick the sender simulated it for
  std::vector<uint8_t> bytes;
};
struct SessionRecord {
  int32_t tick = 0;
  std::vector<uint8_t> bytes;
};
// The checksum of the sender's verified frame of a checksum tick.
struct SessionChecksum {
  int32_t tick = 0;
  uint64_t checksum = 0;
};
// The sender's verified frame of a tick, asked for by SessionFrameRequest.
struct SessionFrame {
  int32_t tick = 0;
  std::vector<uint8_t> bytes;  // empty: the sender no longer has it
};
struct SessionLeave {};
using SessionRequest =
    std::variant<SessionStart, SessionInput, SessionCommand, SessionRecord, SessionChecksum, SessionFrame, SessionLeave>;

// ---- Host to client

// The answer to a start: the session's settings (the first start's), the
// client's slot (-1: none), and where its stream begins: after tick 0 (it
// replays from frame 0) or after a snapshot's tick (a SessionSnapshot comes
// first).
struct SessionJoined {
  int32_t slot = -1;
  std::vector<uint8_t> settings;
  SessionSettings session;
  int32_t ticksPerSecond = 60;
  int32_t playerCount = 6;
  int32_t streamAfter = 0;
  bool snapshot = false;
};
// The checked user id of each slot; empty for a free one.
struct SessionSlots {
  std::vector<std::string> users;
};
struct SessionCommandPart {
  int32_t slot = 0;
  std::vector<uint8_t> bytes;
  bool operator==(const SessionCommandPart&) const = default;
};
// One confirmed tick: every slot's input (empty for a slot without one: zero),
// the commands and records stamped with their senders' slots, the connected
// bits, and how early the receiver's own input for it arrived. The margin
// comes first on the wire, in bytes 1 to 4, so that one encoding of a tick
// serves every receiver (SetTickMargin).
struct SessionTick {
  int32_t tick = 0;
  uint8_t connected = 0;
  std::vector<std::vector<uint8_t>> inputs;  // by slot
  std::vector<SessionCommandPart> commands;
  std::vector<SessionCommandPart> records;
  int32_t marginUs = 0;  // negative: late
};
// Asks for the receiver's verified frame of a tick.
struct SessionFrameRequest {
  int32_t tick = 0;
};
// A verified frame of a tick and the checksum the majority agreed on.
struct SessionSnapshot {
  int32_t tick = 0;
  uint64_t checksum = 0;
  std::vector<uint8_t> bytes;
};
// The receiver's checksum of a tick differs from the majority's; an agreeing
// client's frame of it follows when one could be fetched.
struct SessionChecksumError {
  int32_t tick = 0;
  uint64_t ownChecksum = 0;
  uint64_t agreedChecksum = 0;
  std::vector<uint8_t> agreedFrame;  // empty when none came
};
// The host drops this client from the session. A reason containing "Error"
// is a fault the game closes the room for; others end this client's game.
struct SessionEnded {
  std::string reason;
};
using SessionNotice = std::variant<SessionJoined, SessionSlots, SessionTick, SessionFrameRequest, SessionSnapshot,
                                   SessionChecksumError, SessionEnded>;

inline constexpr uint8_t kFirstSessionRequestKind = 96;
inline constexpr uint8_t kFirstSessionNoticeKind = 112;
std::vector<uint8_t> Encode(const SessionRequest& request);
std::vector<uint8_t> Encode(const SessionNotice& notice);
// The same for a tick, without copying it into a notice first.
void EncodeTick(const SessionTick& tick, std::vector<uint8_t>& out);
// Rewrites the margin of an encoded tick.
void SetTickMargin(std::vector<uint8_t>& encodedTick, int32_t marginUs);
bool IsSessionRequest(std::span<const uint8_t> bytes);
bool IsSessionNotice(std::span<const uint8_t> bytes);
// Nullopt for anything but one whole, well-formed message within the bounds.
std::optional<SessionRequest> DecodeSessionRequest(std::span<const uint8_t> bytes);
std::optional<SessionNotice> DecodeSessionNotice(std::span<const uint8_t> bytes);

}  // namespace relay
