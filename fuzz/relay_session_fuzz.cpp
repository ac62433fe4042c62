// Fuzzes the session message decoders (what clients send the session host
// and what it sends them) with any bytes.
//
// Properties:
//  - no input crashes a decoder;
//  - a message that decodes encodes to bytes that decode again and encode to
//    the same bytes;
//  - what decodes stays within the message bounds (slots, counts, sizes).
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/relay/session_messages.h"

namespace {

// Takes the decoder as a parameter, so requests and notices share one check. Encodings are
// compared instead of messages, so the message types need no equality operator. The fuzzer's own
// input is not part of the comparison: a decoder may accept bytes that Encode would write
// differently.
template <class Message, class Decode>
void CheckRoundTrip(const Message& message, Decode decode) {
  const std::vector<uint8_t> once = relay::Encode(message);
  auto again = decode(once);
  fuzz::Check(again.has_value(), "an encoded message decodes");
  fuzz::Check(relay::Encode(*again) == once, "a message encodes the same after a round trip");
}

// get_if gives null for the kinds a variant does not hold, so a request that is neither a start
// nor an input passes through here and is covered by the round trip alone.
void CheckBounds(const relay::SessionRequest& request) {
  if (const auto* start = std::get_if<relay::SessionStart>(&request)) {
    fuzz::Check(start->playerCount >= 1 && start->playerCount <= relay::kMaxSessionSlots, "a start's player count");
    fuzz::Check(start->settings.size() <= relay::kMaxSessionSettingsBytes, "a start's settings");
    fuzz::Check(start->session.masterOnlyCommands.size() <= relay::kMaxMasterOnlyCommands, "master-only ids");
  }
  if (const auto* input = std::get_if<relay::SessionInput>(&request)) {
    // Ticks in an input packet count from 1, so a first tick of 0 must have been refused by the
    // decoder. A packet with no inputs passes.
    fuzz::Check(input->inputs.size() <= relay::kMaxInputsPerPacket && input->firstTick >= 1, "an input packet");
    for (const auto& i : input->inputs) fuzz::Check(i.size() <= relay::kMaxSessionInputBytes, "an input");
  }
}

void CheckBounds(const relay::SessionNotice& notice) {
  if (const auto* tick = std::get_if<relay::SessionTick>(&notice)) {
    fuzz::Check(tick->inputs.size() <= relay::kMaxSessionSlots, "a tick's inputs");
    // The slot is compared at both ends because it can be negative. The upper bound is exclusive,
    // as kMaxSessionSlots is a count and the last valid slot is one less.
    for (const auto& part : tick->commands) fuzz::Check(part.slot >= 0 && part.slot < relay::kMaxSessionSlots, "a slot");
    for (const auto& part : tick->records) fuzz::Check(part.slot >= 0 && part.slot < relay::kMaxSessionSlots, "a slot");
  }
  // Here -1 is allowed as well, the one value outside the slot range that a joined notice may
  // carry.
  if (const auto* joined = std::get_if<relay::SessionJoined>(&notice))
    fuzz::Check(joined->slot >= -1 && joined->slot < relay::kMaxSessionSlots, "a joined slot");
}

}  // namespace

// Both decoders see the same bytes, and an input that both accept is checked as a request and as a
// notice. Input that neither accepts is a normal outcome, not a failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  if (auto request = relay::DecodeSessionRequest(bytes)) {
    CheckBounds(*request);
    CheckRoundTrip(*request, relay::DecodeSessionRequest);
  }
  if (auto notice = relay::DecodeSessionNotice(bytes)) {
    CheckBounds(*notice);
    CheckRoundTrip(*notice, relay::DecodeSessionNotice);
  }
  return 0;
}

// Each message is wrapped in SessionRequest or SessionNotice before it is encoded, since those are
// the types the decoders return.
std::vector<fuzz::Seed> fuzz::MakeSeeds() {
  relay::SessionStart start;
  start.settings = {1, 2, 3};
  start.inputBytes = 4;
  relay::SessionTick tick;
  tick.tick = 9;
  tick.connected = 3;
  // The second input is empty, so the seed covers a tick whose inputs differ in length.
  tick.inputs = {{1, 2, 3, 4}, {}};
  tick.commands = {{1, {4, 0, 0, 0}}};
  tick.records = {{0, {7, 7}}};
  relay::SessionJoined joined;
  joined.slot = 2;
  joined.settings = {5};
  std::vector<uint8_t> cut = relay::Encode(relay::SessionNotice{tick});
  // Keeps the first half of a valid encoding, rounded down (41 bytes would leave 20), so the
  // decoder meets a good beginning and then runs out of bytes.
  cut.resize(cut.size() / 2);
  return {
      {"seed-start", relay::Encode(relay::SessionRequest{start})},
      {"seed-input", relay::Encode(relay::SessionRequest{relay::SessionInput{5, {{1, 2, 3, 4}, {5, 6, 7, 8}}}})},
      {"seed-command", relay::Encode(relay::SessionRequest{relay::SessionCommand{6, {4, 0, 0, 0}}})},
      {"seed-record", relay::Encode(relay::SessionRequest{relay::SessionRecord{6, {1}}})},
      {"seed-checksum", relay::Encode(relay::SessionRequest{relay::SessionChecksum{60, 12345}})},
      {"seed-frame", relay::Encode(relay::SessionRequest{relay::SessionFrame{60, {1, 2, 3}}})},
      {"seed-leave", relay::Encode(relay::SessionRequest{relay::SessionLeave{}})},
      {"seed-joined", relay::Encode(relay::SessionNotice{joined})},
      {"seed-slots", relay::Encode(relay::SessionNotice{relay::SessionSlots{{"a", "", "b"}}})},
      {"seed-tick", relay::Encode(relay::SessionNotice{tick})},
      {"seed-frame-request", relay::Encode(relay::SessionNotice{relay::SessionFrameRequest{60}})},
      {"seed-snapshot", relay::Encode(relay::SessionNotice{relay::SessionSnapshot{60, 1, {9}}})},
      {"seed-checksum-error", relay::Encode(relay::SessionNotice{relay::SessionChecksumError{60, 1, 2, {}}})},
      {"seed-ended", relay::Encode(relay::SessionNotice{relay::SessionEnded{"Session full"}})},
      {"hostile-cut-tick", cut},
      {"hostile-kind-only", {112}},
  };
}
