// Fuzzes the relay's message decoders and its ticket check with any bytes.
//
// Properties:
//  - no input crashes a decoder;
//  - a message that decodes encodes to bytes that decode to the same message
//    and encode again to the same bytes (texts lose only invalid UTF-8);
//  - a ticket check of any text under the fuzz key, other than the one
//    ticket the key signs in the seeds, is never Valid.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/relay/messages.h"
#include "platform/relay/relay_ticket.h"

namespace {

const std::string kKey(32, '\x42');

template <class Message, class Decode>
void CheckRoundTrip(const Message& message, Decode decode) {
  relay::Bytes once = relay::Encode(message);
  auto again = decode(once);
  fuzz::Check(again.has_value(), "an encoded message decodes");
  fuzz::Check(relay::Encode(*again) == once, "a message encodes the same after a round trip");
}

std::optional<relay::Hello> HelloOf(std::span<const uint8_t> bytes) {
  relay::DecodedHello decoded = relay::DecodeHello(bytes);
  if (decoded.status != relay::DecodeStatus::Ok) return std::nullopt;
  return decoded.hello;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::MakeSeeds() {
  relay::Hello hello{relay::kProtocolVersion, "turfstorm", "1.0", "player-1", "Nick", "abc.1.def"};
  relay::Hello anonymous{relay::kProtocolVersion, "turfstorm", "1.0", "", "", std::nullopt};
  relay::Hello other = hello;
  other.version = 99;
  relay::Bytes truncated = relay::Encode(hello);
  truncated.resize(truncated.size() / 2);
  std::string ticket = relay::IssueRelayTicket(kKey, "player-1", 1'800'000'000'000).value();
  return {
      {"seed-hello", relay::Encode(hello)},
      {"seed-hello-anonymous", relay::Encode(anonymous)},
      {"seed-welcome", relay::Encode(relay::Welcome{"~0a1b", "eu"})},
      {"seed-regions", relay::Encode(relay::RegionList{{{"eu", 47811}, {"us", 47812}}})},
      {"seed-ping", relay::EncodePing(7)},
      {"seed-ticket", std::vector<uint8_t>(ticket.begin(), ticket.end())},
      {"hostile-other-version", relay::Encode(other)},
      {"hostile-truncated", truncated},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  if (auto hello = HelloOf(bytes)) CheckRoundTrip(*hello, HelloOf);
  if (auto welcome = relay::DecodeWelcome(bytes)) CheckRoundTrip(*welcome, relay::DecodeWelcome);
  if (auto regions = relay::DecodeRegionList(bytes)) CheckRoundTrip(*regions, relay::DecodeRegionList);
  if (auto token = relay::DecodePing(bytes)) fuzz::Check(relay::EncodePing(*token) == std::vector<uint8_t>(bytes.begin(), bytes.end()), "a ping echoes");

  std::string text(reinterpret_cast<const char*>(data), size);
  relay::TicketCheck check = relay::VerifyRelayTicket(kKey, text, 0);
  if (check.status == relay::TicketStatus::Valid)
    fuzz::Check(text == relay::IssueRelayTicket(kKey, check.userId, check.expiryMs).value(),
                "only a ticket the key signed is valid");
  return 0;
}
