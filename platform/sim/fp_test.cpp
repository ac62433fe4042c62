/*
 * Fixes the rounding, wrapping and zero-divisor rules of FP by comparing raw results, since a
 * change of one unit is already a different simulation result. Products floor while quotients,
 * ratios and literals truncate toward zero, so negative operands carry most of the weight in the
 * tables. The last test restates multiplication and division in 128-bit arithmetic and holds the
 * operators to it over edge values and a repeatable random sequence.
 */
#include "platform/sim/fp.h"

#include <gtest/gtest.h>

#include <limits>

namespace sim {
namespace {

FP Raw(int64_t r) { return FP::FromRaw(r); }

TEST(FPLiteral, TruncatesExactlyAtCompileTime) {
  // Compiles only if the literal is a constant expression; 0.2 * 65536 = 13107.2 loses its
  // fraction.
  static_assert((0.2_fp).raw == 13107);
  EXPECT_EQ((0.2_fp).raw, 13107);
  EXPECT_EQ((0.01_fp).raw, 655);
  EXPECT_EQ((1.01_fp).raw, 66191);
  EXPECT_EQ((1_fp).raw, 65536);
  EXPECT_EQ((180_fp).raw, 180 * 65536);
  EXPECT_EQ((0.5_fp).raw, 32768);
  // The minus is applied to the finished literal, so the result is -13107 where flooring -13107.2
  // would give -13108.
  EXPECT_EQ((-0.2_fp).raw, -13107);
  EXPECT_EQ((0.00001_fp).raw, 0);
  // A double would round this text to 1.0; 65535 requires the digits themselves to be evaluated
  // exactly.
  EXPECT_EQ((0.99999999999999999999_fp).raw, 65535);
  EXPECT_EQ((1'000.25_fp).raw, 1000 * 65536 + 16384);
  // This is 2^47 - 1; one more, times 65536, would be 2^63 and no longer fit the raw value.
  EXPECT_EQ((140737488355327_fp).raw, 140737488355327LL * 65536);  // the largest whole literal
}

TEST(FPConstruction, FromIntRawAndRatio) {
  EXPECT_EQ(FP::FromInt(-3).raw, -3 * 65536);
  EXPECT_EQ(FP::FromRaw(7).raw, 7);
  // 65536 / 3 = 21845.33, cut toward zero for either sign; a zero denominator gives 0.
  EXPECT_EQ(FP::FromRatio(1, 3).raw, 21845);
  EXPECT_EQ(FP::FromRatio(-1, 3).raw, -21845);
  EXPECT_EQ(FP::FromRatio(5, 0).raw, 0);
}

TEST(FPArithmetic, MultiplyFloors) {
  struct Case {
    int64_t a, b, product;
  };
  // Operands and products are raw, so the expected value is a * b / 65536 rounded down. The
  // extreme values times 65536, which is one, must come back unchanged although the intermediate
  // needs more than 64 bits.
  const Case cases[] = {
      {-1, 32768, -1},                 // -1 raw * 0.5 floors to -1, not 0
      {1, 32768, 0},                   // 1 raw * 0.5 floors to 0
      {-3, 65536 + 32768, -5},         // -4.5 raw floors to -5
      {-65536, -65536, 65536},         // -1 * -1
      {-98304, 43690, -65535},         // -1.5 * 0.66665 = -0.99998..
      {int64_t{1} << 46, int64_t{1} << 16, int64_t{1} << 46},  // large * 1
      {int64_t{1} << 40, int64_t{1} << 38, int64_t{1} << 62},  // 2^24 * 2^22, beyond 64-bit intermediates
      {-(int64_t{1} << 40), int64_t{1} << 38, -(int64_t{1} << 62)},
      {std::numeric_limits<int64_t>::max(), 65536, std::numeric_limits<int64_t>::max()},
      {std::numeric_limits<int64_t>::min(), 65536, std::numeric_limits<int64_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ((Raw(c.a) * Raw(c.b)).raw, c.product) << c.a << " * " << c.b;
}

TEST(FPArithmetic, DivideTruncatesTowardZero) {
  struct Case {
    int64_t a, b, quotient;
  };
  // The expected value is a * 65536 / b with the fraction dropped. This differs from
  // multiplication on negatives: -1 raw times a half is -1, but -1 raw divided by two is 0.
  const Case cases[] = {
      {-1, 131072, 0},                         // -1 raw / 2 truncates to 0
      {-7 * 65536, 2 * 65536, -229376},        // -3.5
      {7 * 65536, -2 * 65536, -229376},
      {-65536, 3 * 65536, -21845},             // -0.33333, not -21846
      {65536, -3 * 65536, -21845},
      {-65536, -3 * 65536, 21845},
      {int64_t{1} << 60, 65536, int64_t{1} << 60},  // (a << 16) needs 128 bits
      {int64_t{1} << 60, int64_t{1} << 30, int64_t{1} << 46},
      {std::numeric_limits<int64_t>::min(), 65536, std::numeric_limits<int64_t>::min()},
      {std::numeric_limits<int64_t>::max(), -65536, -std::numeric_limits<int64_t>::max()},
  };
  for (const Case& c : cases) EXPECT_EQ((Raw(c.a) / Raw(c.b)).raw, c.quotient) << c.a << " / " << c.b;
  // Division by a plain integer truncates the same way.
  EXPECT_EQ((Raw(-7) / 2).raw, -3);
  EXPECT_EQ((Raw(7) / -2).raw, -3);
}

TEST(FPArithmetic, DivisionAndRemainderByZeroGiveZero) {
  EXPECT_EQ(fp::One / fp::Zero, fp::Zero);
  EXPECT_EQ(-fp::One / fp::Zero, fp::Zero);
  EXPECT_EQ(fp::MinValue / fp::Zero, fp::Zero);
  EXPECT_EQ(fp::One / int64_t{0}, fp::Zero);
  EXPECT_EQ(fp::One % fp::Zero, fp::Zero);
  // The one remainder that would trap in hardware.
  EXPECT_EQ(fp::MinValue % Raw(-1), fp::Zero);
  // The remainder takes the sign of the dividend: -7 = 3 * -2 - 1, and below 7 = -3 * -2 + 1.
  EXPECT_EQ((Raw(-7) % Raw(3)).raw, -1);
  EXPECT_EQ((FP::FromInt(7) % FP::FromInt(-3)), FP::FromInt(1));
}

TEST(FPArithmetic, AdditionWrapsWithoutTrapping) {
  EXPECT_EQ(fp::MaxValue + Raw(1), fp::MinValue);
  // 2^63 has no positive int64 counterpart, so negating the minimum wraps back to itself.
  EXPECT_EQ(-fp::MinValue, fp::MinValue);
  EXPECT_LT(-fp::One, fp::Zero);
  // A plain integer factor counts as a whole number, not as raw units: 32768 * 3 = 98304, which is
  // 1.5.
  EXPECT_EQ(fp::Half * int64_t{3}, 1.5_fp);
}

TEST(FPHelpers, AbsSignMinMaxClamp) {
  // Abs saturates here, unlike unary minus, so its result is never negative even for the minimum.
  EXPECT_EQ(fp::Abs(fp::MinValue), fp::MaxValue);  // no overflow
  EXPECT_EQ(fp::Abs(Raw(-5)), Raw(5));
  EXPECT_EQ(fp::Abs(Raw(5)), Raw(5));
  EXPECT_EQ(fp::Sign(Raw(-5)), -fp::One);
  EXPECT_EQ(fp::Sign(fp::Zero), fp::Zero);
  // One raw unit is enough for a full one; the size of the argument plays no part.
  EXPECT_EQ(fp::Sign(Raw(1)), fp::One);
  EXPECT_EQ(fp::Min(Raw(-2), Raw(3)), Raw(-2));
  EXPECT_EQ(fp::Max(Raw(-2), Raw(3)), Raw(3));
  EXPECT_EQ(fp::Clamp(FP::FromInt(5), fp::Zero, FP::FromInt(2)), FP::FromInt(2));
  EXPECT_EQ(fp::Clamp(FP::FromInt(-5), fp::Zero, FP::FromInt(2)), fp::Zero);
  EXPECT_EQ(fp::Clamp01(1.5_fp), fp::One);
  EXPECT_EQ(fp::Clamp01(-0.5_fp), fp::Zero);
  EXPECT_EQ(fp::Clamp01(0.5_fp), 0.5_fp);
}

TEST(FPHelpers, FloorCeilAndIntegerPartOnNegatives) {
  // -1.5 is raw -98304, which lies between -131072 (-2) and -65536 (-1).
  EXPECT_EQ(fp::Floor(-1.5_fp), FP::FromInt(-2));
  EXPECT_EQ(fp::Ceil(-1.5_fp), FP::FromInt(-1));
  EXPECT_EQ(fp::Floor(1.5_fp), FP::FromInt(1));
  EXPECT_EQ(fp::Ceil(1.5_fp), FP::FromInt(2));
  EXPECT_EQ(fp::Ceil(FP::FromInt(3)), FP::FromInt(3));
  // AsInt rounds down, where a C++ cast from a floating-point -1.5 would give -1. Even one raw
  // unit below zero therefore becomes -1.
  EXPECT_EQ((-1.5_fp).AsInt(), -2);
  EXPECT_EQ(Raw(-1).AsInt(), -1);
  EXPECT_EQ((2.99_fp).AsInt(), 2);
}

TEST(FPHelpers, LerpInverseLerpMoveTowards) {
  EXPECT_EQ(fp::Lerp(FP::FromInt(10), FP::FromInt(20), 0.5_fp), FP::FromInt(15));
  // Lerp limits the fraction to 0..1, so 2 stops at the end point and -1 at the start;
  // LerpUnclamped continues to 10 + 10 * 2 = 30.
  EXPECT_EQ(fp::Lerp(FP::FromInt(10), FP::FromInt(20), FP::FromInt(2)), FP::FromInt(20));
  EXPECT_EQ(fp::Lerp(FP::FromInt(10), FP::FromInt(20), -fp::One), FP::FromInt(10));
  EXPECT_EQ(fp::LerpUnclamped(FP::FromInt(10), FP::FromInt(20), FP::FromInt(2)), FP::FromInt(30));
  EXPECT_EQ(fp::InverseLerp(FP::FromInt(10), FP::FromInt(20), FP::FromInt(15)), 0.5_fp);
  EXPECT_EQ(fp::InverseLerp(FP::FromInt(10), FP::FromInt(20), FP::FromInt(25)), fp::One);
  // A descending range works too: (15 - 20) / (10 - 20) = 0.5. A range of no width gives 0.
  EXPECT_EQ(fp::InverseLerp(FP::FromInt(20), FP::FromInt(10), FP::FromInt(15)), 0.5_fp);
  EXPECT_EQ(fp::InverseLerp(FP::FromInt(3), FP::FromInt(3), FP::FromInt(3)), fp::Zero);
  EXPECT_EQ(fp::MoveTowards(fp::Zero, FP::FromInt(10), FP::FromInt(3)), FP::FromInt(3));
  // The step is given as a positive amount and the target decides the direction. A step longer
  // than the remaining distance lands on the target, so 9 moves to 10 and not 12.
  EXPECT_EQ(fp::MoveTowards(fp::Zero, FP::FromInt(-10), FP::FromInt(3)), FP::FromInt(-3));
  EXPECT_EQ(fp::MoveTowards(FP::FromInt(9), FP::FromInt(10), FP::FromInt(3)), FP::FromInt(10));
}

TEST(FPConstants, CarryTheRawValuesTheGameUses) {
  // The angle constants are truncated, not rounded: pi / 2 is 102943.7 raw and is kept as 102943.
  // Deg2Rad loses the most in proportion, 1143.8 becoming 1143, so 180 times it is 205740 rather
  // than 205887.
  EXPECT_EQ(fp::Pi.raw, 205887);
  EXPECT_EQ(fp::PiHalf.raw, 102943);
  EXPECT_EQ(fp::PiQuarter.raw, 51471);
  EXPECT_EQ(fp::Pi2.raw, 411774);
  EXPECT_EQ(fp::Rad2Deg.raw, 3754936);
  EXPECT_EQ(fp::Deg2Rad.raw, 1143);
  EXPECT_EQ(fp::UseableMax.raw, 2147483647);
}

}  // namespace
}  // namespace sim

namespace sim {
namespace {

// Multiply and divide skip the 128-bit path when the values allow; over
// random operands of every magnitude both must equal the 128-bit definition.
TEST(FPArithmetic, FastPathsAgreeWithThe128BitDefinition) {
  uint64_t s = 0x243F6A8885A308D3ULL;
  auto next = [&s] {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  };
  auto operand = [&] {
    auto v = static_cast<int64_t>(next());
    // The arithmetic shift of 0 to 63 bits keeps the sign and yields operands from full width down
    // to 0 or -1.
    return v >> (next() % 64);
  };
  // At 2^47 a value times 65536 stops fitting int64, and 3037000499 is the largest integer whose
  // square still fits, so the neighbours on both sides of each limit are included.
  const int64_t edges[] = {0, 1, -1, (int64_t{1} << 47) - 1, -(int64_t{1} << 47) + 1, int64_t{1} << 47,
                           -(int64_t{1} << 47), int64_t{3037000499}, -int64_t{3037000499}, int64_t{3037000500},
                           std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
  auto check = [](int64_t a, int64_t b) {
    // The shift floors the product and the division below truncates. Casting keeps the low 64 bits
    // of results that do not fit: 2^47 divided by 1 raw is 2^63, which becomes INT64_MIN.
    auto product = static_cast<int64_t>((static_cast<__int128>(a) * b) >> 16);
    int64_t quotient = b == 0 ? 0 : static_cast<int64_t>((static_cast<__int128>(a) * 65536) / b);
    EXPECT_EQ((FP::FromRaw(a) * FP::FromRaw(b)).raw, product) << a << " * " << b;
    EXPECT_EQ((FP::FromRaw(a) / FP::FromRaw(b)).raw, quotient) << a << " / " << b;
  };
  for (int64_t a : edges) {
    for (int64_t b : edges) check(a, b);
  }
  for (int i = 0; i < 200000; ++i) check(operand(), operand());
}

}  // namespace
}  // namespace sim
