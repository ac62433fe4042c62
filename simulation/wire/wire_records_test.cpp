/*
 * Tests the wire form of RuntimeConfig and RuntimePlayer: round trips, the exact bit layout,
 * capacity limits, and the refusal of damaged bytes. FullConfig and FullPlayer supply filled
 * records, the RoundTrip overloads pass them through ToByteArray and FromByteArray, and Patch32
 * plants false counts in otherwise good bytes. A failed decode must give an error together with a
 * default record, which several tests compare for.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "simulation/wire/runtime_config.h"
#include "simulation/wire/runtime_player.h"

namespace ts {
namespace {

using sim::AssetRef;
using sim::FP;

// The nonzero ids all differ, so two of them swapped on the wire would not compare equal. Ids with
// the top bit set, a negative Seed and a raw multiplier near INT64_MIN would expose a lost high
// word or sign.
RuntimeConfig FullConfig() {
  RuntimeConfig c;
  c.Seed = -2147383647;
  c.Map = {0x8000000000000001ULL};
  c.SimulationConfig = {0x0123456789ABCDEFULL};
  c.prototypeConfig = {3};
  c.gameMode = {0xFFFFFFFFFFFFFFFFULL};
  c.badgesConfig = {5};
  c.trainingMode = {};
  c.IsPrivateMatch = true;
  c.onFireScoreMultiplier = FP::FromRaw(INT64_MIN + 12345);
  c.aiData.BotNames = {11};
  c.aiData.BlackboardInitializer = {12};
  c.aiData.Config = {13};
  c.aiData.Circuit = {14};
  c.aiData.RankConfig = {15};
  c.aiData.BotPersonalities = {{21}, {0}, {0xFEDCBA9876543210ULL}};
  return c;
}

// The name mixes one-, two- and four-byte characters, and nakamaID is present but empty, which
// must not come back as absent.
RuntimePlayer FullPlayer() {
  RuntimePlayer p;
  p.username = "Zoë 🦊";
  p.nakamaID = "";
  p.characterIndex = -1;
  p.trailIndex = INT32_MIN;
  p.ballIndex = INT32_MAX;
  p.crowdIndex = 7;
  p.preferredTeam = -1;
  p.isSpectator = true;
  p.isSignedIn = false;
  p.rankRating = -300;
  return p;
}

// A failed step is recorded by EXPECT and its default value passed on, as ASSERT cannot be used in
// a function that returns a value.
RuntimeConfig RoundTrip(const RuntimeConfig& c) {
  auto bytes = RuntimeConfig::ToByteArray(c, RuntimeConfig::kCopyCapacity);
  EXPECT_TRUE(bytes.ok()) << bytes.error;
  auto back = RuntimeConfig::FromByteArray(bytes.value);
  EXPECT_TRUE(back.ok()) << back.error;
  return back.value;
}

RuntimePlayer RoundTrip(const RuntimePlayer& p) {
  auto bytes = RuntimePlayer::ToByteArray(p, 1024);
  EXPECT_TRUE(bytes.ok()) << bytes.error;
  auto back = RuntimePlayer::FromByteArray(bytes.value);
  EXPECT_TRUE(back.ok()) << back.error;
  return back.value;
}

// Overwrites 32 bits at a bit offset, low bit first, as the bit stream lays them out.
void Patch32(std::vector<uint8_t>& bytes, size_t bit, uint32_t value) {
  // The offset need not be a multiple of 8: bit 801 is bit 1 of byte 100, and 32 bits from there
  // end in bit 0 of byte 104. Zero bits are cleared too, since the old value is still in place.
  for (int i = 0; i < 32; ++i, ++bit) {
    const uint8_t mask = static_cast<uint8_t>(1u << (bit % 8));
    if ((value >> i) & 1) bytes[bit / 8] |= mask;
    else bytes[bit / 8] &= static_cast<uint8_t>(~mask);
  }
}

TEST(RuntimeConfigWire, RoundTripsFieldByField) {
  const RuntimeConfig full = FullConfig();
  RuntimeConfig noPersonalities = full;
  noPersonalities.aiData.BotPersonalities.clear();
  RuntimeConfig zero;

  for (const RuntimeConfig& c : {full, noPersonalities, zero}) {
    RuntimeConfig back = RoundTrip(c);
    // Comparing field by field makes a failure name its field; the whole comparison at the end
    // also covers any member added later.
    EXPECT_EQ(back.Seed, c.Seed);
    EXPECT_EQ(back.Map, c.Map);
    EXPECT_EQ(back.SimulationConfig, c.SimulationConfig);
    EXPECT_EQ(back.prototypeConfig, c.prototypeConfig);
    EXPECT_EQ(back.gameMode, c.gameMode);
    EXPECT_EQ(back.badgesConfig, c.badgesConfig);
    EXPECT_EQ(back.trainingMode, c.trainingMode);
    EXPECT_EQ(back.IsPrivateMatch, c.IsPrivateMatch);
    EXPECT_EQ(back.onFireScoreMultiplier.raw, c.onFireScoreMultiplier.raw);
    EXPECT_EQ(back.aiData.BotNames, c.aiData.BotNames);
    EXPECT_EQ(back.aiData.BlackboardInitializer, c.aiData.BlackboardInitializer);
    EXPECT_EQ(back.aiData.Config, c.aiData.Config);
    EXPECT_EQ(back.aiData.Circuit, c.aiData.Circuit);
    EXPECT_EQ(back.aiData.RankConfig, c.aiData.RankConfig);
    EXPECT_EQ(back.aiData.BotPersonalities, c.aiData.BotPersonalities);
    EXPECT_EQ(back, c);
  }
}

// Wire order: Seed, Map, SimulationConfig, prototypeConfig, gameMode,
// badgesConfig, trainingMode, IsPrivateMatch, onFireScoreMultiplier, then
// aiData (BotNames first, the personality count at bit 801); 64-bit values
// low 32 bits first.
TEST(RuntimeConfigWire, GoldenBitLayout) {
  RuntimeConfig c;
  c.Seed = 0x12345678;
  c.Map = {0x0000000200000001ULL};
  c.IsPrivateMatch = true;
  c.onFireScoreMultiplier = FP::FromRaw(0x0000000100000001LL);
  c.aiData.BotNames = {1};
  // The capacity is just a limit: the result has the written length, 105 bytes here, not 200.
  auto bytes = RuntimeConfig::ToByteArray(c, 200);
  ASSERT_TRUE(bytes.ok()) << bytes.error;

  // 32 + 6 x 64 + 1 + 64 + 5 x 64 + 32 = 833, the last 32 being the personality count of 0. One
  // bit spills into byte 105.
  std::vector<uint8_t> expected(105, 0);  // 833 bits
  expected[0] = 0x78, expected[1] = 0x56, expected[2] = 0x34, expected[3] = 0x12;
  expected[4] = 0x01;   // Map, low word
  expected[8] = 0x02;   // Map, high word
  // From bit 417 on, each value starts at bit 1 of a byte, so a 1 shows as 0x02. Byte 52 holds the
  // flag as well, which makes it 0x03.
  expected[52] = 0x03;  // bit 416 IsPrivateMatch, bit 417 the multiplier's low word
  expected[56] = 0x02;  // bit 449: the multiplier's high word
  expected[60] = 0x02;  // bit 481: BotNames
  EXPECT_EQ(bytes.value, expected);

  c.aiData.BotPersonalities = {{0xFF}};
  bytes = RuntimeConfig::ToByteArray(c, 200);
  ASSERT_TRUE(bytes.ok());
  ASSERT_EQ(bytes.value.size(), 113u);  // 897 bits
  EXPECT_EQ(bytes.value[100], 0x02);    // count 1 at bit 801
  // The element's FF is spread over two bytes: seven of its bits fill the top of byte 104 and the
  // eighth lands in byte 105.
  EXPECT_EQ(bytes.value[104], 0xFE);    // the element from bit 833
  EXPECT_EQ(bytes.value[105], 0x01);
}

TEST(RuntimeConfigWire, Dump) {
  RuntimeConfig c;
  c.Seed = 42;
  c.Map = {7};
  // The largest 64-bit value shows that ids are printed unsigned.
  c.SimulationConfig = {18446744073709551615ULL};
  EXPECT_EQ(RuntimeConfig::Dump(c), "\nSeed: 42\nMap.Guid: 7\nSimulationConfig.Guid: 18446744073709551615 ");
  EXPECT_EQ(RuntimePlayer::Dump(FullPlayer()), "");
}

TEST(RuntimeConfigWire, CopyHoldsAThousandAndTenPersonalities) {
  RuntimeConfig c = FullConfig();
  c.aiData.BotPersonalities.clear();
  // Multiplying by an odd number modulo 2^64 keeps the 1010 ids distinct, so a lost or misplaced
  // element would show.
  for (uint64_t i = 0; i < 1010; ++i) c.aiData.BotPersonalities.push_back({i * 0x9E3779B97F4A7C15ULL});
  auto copy = RuntimeConfig::Copy(c);
  ASSERT_TRUE(copy.ok()) << copy.error;
  EXPECT_EQ(copy.value, c);

  // 1010 personalities take 833 + 64640 = 65473 bits of the 65536. One more makes 65537, a single
  // bit over.
  c.aiData.BotPersonalities.push_back({1});
  copy = RuntimeConfig::Copy(c);
  EXPECT_FALSE(copy.ok());
  EXPECT_NE(copy.error.find("8192 bytes"), std::string::npos) << copy.error;
  EXPECT_EQ(copy.value, RuntimeConfig{});
}

TEST(RuntimeConfigWire, WriterFailsRatherThanCuts) {
  // With three personalities the record is 1025 bits, or 129 bytes, so 100 cannot hold it.
  auto bytes = RuntimeConfig::ToByteArray(FullConfig(), 100);
  EXPECT_FALSE(bytes.ok());
  EXPECT_NE(bytes.error.find("100 bytes"), std::string::npos) << bytes.error;
  EXPECT_TRUE(bytes.value.empty());

  RuntimePlayer p;
  // The buffer of 1 MiB has ample room; the text fails because its length field has 16 bits and
  // ends at 65535.
  p.username = std::string(70000, 'x');
  auto player = RuntimePlayer::ToByteArray(p, 1 << 20);
  EXPECT_FALSE(player.ok());
  EXPECT_NE(player.error.find("text too long"), std::string::npos) << player.error;
}

TEST(RuntimeConfigWire, HostileRecordsFailWhole) {
  auto good = RuntimeConfig::ToByteArray(FullConfig(), RuntimeConfig::kCopyCapacity);
  ASSERT_TRUE(good.ok());
  // The count follows the 801 bits of fixed fields, so patching there leaves the rest of the
  // record valid.
  const size_t countBit = 801;

  // Every truncation fails.
  for (size_t n = 0; n < good.value.size(); ++n) {
    // The 1025 bits leave a single bit in the last byte, so even the prefix one byte short has
    // lost data.
    std::vector<uint8_t> cut(good.value.begin(), good.value.begin() + static_cast<ptrdiff_t>(n));
    auto r = RuntimeConfig::FromByteArray(cut);
    EXPECT_FALSE(r.ok()) << "prefix of " << n << " bytes";
    EXPECT_EQ(r.value, RuntimeConfig{});
  }

  struct Case {
    const char* name;
    uint32_t count;
    const char* error;
  };
  // A count is checked against the remaining bits at 64 per element before the vector is sized, so
  // 2^30 is refused without allocating. A count of 4 needs 256 bits, but three elements and 7
  // padding bits leave 199.
  for (const Case& k : {Case{"count -1", 0xFFFFFFFFu, "negative count"},
                        Case{"count 2^30", 1u << 30, "count too large"},
                        Case{"count one past the end", 4, "count too large"}}) {
    std::vector<uint8_t> bytes = good.value;
    Patch32(bytes, countBit, k.count);
    auto r = RuntimeConfig::FromByteArray(bytes);
    EXPECT_FALSE(r.ok()) << k.name;
    EXPECT_NE(r.error.find(k.error), std::string::npos) << k.name << ": " << r.error;
    EXPECT_EQ(r.value, RuntimeConfig{}) << k.name;
  }

  std::vector<uint8_t> longer = good.value;
  // The 7 padding bits in the last byte are accepted, but a whole extra byte fails the record,
  // even a zero one.
  longer.push_back(0);
  EXPECT_FALSE(RuntimeConfig::FromByteArray(longer).ok());
}

TEST(RuntimePlayerWire, RoundTripsFieldByField) {
  // Between them the records carry each text as absent, as empty and with content.
  RuntimePlayer absent = FullPlayer();
  absent.username.reset();
  absent.nakamaID = "00000000-aaaa-bbbb";
  RuntimePlayer empty = FullPlayer();
  empty.username = "";
  empty.nakamaID.reset();

  for (const RuntimePlayer& p : {FullPlayer(), absent, empty, RuntimePlayer{}}) {
    RuntimePlayer back = RoundTrip(p);
    EXPECT_EQ(back.username, p.username);
    EXPECT_EQ(back.nakamaID, p.nakamaID);
    EXPECT_EQ(back.characterIndex, p.characterIndex);
    EXPECT_EQ(back.trailIndex, p.trailIndex);
    EXPECT_EQ(back.ballIndex, p.ballIndex);
    EXPECT_EQ(back.crowdIndex, p.crowdIndex);
    EXPECT_EQ(back.preferredTeam, p.preferredTeam);
    EXPECT_EQ(back.isSpectator, p.isSpectator);
    EXPECT_EQ(back.isSignedIn, p.isSignedIn);
    EXPECT_EQ(back.rankRating, p.rankRating);
  }
  EXPECT_FALSE(RoundTrip(absent).username.has_value());
  EXPECT_EQ(RoundTrip(empty).username, std::optional<std::string>(""));
}

TEST(RuntimePlayerWire, LongTextsAreCutToWholeCharacters) {
  RuntimePlayer p = FullPlayer();
  // 63 bytes, then a two-byte character that would cross the 64-byte cap.
  p.username = std::string(63, 'a') + "é" + std::string(35, 'b');
  ASSERT_EQ(p.username->size(), 100u);
  // The first € ends exactly at byte 64 and stays, so the cap itself is still allowed.
  p.nakamaID = std::string(61, 'n') + "€€";  // 61 + 3 + 3 bytes: the second € goes
  RuntimePlayer back = RoundTrip(p);
  // The é would end at byte 65. The cut stops there, and the b after it does not move up into the
  // free byte.
  EXPECT_EQ(back.username, std::string(63, 'a'));
  EXPECT_EQ(back.nakamaID, std::string(61, 'n') + "€");
  // Every declared byte was consumed: the fields after the texts are intact.
  EXPECT_EQ(back.rankRating, p.rankRating);
  EXPECT_EQ(back.preferredTeam, p.preferredTeam);

  // Only the bad bytes go: C3 lacks its second byte, because b cannot continue a character, yet b
  // is kept; 80 continues nothing. The literals are split so that b and c are not read as hex
  // digits.
  p.username = std::string("a\xFF\xC3") + "b\x80" + "c";  // invalid bytes are dropped
  EXPECT_EQ(RoundTrip(p).username, std::string("abc"));
}

TEST(RuntimePlayerWire, HostileRecordsFailWhole) {
  auto good = RuntimePlayer::ToByteArray(FullPlayer(), 1024);
  ASSERT_TRUE(good.ok());
  for (size_t n = 0; n < good.value.size(); ++n) {
    // The record ends with rankRating, which is not optional, so no shorter prefix can be
    // complete.
    std::vector<uint8_t> cut(good.value.begin(), good.value.begin() + static_cast<ptrdiff_t>(n));
    EXPECT_FALSE(RuntimePlayer::FromByteArray(cut).ok()) << "prefix of " << n << " bytes";
  }
  // The username's 16-bit length sits at bit 1: claim more bytes than follow.
  std::vector<uint8_t> bytes = good.value;
  // The length lies across three bytes: its low 7 bits above the presence bit, then 8 bits, then
  // the top one. For 5000 that gives 0x10 beside the kept presence bit, 0x27, and a cleared bit 0
  // in the third byte.
  bytes[0] = static_cast<uint8_t>((bytes[0] & 0x01) | ((5000 << 1) & 0xFE));
  bytes[1] = static_cast<uint8_t>((5000 >> 7) & 0xFF);
  bytes[2] = static_cast<uint8_t>((bytes[2] & 0xFE) | ((5000 >> 15) & 0x01));
  auto r = RuntimePlayer::FromByteArray(bytes);
  EXPECT_FALSE(r.ok());
  // A text length beyond the remaining bytes is reported in the same words as an array count.
  EXPECT_NE(r.error.find("count too large"), std::string::npos) << r.error;
  EXPECT_EQ(r.value, RuntimePlayer{});
}

}  // namespace
}  // namespace ts
