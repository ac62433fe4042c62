/*
 * Tests FrameRandom from its raw output up to its ranged draws. Two tests pin exact values, one
 * against the reference PCG32 numbers and one against a stored mix of draws; the others check
 * bounds, the cost of one step per draw and the use of a plain copy as a snapshot. Each test seeds
 * its own generator, so none depends on another.
 */
#include "platform/sim/frame_random.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

namespace sim {
namespace {

TEST(FrameRandom, MatchesThePublishedPcg32Sequence) {
  // The reference generator's demo: seed 42, stream 54.
  FrameRandom r = FrameRandom::FromSeed(42, 54);
  // FromSeed has already stepped the generator twice and dropped both outputs, so the first value
  // compared comes from the third step.
  for (uint32_t want : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu}) {
    EXPECT_EQ(r.NextU32(), want);
  }
}

// Every build must print the same line: the release and check configurations
// both run this against the one pinned sequence.
TEST(FrameRandom, DrawSequenceIsPinned) {
  FrameRandom r = FrameRandom::FromSeed(2147383646);
  std::string line;
  char buffer[64];
  for (int i = 0; i < 4; ++i) {
    std::snprintf(buffer, sizeof buffer, "%d ", r.Next(-10, 10));
    line += buffer;
    std::snprintf(buffer, sizeof buffer, "%d ", r.NextInclusive(0, 5));
    line += buffer;
    std::snprintf(buffer, sizeof buffer, "%lld ", static_cast<long long>(r.NextFP().raw));
    line += buffer;
    // The ends are raw -131072 and 196608, a span of 327680. The first such draw has u = 40784 and
    // gives -131072 + (327680 * 40784 >> 16) = 72848, the fourth number in the pinned line.
    std::snprintf(buffer, sizeof buffer, "%lld ", static_cast<long long>(r.Next(FP::FromInt(-2), FP::FromInt(3)).raw));
    line += buffer;
  }
  std::printf("FrameRandom sequence: %s\n", line.c_str());
  EXPECT_EQ(line, "6 4 25265 72848 -10 0 15288 -72197 3 5 44796 38028 2 5 58167 -87792 ");
}

TEST(FrameRandom, DrawsStayInTheirRanges) {
  FrameRandom r = FrameRandom::FromSeed(7);
  bool sawLo = false, sawHi = false;
  for (int i = 0; i < 2000; ++i) {
    int32_t v = r.Next(3, 6);
    EXPECT_TRUE(v >= 3 && v < 6);
    int32_t w = r.NextInclusive(3, 6);
    EXPECT_TRUE(w >= 3 && w <= 6);
    sawLo |= w == 3;
    sawHi |= w == 6;
    FP u = r.NextFP();
    EXPECT_TRUE(u >= fp::Zero && u < fp::One);
    FP f = r.Next(FP::FromInt(-1), fp::Half);
    EXPECT_TRUE(f >= FP::FromInt(-1) && f < fp::Half);
    // Only u = 65536 reaches the upper end here, since 3 * 65535 >> 16 is 2.
    FP g = r.NextInclusive(fp::Zero, FP::FromRaw(3));
    EXPECT_TRUE(g >= fp::Zero && g <= FP::FromRaw(3));
  }
  EXPECT_TRUE(sawLo && sawHi);
  // The full ranges neither overflow nor leave their bounds.
  constexpr int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  // Next has a span of 2^32 - 1, so its largest offset, 2^32 - 2, lands on hi - 1. NextInclusive
  // has a span of 2^32 and passes the bits through unscaled; any int32 is in range, so its result
  // is dropped.
  for (int i = 0; i < 100; ++i) {
    int32_t v = r.Next(lo, hi);
    EXPECT_LT(v, hi);
    (void)r.NextInclusive(lo, hi);
    FP f = r.Next(fp::MinValue, fp::MaxValue);
    EXPECT_LT(f, fp::MaxValue);
    FP g = r.NextInclusive(fp::MinValue, fp::MaxValue);
    EXPECT_GE(g, fp::MinValue);
  }
}

TEST(FrameRandom, EmptyOrInvertedRangesGiveTheLowerBoundAndConsumeOneDraw) {
  FrameRandom a = FrameRandom::FromSeed(99);
  FrameRandom b = a;
  EXPECT_EQ(a.Next(5, 5), 5);
  EXPECT_EQ(a.Next(5, 1), 5);
  EXPECT_EQ(a.NextInclusive(5, 1), 5);
  EXPECT_EQ(a.Next(fp::One, fp::One), fp::One);
  EXPECT_EQ(a.Next(fp::One, fp::Zero), fp::One);
  EXPECT_EQ(a.NextInclusive(fp::One, fp::Zero), fp::One);
  // This range is not empty: its span is 1, which scales any bits to offset 0.
  EXPECT_EQ(a.NextInclusive(7, 7), 7);
  for (int i = 0; i < 7; ++i) b.NextU32();
  // Draws leave the increment alone, so equal states after seven raw steps show that each call
  // above took one.
  EXPECT_EQ(a.state, b.state);
  EXPECT_EQ(a.NextU32(), b.NextU32());
}

TEST(FrameRandom, StateIsAPlainSnapshot) {
  static_assert(std::is_trivially_copyable_v<FrameRandom> && sizeof(FrameRandom) == 16);
  FrameRandom r = FrameRandom::FromSeed(1234);
  r.NextU32();
  FrameRandom saved = r;
  uint32_t first = r.NextU32();
  r = saved;  // roll back
  EXPECT_EQ(r.NextU32(), first);
  EXPECT_NE(FrameRandom::FromSeed(1).NextU32(), FrameRandom::FromSeed(2).NextU32());
}

}  // namespace
}  // namespace sim
