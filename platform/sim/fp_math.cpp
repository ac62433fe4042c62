#include "platform/sim/fp_math.h"

#include <array>
#include <bit>

#include "platform/sim/fp_math_tables.h"

namespace sim {
namespace {

using detail::BitWidth;
using detail::RawMagnitude;
using detail::u128;

constexpr uint64_t kTurnRaw = 411774;  // 2pi
constexpr uint64_t kHalfPiRaw = 102943;
constexpr uint64_t kPiRaw = 205887;
constexpr uint64_t kThreeHalfPiRaw = 308831;

// Table arithmetic is in units of 2^-30.
constexpr int kTableBits = detail::kTrigTableBits;
constexpr int kIndexShift = kTableBits - 10;  // 1024 steps per table
static_assert(detail::kTrigTableSteps == 1 << 10);
constexpr uint32_t kFractionMask = (1u << kIndexShift) - 1;
constexpr uint32_t kQuarterPhase = 1u << kTableBits;
constexpr int64_t kPi30 = 3373259426;      // round(pi * 2^30)
constexpr int64_t kHalfPi30 = 1686629713;  // round(pi/2 * 2^30)
constexpr uint64_t kDegreesPerRadian32 = 246083499208;  // round(180/pi * 2^32)

// Linear interpolation in a table at position p in [0, 2^30].
int64_t Interpolate(const int32_t* table, uint64_t p) {
  auto i = static_cast<uint32_t>(p >> kIndexShift);
  auto f = static_cast<int64_t>(p & kFractionMask);
  int64_t a = table[i];
  int64_t b = table[i + 1];
  return a + (((b - a) * f) >> kIndexShift);
}

// From 2^-30 units to raw (2^-16), rounding half up; v >= 0.
int64_t RoundTo16(int64_t v) { return (v + (int64_t{1} << (kTableBits - 17))) >> (kTableBits - 16); }

int64_t Signed(bool negative, int64_t magnitude) { return negative ? -magnitude : magnitude; }

// A reduced angle r in [0, 2pi_raw) as a quadrant and the position inside it,
// in units of 2^-30 of a quarter turn. Each quadrant is mapped linearly onto
// its raw bounds, so the raw constants land exactly on quadrant boundaries and
// no point is more than 0.83 raw units of angle from its true position.
struct Phase {
  uint32_t quadrant;
  uint64_t p;  // [0, 2^30)
};

Phase ToPhase(uint64_t r) {
  if (r < kHalfPiRaw) return {0, (r << kTableBits) / kHalfPiRaw};
  if (r < kPiRaw) return {1, ((r - kHalfPiRaw) << kTableBits) / (kPiRaw - kHalfPiRaw)};
  if (r < kThreeHalfPiRaw) return {2, ((r - kPiRaw) << kTableBits) / (kThreeHalfPiRaw - kPiRaw)};
  return {3, ((r - kThreeHalfPiRaw) << kTableBits) / (kTurnRaw - kThreeHalfPiRaw)};
}

// sin of the reduced angle's phase, in 2^-30 units. A quarter turn later is cos.
int64_t SinePhase(uint32_t quadrant, uint64_t p) {
  switch (quadrant & 3) {
    case 0: return Interpolate(detail::kSineTable, p);
    case 1: return Interpolate(detail::kSineTable, kQuarterPhase - p);
    case 2: return -Interpolate(detail::kSineTable, p);
    default: return -Interpolate(detail::kSineTable, kQuarterPhase - p);
  }
}

int64_t RoundSigned(int64_t v30) { return v30 < 0 ? -RoundTo16(-v30) : RoundTo16(v30); }

// sin and cos in 2^-30 units, before rounding.
struct SinCos30 {
  int64_t sin;
  int64_t cos;
};

SinCos30 Evaluate(FP radians) {
  bool negative = radians.raw < 0;
  Phase ph = ToPhase(RawMagnitude(radians.raw) % kTurnRaw);
  int64_t s = SinePhase(ph.quadrant, ph.p);
  int64_t c = SinePhase(ph.quadrant + 1, ph.p);
  return {negative ? -s : s, c};
}

// atan(num / den) in 2^-30 units of radians, for 0 <= num <= den, den > 0.
int64_t AtanUnit30(u128 num, u128 den) {
  // The ratio only needs 33 significant bits of the divisor.
  int excess = BitWidth(den) - 33;
  if (excess > 0) {
    num >>= excess;
    den >>= excess;
  }
  uint64_t t = static_cast<uint64_t>(num << kTableBits) / static_cast<uint64_t>(den);  // [0, 2^30]
  return Interpolate(detail::kAtanTable, t);
}

}  // namespace

namespace detail {
namespace {

// kRootStart[m] = ceil(256 * sqrt(m + 1)): Isqrt's start for the top bits m.
constexpr int kRootStartBits = 9;
constexpr std::array<uint16_t, 1u << kRootStartBits> kRootStart = [] {
  std::array<uint16_t, 1u << kRootStartBits> t{};
  uint32_t r = 0;
  for (uint32_t m = 0; m < t.size(); ++m) {
    while (r * r < (m + 1) << 16) ++r;
    t[m] = static_cast<uint16_t>(r);
  }
  return t;
}();

}  // namespace

int BitWidth(u128 x) {
  auto hi = static_cast<uint64_t>(x >> 64);
  if (hi != 0) return 128 - std::countl_zero(hi);
  return 64 - std::countl_zero(static_cast<uint64_t>(x));
}

uint64_t Isqrt(u128 x) {
  if (x == 0) return 0;
  if ((x >> 64) == 0) {
    auto v = static_cast<uint64_t>(x);
    // Newton's method from any start at or above the root decreases to the
    // floor and never passes it. The start comes from the top 9 bits,
    // m = v / 4^s: the root lies below sqrt(m + 1) * 2^s, which the table
    // gives rounded up to within half a percent, so two steps leave it at
    // most a unit or so above the floor, which products then settle.
    const int bits = 64 - std::countl_zero(v);
    const int s = bits > kRootStartBits ? (bits - kRootStartBits + 1) / 2 : 0;
    uint64_t r = ((uint64_t{kRootStart[v >> (2 * s)]} << s) + 255) >> 8;
    r = (r + v / r) >> 1;
    r = (r + v / r) >> 1;
    while (static_cast<u128>(r) * r > v) --r;
    return r;
  }
  // Newton's method decreases to the floor from any start at or above it;
  // the root of the top 64 bits, scaled back, is one within 2^s of it:
  // x < (x / 4^s + 1) * 4^s <= (Isqrt(x / 4^s) + 1)^2 * 4^s.
  const int s = (BitWidth(x) - 63) / 2;
  u128 r = static_cast<u128>(Isqrt(x >> (2 * s)) + 1) << s;
  for (;;) {
    u128 next = (r + x / r) >> 1;
    if (next >= r) return static_cast<uint64_t>(r);
    r = next;
  }
}

FP Atan2Magnitudes(u128 ay, bool yNegative, u128 ax, bool xNegative) {
  if (ay == 0 && ax == 0) return fp::Zero;
  // Folded by the raw constants, so the axes give them exactly.
  int64_t a = ay <= ax ? RoundTo16(AtanUnit30(ay, ax))
                       : static_cast<int64_t>(kHalfPiRaw) - RoundTo16(AtanUnit30(ax, ay));
  if (xNegative) a = static_cast<int64_t>(kPiRaw) - a;
  return FP::FromRaw(Signed(yNegative, a));
}

FP UpperAngleDegrees(u128 ay, u128 ax, bool xNegative) {
  if (ay == 0 && ax == 0) return fp::Zero;
  int64_t a30 = ay <= ax ? AtanUnit30(ay, ax) : kHalfPi30 - AtanUnit30(ax, ay);
  if (xNegative) a30 = kPi30 - a30;
  u128 scaled = static_cast<u128>(a30) * kDegreesPerRadian32;  // 2^-62 degrees
  constexpr int kShift = kTableBits + 32 - 16;
  return FP::FromRaw(static_cast<int64_t>((scaled + (u128{1} << (kShift - 1))) >> kShift));
}

}  // namespace detail

namespace FPMath {

FP Sqrt(FP v) {
  if (v.raw <= 0) return fp::Zero;
  return FP::FromRaw(static_cast<int64_t>(detail::Isqrt(static_cast<u128>(v.raw) << FP::kFractionBits)));
}

FP Sin(FP radians) { return FP::FromRaw(RoundSigned(Evaluate(radians).sin)); }

FP Cos(FP radians) { return FP::FromRaw(RoundSigned(Evaluate(radians).cos)); }

FP Tan(FP radians) {
  SinCos30 sc = Evaluate(radians);
  if (sc.cos == 0) return sc.sin < 0 ? -fp::UseableMax : fp::UseableMax;
  return FP::FromRaw((sc.sin << FP::kFractionBits) / sc.cos);
}

FP Atan2(FP y, FP x) { return detail::Atan2Magnitudes(RawMagnitude(y.raw), y.raw < 0, RawMagnitude(x.raw), x.raw < 0); }

}  // namespace FPMath
}  // namespace sim
