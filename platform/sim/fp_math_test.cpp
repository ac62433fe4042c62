/*
 * Pins down the root and the trigonometry with whole-number expectations alone, so a pass means
 * bit-for-bit equality except for the two tangent checks at pi/4. The root tests need no reference
 * values: they square the result and its successor and see that the input lies between. The
 * trigonometric tests compare with the raw constants and with the functions' own values at reduced
 * angles. Random inputs come from fixed seeds, so each run checks the same values.
 */
#include "platform/sim/fp_math.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace sim {
namespace {

using FPMath::Atan2;
using FPMath::Cos;
using FPMath::Sin;
using FPMath::Sqrt;

// Takes units of 1/65536, so Raw(1) is the smallest step and not the number one.
FP Raw(int64_t r) { return FP::FromRaw(r); }

TEST(FPMathSqrt, IsTheExactFloor) {
  EXPECT_EQ(Sqrt(fp::Zero), fp::Zero);
  EXPECT_EQ(Sqrt(FP::FromInt(4)), FP::FromInt(2));
  EXPECT_EQ(Sqrt(Raw(-5)), fp::Zero);
  EXPECT_EQ(Sqrt(fp::MinValue), fp::Zero);
  // Every result r satisfies r^2 <= v * 2^16 < (r + 1)^2: chosen edges, then
  // random values of every bit width, around perfect squares too.
  auto exact = [](int64_t raw) {
    // Raw 2 has the target 131072; 362^2 = 131044 fits and 363^2 = 131769 does not, so the root
    // must be raw 362.
    auto r = static_cast<unsigned __int128>(Sqrt(Raw(raw)).raw);
    auto target = static_cast<unsigned __int128>(raw) << 16;
    EXPECT_LE(r * r, target) << raw;
    EXPECT_GT((r + 1) * (r + 1), target) << raw;
    return r * r <= target && (r + 1) * (r + 1) > target;
  };
  for (int64_t raw : {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{255}, int64_t{256}, int64_t{65535}, int64_t{65537},
                      int64_t{131072}, int64_t{1} << 40, (int64_t{1} << 48) - 1, int64_t{1} << 48,
                      int64_t{1} << 50, std::numeric_limits<int64_t>::max()}) {
    exact(raw);
  }
  uint64_t s = 0x9E3779B97F4A7C15ULL;
  for (int i = 0; i < 100000; ++i) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    // The shift is 1 to 63 bits, which clears the sign bit and spreads the values over small and
    // large widths.
    auto raw = static_cast<int64_t>(s >> (1 + s % 63));
    // Kept below 3037000499 so that root * root still fits a signed 64-bit integer.
    int64_t root = static_cast<int64_t>(s % 3037000499);
    if (!exact(raw) || !exact((root * root) >> 16) || !exact(((root * root) >> 16) - 1)) return;
  }
}

// The integer root under every length and distance, over the whole 128-bit
// range: the floor, at the edges of each bit width and around squares.
TEST(FPMathSqrt, IntegerRootIsTheFloorAtEveryWidth) {
  using u128 = unsigned __int128;
  auto exact = [](u128 x) {
    const u128 r = detail::Isqrt(x);
    // (2^64)^2 does not fit: the largest root is right for every x above its square.
    const bool ok = r * r <= x && (r == UINT64_MAX || (r + 1) * (r + 1) > x);
    // Printed as two 64-bit halves because streams have no output for a 128-bit integer.
    EXPECT_TRUE(ok) << static_cast<uint64_t>(x >> 64) << ":" << static_cast<uint64_t>(x);
    return ok;
  };
  const u128 max = ~u128{0};
  EXPECT_EQ(detail::Isqrt(max), UINT64_MAX);
  EXPECT_EQ(detail::Isqrt(0), 0u);
  uint64_t s = 0x9E3779B97F4A7C15ULL;
  for (int width = 1; width <= 128; ++width) {
    // Shifting by the full 128 bits would be undefined, so the widest case takes the maximum
    // directly.
    const u128 top = width == 128 ? max : (u128{1} << width) - 1;
    if (!exact(top) || !exact(u128{1} << (width - 1))) return;
    for (int i = 0; i < 200; ++i) {
      s ^= s << 13;
      s ^= s >> 7;
      s ^= s << 17;
      // The mask cuts x to the width and the OR sets its top bit, so x has exactly that many bits.
      const u128 x = ((static_cast<u128>(s) << 64 | (s * 0xD1B54A32D192ED03ULL)) & top) | u128{1} << (width - 1);
      const u128 root = detail::Isqrt(x);
      if (!exact(x) || !exact(root * root) || (root > 0 && !exact(root * root - 1))) return;
    }
  }
}

TEST(FPMathTrig, ExactAtTheRawConstants) {
  EXPECT_EQ(Sin(fp::Zero).raw, 0);
  EXPECT_EQ(Cos(fp::Zero).raw, 65536);
  EXPECT_EQ(Sin(fp::PiHalf).raw, 65536);
  EXPECT_EQ(Cos(fp::PiHalf).raw, 0);
  EXPECT_EQ(Sin(-fp::PiHalf).raw, -65536);
  EXPECT_EQ(Cos(-fp::PiHalf).raw, 0);
  EXPECT_EQ(Sin(fp::Pi).raw, 0);
  EXPECT_EQ(Cos(fp::Pi).raw, -65536);
  EXPECT_EQ(Sin(-fp::Pi).raw, 0);
  EXPECT_EQ(Cos(-fp::Pi).raw, -65536);
  // The raw 2pi is the period itself, so it reduces to angle 0.
  EXPECT_EQ(Sin(fp::Pi2).raw, 0);
  EXPECT_EQ(Cos(fp::Pi2).raw, 65536);
}

TEST(FPMathTrig, ReducesEveryAngleBySignTimesModulo) {
  // sin odd, cos even, and the period is the raw 2pi, INT64_MIN included.
  for (int64_t raw : {int64_t{1}, int64_t{12345}, int64_t{205888}, int64_t{411773}, int64_t{999999999},
                      std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
    uint64_t magnitude = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    // For example 999999999 leaves 212727 after 2428 whole turns.
    auto reduced = static_cast<int64_t>(magnitude % 411774);
    int64_t sign = raw < 0 ? -1 : 1;
    EXPECT_EQ(Sin(Raw(raw)).raw, sign * Sin(Raw(reduced)).raw) << raw;
    EXPECT_EQ(Cos(Raw(raw)).raw, Cos(Raw(reduced)).raw) << raw;
    // INT64_MIN is left out because -raw would overflow.
    if (raw != std::numeric_limits<int64_t>::min()) {
      EXPECT_EQ(Sin(Raw(-raw)).raw, -Sin(Raw(raw)).raw) << raw;
      EXPECT_EQ(Cos(Raw(-raw)).raw, Cos(Raw(raw)).raw) << raw;
    }
  }
}

TEST(FPMathTan, IsSineOverCosine) {
  EXPECT_EQ(FPMath::Tan(fp::Zero).raw, 0);
  // Raw 51471 lies about 0.85 below the true pi/4 and the slope of tan there is 2, so the result
  // falls slightly short of one.
  EXPECT_NEAR(FPMath::Tan(fp::PiQuarter).raw, 65536, 2);
  EXPECT_NEAR(FPMath::Tan(-fp::PiQuarter).raw, -65536, 2);
  EXPECT_EQ(FPMath::Tan(fp::PiHalf), fp::UseableMax);
  EXPECT_EQ(FPMath::Tan(-fp::PiHalf), -fp::UseableMax);
}

TEST(FPMathAtan2, AxesGiveTheRawConstants) {
  struct Case {
    int64_t y, x, angle;
  };
  // With y = 0 a negative x gives +pi, never -pi. The one-unit points show that length does not
  // matter, and the INT64_MIN rows use a component whose magnitude does not fit int64.
  const Case cases[] = {
      {0, 0, 0},           {0, 65536, 0},         {65536, 0, 102943},
      {-65536, 0, -102943}, {0, -65536, 205887},  {0, -1, 205887},
      {1, 0, 102943},      {std::numeric_limits<int64_t>::min(), 0, -102943},
      {0, std::numeric_limits<int64_t>::min(), 205887},
  };
  for (const Case& c : cases) EXPECT_EQ(Atan2(Raw(c.y), Raw(c.x)).raw, c.angle) << c.y << "," << c.x;
}

}  // namespace
}  // namespace sim
