/*
 * Checks values written and read back, exact bytes on the wire, text caps, capacity failures and
 * damaged streams. A BitReader has to ask for the same field kinds in the order the BitWriter
 * wrote them, because the stream carries no type marks. Error cases compare the exact BitError, so
 * they depend on which check fires first.
 */
#include "platform/sim/bit_stream.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace sim {
namespace {

// Copies the bytes out, because bytes() is a view into the writer and the stream lambda further
// down returns after its writer is gone.
std::vector<uint8_t> Bytes(const BitWriter& w) { return {w.bytes().begin(), w.bytes().end()}; }

TEST(BitStream, RoundTripsEveryFieldKindBackToBack) {
  BitWriter w(256);
  w.WriteBool(true);
  w.WriteInt32(-123456789);
  w.WriteU8(0xA5);
  w.WriteBool(false);
  w.WriteFP(FP::FromRaw(-0x123456789ABLL));
  w.WriteAssetId(0xFEDCBA9876543210ULL);
  w.WriteText("turf");
  w.WriteText(std::nullopt);
  w.WriteText("");
  w.WriteText("\xC3\xA9t\xC3\xA9");  // "été"
  const uint64_t ids[] = {1, 0xFFFFFFFFFFFFFFFFULL, 42};
  w.WriteAssetIdArray(ids);
  w.WriteCount(0);
  w.WriteInt32(std::numeric_limits<int32_t>::min());
  ASSERT_TRUE(w.ok());
  // An absent text costs 1 bit and an empty one 17, so the two stay distinct. The sum is 582 bits,
  // which leaves 2 padding bits in 73 bytes for ExpectEnd to accept.
  EXPECT_EQ(w.bitCount(), 1 + 32 + 8 + 1 + 64 + 64 + (1 + 16 + 32) + 1 + 17 + (17 + 40) + (32 + 192) + 32 + 32u);

  BitReader r(w.bytes());
  EXPECT_TRUE(r.ReadBool());
  EXPECT_EQ(r.ReadInt32(), -123456789);
  EXPECT_EQ(r.ReadU8(), 0xA5);
  EXPECT_FALSE(r.ReadBool());
  EXPECT_EQ(r.ReadFP().raw, -0x123456789ABLL);
  EXPECT_EQ(r.ReadAssetId(), 0xFEDCBA9876543210ULL);
  EXPECT_EQ(r.ReadText(), "turf");
  EXPECT_EQ(r.ReadText(), std::nullopt);
  EXPECT_EQ(r.ReadText(), "");
  EXPECT_EQ(r.ReadText(), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(r.ReadAssetIdArray(), (std::vector<uint64_t>{1, 0xFFFFFFFFFFFFFFFFULL, 42}));
  EXPECT_EQ(r.ReadCount(64), 0);
  EXPECT_EQ(r.ReadInt32(), std::numeric_limits<int32_t>::min());
  r.ExpectEnd();
  EXPECT_TRUE(r.ok()) << BitErrorName(r.error());
}

TEST(BitStream, WireLayoutIsLowBitFirstWithHalvesLowThenHigh) {
  BitWriter w(64);
  w.WriteBool(true);
  // The boolean pushes everything up by one bit: the first byte is 1 + (0x04 << 1) = 0x09. The
  // text begins at bit 97, so its length of 1 lands on bit 98 and gives the 0x04 in byte 12.
  w.WriteInt32(0x01020304);
  w.WriteFP(FP::FromRaw(0x1122334455667788LL));
  w.WriteText("A");
  // Bit 0 is the boolean; the integer follows from bit 1, low bit first.
  EXPECT_EQ(Bytes(w), (std::vector<uint8_t>{0x09, 0x06, 0x04, 0x02, 0x10, 0xEF, 0xCC, 0xAA, 0x88, 0x66, 0x44,
                                            0x22, 0x04, 0x00, 0x04, 0x01}));
  EXPECT_EQ(w.bitCount(), 1 + 32 + 64 + 1 + 16 + 8u);
}

TEST(BitStream, ReaderKeepsWholeValidCharactersWithinTheCap) {
  BitWriter w(64);
  w.WriteText("ab\xC3\xA9z");  // "abéz": é is two bytes
  w.WriteInt32(7);
  struct Case {
    size_t cap;
    const char* text;
  };
  w.WriteText("a\xFF\xC3");  // an invalid byte and a cut character
  w.WriteInt32(8);
  // A cap of 3 has room for only half of the two-byte é, so the result stays "ab"; a cap of 4
  // admits it.
  for (Case c : {Case{2, "ab"}, Case{3, "ab"}, Case{4, "ab\xC3\xA9"}, Case{0, ""}, Case{99, "ab\xC3\xA9z"}}) {
    BitReader r(w.bytes());
    EXPECT_EQ(r.ReadText(c.cap), c.text) << c.cap;
    EXPECT_EQ(r.ReadInt32(), 7) << "every declared byte is consumed";
    EXPECT_EQ(r.ReadText(c.cap), std::string("a").substr(0, c.cap)) << "only valid characters are kept";
    EXPECT_EQ(r.ReadInt32(), 8);
    EXPECT_TRUE(r.ok());
  }
}

TEST(BitStream, WriterReportsCapacityAndNeverCutsSilently) {
  BitWriter w(4);
  w.WriteInt32(1);
  EXPECT_TRUE(w.ok());
  w.WriteBool(true);
  EXPECT_EQ(w.error(), BitError::CapacityExceeded);
  w.WriteInt32(2);  // ignored after the first error
  EXPECT_EQ(w.bitCount(), 32u);

  // Checking field by field would let the 17 bits of flag and length in before the letters failed;
  // a bit count of 0 shows that nothing was written.
  BitWriter text(3);
  text.WriteText("abc");  // 17 + 24 bits do not fit 24
  EXPECT_EQ(text.error(), BitError::CapacityExceeded);
  EXPECT_EQ(text.bitCount(), 0u);

  BitWriter huge(1 << 20);
  huge.WriteText(std::string(70000, 'x'));
  EXPECT_EQ(huge.error(), BitError::TextTooLong);
}

// A stream from a peer that fails must fail cleanly: an error value, no crash,
// no read past the buffer (the check build runs this under the sanitizers).
TEST(BitStream, HostileStreamsFailAsAWhole) {
  auto stream = [](auto write) {
    BitWriter w(1 << 16);
    write(w);
    return Bytes(w);
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    BitError expected;
  };
  // Each reads as: int32, asset id array, text, then the end.
  const std::vector<uint8_t> good = stream([](BitWriter& w) {
    w.WriteInt32(5);
    const uint64_t ids[] = {7, 8};
    w.WriteAssetIdArray(ids);
    w.WriteText("hi");
  });
  // The intact stream is 225 bits in 29 bytes. Cut to 26 bytes, 15 bits remain after the absent
  // flag, one short of the length field, hence Overrun; with 27 bytes the length would be read and
  // fail as CountTooLarge.
  std::vector<uint8_t> truncated(good.begin(), good.end() - 3);
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0x00);
  std::vector<uint8_t> paddingBits = good;
  // Only the lowest bit of the last byte carries data, so 0x80 sets a padding bit.
  paddingBits.back() |= 0x80;
  const Case cases[] = {
      {"empty", {}, BitError::Overrun},
      {"truncated", truncated, BitError::Overrun},
      {"negative count", stream([](BitWriter& w) { w.WriteInt32(5); w.WriteCount(-1); }), BitError::NegativeCount},
      {"count beyond the stream",
       stream([](BitWriter& w) { w.WriteInt32(5); w.WriteCount(std::numeric_limits<int32_t>::max()); }),
       BitError::CountTooLarge},
      {"text length beyond the stream",
       stream([](BitWriter& w) {
         w.WriteInt32(5);
         w.WriteCount(0);
         w.WriteBool(false);
         w.WriteBits(0xFFFF, 16);
         w.WriteU8('x');
       }),
       BitError::CountTooLarge},
      {"trailing byte", trailing, BitError::TrailingData},
      {"set padding bit", paddingBits, BitError::TrailingData},
  };
  for (const Case& c : cases) {
    BitReader r(c.bytes);
    int32_t head = r.ReadInt32();
    std::vector<uint64_t> ids = r.ReadAssetIdArray();
    std::optional<std::string> text = r.ReadText();
    r.ExpectEnd();
    EXPECT_EQ(r.error(), c.expected) << c.name << ": " << BitErrorName(r.error());
    if (c.expected != BitError::TrailingData) {
      // Ids decoded before the failure stay with the caller, as in the truncated stream, where it
      // is the text that fails.
      EXPECT_TRUE(ids.empty() || head == 5) << c.name;
      EXPECT_FALSE(text.has_value()) << c.name;
    }
  }
  BitReader r(good);
  r.ReadInt32();
  r.ReadAssetIdArray();
  r.ReadText();
  r.ExpectEnd();
  EXPECT_TRUE(r.ok());
}

TEST(BitStream, CountsHonourTheRecordsOwnLimit) {
  // Nine elements of 1 bit fit in the 64 bits that follow, so the limit of 8 is what refuses the
  // count.
  BitWriter w(16);
  w.WriteCount(9);
  w.WriteBits(0, 64);
  BitReader r(w.bytes());
  EXPECT_EQ(r.ReadCount(1, 8), 0);
  EXPECT_EQ(r.error(), BitError::CountTooLarge);
  EXPECT_EQ(r.ReadBits(8), 0u) << "reads after an error give zero";
}

}  // namespace
}  // namespace sim
