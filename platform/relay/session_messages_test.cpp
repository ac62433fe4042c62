/*
 * Sends one sample of every session message through Encode and back, then feeds the decoders
 * values just outside the bounds, and last checks how the host clamps settings. Requests() and
 * Notices() supply the samples, listed in the order of their variants. Most message types have no
 * equality operator, so a decoded message is judged by encoding it again and comparing bytes. No
 * network or relay is involved.
 */
#include "platform/relay/session_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace relay {
namespace {

// Most fields differ from their defaults on purpose: a decoder that lost one would leave the
// default there, and the second encoding would not match the first. So the command list has three
// ids where the default has two.
std::vector<SessionRequest> Requests() {
  SessionStart start;
  start.settings = {9, 8, 7};
  start.session.masterOnlyCommands = {10, 11, 12};
  start.contentDigest = 0x0123456789ABCDEFull;
  start.spectate = true;
  start.playerCount = 8;
  start.localPlayers = 0;
  start.inputBytes = 5;
  return {start,
          SessionInput{40, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}},
          SessionCommand{41, {4, 0, 0, 0}},
          SessionRecord{41, {1, 2}},
          SessionChecksum{60, 0xFEDCBA9876543210ull},
          SessionFrame{60, std::vector<uint8_t>(70'000, 3)},
          SessionLeave{}};
}

// The tick has a gap in the middle: slots 0 and 2 are connected (0b101), and slot 1 keeps an empty
// input so that slot 2's stays at index 2. Its margin is negative to carry the sign through the
// codec.
std::vector<SessionNotice> Notices() {
  SessionJoined joined;
  joined.slot = 3;
  joined.settings = {1};
  joined.ticksPerSecond = 240;
  joined.playerCount = 6;
  joined.snapshot = true;
  SessionTick tick;
  tick.tick = 77;
  tick.connected = 0b101;
  tick.inputs = {{1, 1}, {}, {2, 2}};
  tick.commands = {{0, {4, 0, 0, 0}}, {2, {3, 0, 0, 0, 9}}};
  tick.records = {{2, {5}}};
  tick.marginUs = -12'345;
  return {joined,
          SessionSlots{{"alice", "", "bob"}},
          tick,
          SessionFrameRequest{60},
          SessionSnapshot{60, 99, {1, 2, 3}},
          SessionChecksumError{60, 1, 2, {7}},
          SessionEnded{"Error: snapshot timed out"}};
}

TEST(SessionMessages, RoundTripAndRefuseEveryCut) {
  for (const SessionRequest& m : Requests()) {
    SCOPED_TRACE("request " + std::to_string(m.index()));
    const std::vector<uint8_t> bytes = Encode(m);
    EXPECT_TRUE(IsSessionRequest(bytes));
    // Requests and notices have separate kind ranges, from 96 and from 112, so neither side may
    // take the other's message for its own.
    EXPECT_FALSE(IsSessionNotice(bytes));
    auto decoded = DecodeSessionRequest(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->index(), m.index());
    EXPECT_EQ(Encode(*decoded), bytes);
    // The step keeps the large frame affordable: above 70,000 bytes it is about 1,401, some 50
    // cuts, while a message under 50 bytes is cut at each length, starting with the empty one.
    for (size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 50)
      EXPECT_FALSE(DecodeSessionRequest(std::span(bytes).first(cut)).has_value()) << "cut at " << cut;
    // A trailing byte must be refused too, since a packet holds exactly one message.
    std::vector<uint8_t> longer = bytes;
    longer.push_back(1);
    EXPECT_FALSE(DecodeSessionRequest(longer).has_value());
    EXPECT_FALSE(DecodeSessionNotice(bytes).has_value());
  }
  for (const SessionNotice& m : Notices()) {
    SCOPED_TRACE("notice " + std::to_string(m.index()));
    const std::vector<uint8_t> bytes = Encode(m);
    EXPECT_TRUE(IsSessionNotice(bytes));
    auto decoded = DecodeSessionNotice(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(Encode(*decoded), bytes);
    if (const auto* tick = std::get_if<SessionTick>(&m)) {
      std::vector<uint8_t> direct;
      EncodeTick(*tick, direct);
      EXPECT_EQ(direct, bytes) << "the host's own tick encoder writes the same bytes";
      // The margin is replaced within the finished bytes, which lets the host encode a tick once
      // and adjust it for each receiver.
      SetTickMargin(direct, 777);
      EXPECT_EQ(std::get<SessionTick>(*DecodeSessionNotice(direct)).marginUs, 777);
    }
    for (size_t cut = 0; cut < bytes.size(); ++cut)
      EXPECT_FALSE(DecodeSessionNotice(std::span(bytes).first(cut)).has_value()) << "cut at " << cut;
  }
}

TEST(SessionMessages, RefuseValuesOutOfBounds) {
  // Encodes a default start with a single change, so each case below names the one value that
  // differs.
  auto start = [](auto change) {
    SessionStart s;
    change(s);
    return Encode(SessionRequest{s});
  };
  // Slots run from 0 to 7, so 8 is the first past the end.
  SessionTick badSlot;
  badSlot.tick = 1;
  badSlot.commands = {{8, {1, 0, 0, 0}}};
  // Both go one past a limit: 65 inputs where 64 may be repeated, then one input of 33 bytes where
  // 32 fit.
  SessionInput tooMany{1, std::vector<std::vector<uint8_t>>(kMaxInputsPerPacket + 1, {1})};
  SessionInput tooWide{1, {std::vector<uint8_t>(kMaxSessionInputBytes + 1, 0)}};
  SessionJoined badJoin;
  // -1 is a valid answer meaning no slot, which makes -2 the first value to refuse.
  badJoin.slot = -2;
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"nine players", start([](SessionStart& s) { s.playerCount = 9; })},
      {"no players", start([](SessionStart& s) { s.playerCount = 0; })},
      {"two local players", start([](SessionStart& s) { s.localPlayers = 2; })},
      {"settings too long", start([](SessionStart& s) { s.settings.resize(kMaxSessionSettingsBytes + 1); })},
      {"too many master-only ids",
       start([](SessionStart& s) { s.session.masterOnlyCommands.assign(kMaxMasterOnlyCommands + 1, 10); })},
      {"too many inputs", Encode(SessionRequest{tooMany})},
      {"an input too wide", Encode(SessionRequest{tooWide})},
      {"input for tick 0", Encode(SessionRequest{SessionInput{0, {{1}}}})},
      {"a command too long", Encode(SessionRequest{SessionCommand{1, std::vector<uint8_t>(kMaxSessionCommandBytes + 1)}})},
      {"a slot past the last", Encode(SessionNotice{badSlot})},
      {"slot -2", Encode(SessionNotice{badJoin})},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // Each case goes to both decoders: one must refuse it for its value, the other for its kind.
    EXPECT_FALSE(DecodeSessionRequest(bytes).has_value());
    EXPECT_FALSE(DecodeSessionNotice(bytes).has_value());
  }
}

TEST(SessionMessages, SettingsAreBoundedByTheHost) {
  // Each number lies beyond one end of its range and must come back as that end, not as the
  // default: a target margin of 99 becomes 16, not 2.
  SessionSettings wild;
  wild.inputDelay = -3;
  wild.predictionWindow = 500;
  wild.targetMargin = 99;
  wild.checksumInterval = 0;
  wild.snapshotTimeoutMs = 1;
  wild.startTimeoutMs = INT32_MAX;
  const SessionSettings b = SessionSettingsBounded(wild);
  EXPECT_EQ(b.inputDelay, 0);
  EXPECT_EQ(b.predictionWindow, 32);
  EXPECT_EQ(b.targetMargin, 16);
  EXPECT_EQ(b.checksumInterval, 1);
  EXPECT_EQ(b.snapshotTimeoutMs, 1'000);
  EXPECT_EQ(b.startTimeoutMs, 120'000);
  // The defaults must already lie within the ranges, the command list included, as the comparison
  // covers every field.
  EXPECT_EQ(SessionSettingsBounded(SessionSettings{}), SessionSettings{});
}

}  // namespace
}  // namespace relay
