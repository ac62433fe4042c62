/*
 * Checks the message encodings by round trips and by damaged input, and the value tables and
 * disconnect causes beside them. Bad packets are made by cutting, extending or swapping
 * well-formed ones; bad tables are written key by key, since a Table can not hold them.
 */
#include "platform/relay/messages.h"

#include <gtest/gtest.h>

#include "platform/relay/disconnect_cause.h"

namespace relay {
namespace {

TEST(RelayMessagesTest, RoundTrips) {
  Hello hello{kProtocolVersion, "turfstorm", "1.2", "player-1", "Nick", "t.1.x"};
  DecodedHello decoded = DecodeHello(Encode(hello));
  ASSERT_EQ(decoded.status, DecodeStatus::Ok);
  EXPECT_EQ(decoded.hello.userId, "player-1");
  EXPECT_EQ(decoded.hello.ticket, "t.1.x");
  // Without a ticket the field travels as null and comes back absent, not as an empty text.
  hello.ticket.reset();
  EXPECT_FALSE(DecodeHello(Encode(hello)).hello.ticket.has_value());

  auto welcome = DecodeWelcome(Encode(Welcome{"~f00", "eu"}));
  ASSERT_TRUE(welcome);
  EXPECT_EQ(welcome->userId, "~f00");
  EXPECT_EQ(welcome->regionCode, "eu");

  RegionList list{{{"eu", 4000}, {"us", 4001}}};
  auto regions = DecodeRegionList(Encode(list));
  ASSERT_TRUE(regions);
  EXPECT_EQ(regions->regions, list.regions);

  EXPECT_EQ(DecodePing(EncodePing(0x0102030405060708ull)), 0x0102030405060708ull);
  // A region list starts with its kind byte, 3, which can not match the magic's first letter.
  EXPECT_FALSE(DecodePing(Encode(list)));
}

TEST(RelayMessagesTest, HelloOfAnotherVersionIsToldApartFromAMalformedOne) {
  Hello hello;
  hello.version = kProtocolVersion + 1;
  EXPECT_EQ(DecodeHello(Encode(hello)).status, DecodeStatus::OtherVersion);
  // Another version is recognised whatever follows its version field.
  Bytes bytes = Encode(hello);
  // Five bytes are the kind byte and the 32-bit version, so nothing of the app id is left.
  bytes.resize(5);
  EXPECT_EQ(DecodeHello(bytes).status, DecodeStatus::OtherVersion);

  Bytes good = Encode(Hello{});
  Bytes truncated(good.begin(), good.end() - 1);
  Bytes trailing = good;
  trailing.push_back(0xff);
  Bytes welcome = Encode(Welcome{"a", "eu"});
  // The single byte 1 is the hello's kind without a version, which counts as malformed, not as
  // another version.
  for (const Bytes& bad : {Bytes{}, Bytes{1}, truncated, trailing, welcome})
    EXPECT_EQ(DecodeHello(bad).status, DecodeStatus::Malformed);
  EXPECT_FALSE(DecodeRegionList(Encode(RegionList{{{"eu", 0}}})));
  EXPECT_FALSE(DecodeRegionList(Encode(RegionList{{{"", 4000}}})));
}

TEST(RelayMessagesTest, TablesKeepEveryValueKindAndRefuseBadKeys) {
  Table table{{"B", true}, {"I", int32_t{-7}}, {"N", std::monostate{}}, {"T", std::string("text")}};
  sim::BitWriter out(1024);
  WriteTable(out, table);
  sim::BitReader in(out.bytes());
  bool ok = true;
  EXPECT_EQ(ReadTable(in, ok), table);
  EXPECT_TRUE(ok && in.ok());

  // The writer only writes what a map holds; forge the repeats and long keys.
  auto forged = [](std::vector<std::string> keys) {
    sim::BitWriter out(1024);
    out.WriteCount(static_cast<int32_t>(keys.size()));
    for (const auto& key : keys) {
      out.WriteText(key);
      WriteValue(out, Value{});
    }
    sim::BitReader in(out.bytes());
    bool ok = true;
    ReadTable(in, ok);
    return ok && in.ok();
  };
  // Keys have to rise strictly: "a", "b" passes, while the swapped pair and the repeated "a" both
  // fail.
  EXPECT_TRUE(forged({"a", "b"}));
  EXPECT_FALSE(forged({"b", "a"}));
  EXPECT_FALSE(forged({"a", "a"}));
  EXPECT_FALSE(forged({""}));
  EXPECT_FALSE(forged({std::string(kMaxKeyBytes + 1, 'k')}));
}

TEST(RelayMessagesTest, CausesKeepTheirCodesAndGroups) {
  int recoverable = 0;
  // Walks every code from 0 to the last, so a gap in the numbering fails the test.
  for (uint32_t code = 0; code <= kLastDisconnectCause; ++code) {
    auto cause = DisconnectCauseFromCode(code);
    ASSERT_TRUE(cause);
    EXPECT_EQ(DisconnectCauseFromName(DisconnectCauseName(*cause)), cause);
    recoverable += IsRecoverable(*cause);
  }
  // Pins the size of the recoverable group; moving a cause in or out of it has to change this
  // number.
  EXPECT_EQ(recoverable, 6);
  EXPECT_FALSE(IsRecoverable(DisconnectCause::UserIdInUse));
  EXPECT_TRUE(IsRecoverable(DisconnectCause::ServerUnknownReason));
  EXPECT_FALSE(DisconnectCauseFromCode(kLastDisconnectCause + 1));
}

}  // namespace
}  // namespace relay
