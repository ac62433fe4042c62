#include "platform/sim/fp_vector.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

#include "platform/sim/fp_math.h"

namespace sim {
namespace {

using detail::BitWidth;
using detail::RawMagnitude;
using detail::u128;
using i128 = __int128;

// Exact products of raw values (2^-32 units). Sums wrap instead of
// overflowing; only components near the int64 limits can wrap.
i128 Mul(FP a, FP b) { return static_cast<i128>(a.raw) * b.raw; }
i128 Add(i128 a, i128 b) { return static_cast<i128>(static_cast<u128>(a) + static_cast<u128>(b)); }
i128 Sub(i128 a, i128 b) { return static_cast<i128>(static_cast<u128>(a) - static_cast<u128>(b)); }
u128 Magnitude(i128 v) { return v < 0 ? 0 - static_cast<u128>(v) : static_cast<u128>(v); }
u128 Square(FP a) { return Magnitude(Mul(a, a)); }

i128 DotRaw(FPVector2 a, FPVector2 b) { return Add(Mul(a.x, b.x), Mul(a.y, b.y)); }
i128 DotRaw(FPVector3 a, FPVector3 b) { return Add(Add(Mul(a.x, b.x), Mul(a.y, b.y)), Mul(a.z, b.z)); }
u128 SqrLengthRaw(FPVector2 v) { return Square(v.x) + Square(v.y); }
u128 SqrLengthRaw(FPVector3 v) { return Square(v.x) + Square(v.y) + Square(v.z); }

// Sqrt of a sum of floored FP products, given in raw units.
FP SqrtOfRawSum(u128 sum) {
  uint64_t root = detail::Isqrt(sum << FP::kFractionBits);
  if (root > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return fp::MaxValue;
  return FP::FromRaw(static_cast<int64_t>(root));
}
u128 FlooredSquare(FP a) { return static_cast<u128>(Mul(a, a) >> FP::kFractionBits); }

// One component divided by the exact raw length: at most one in magnitude.
// A component below 2^47 in magnitude scales within 64 bits, where the
// division is the same but cheaper.
FP Unit(FP component, uint64_t length) {
  constexpr int64_t kScaleFits = int64_t{1} << (63 - FP::kFractionBits);
  if (component.raw > -kScaleFits && component.raw < kScaleFits &&
      length <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) [[likely]]
    return FP::FromRaw(component.raw * FP::kOneRaw / static_cast<int64_t>(length));
  return FP::FromRaw(static_cast<int64_t>(static_cast<i128>(component.raw) * FP::kOneRaw / static_cast<i128>(length)));
}

// The point a + ab * (num / den) for 0 < num < den, one component at a time.
// The fraction keeps 48 bits and each component rounds to nearest, so a point
// at a whole position of the segment lands on it exactly.
struct SegmentFraction {
  u128 t48;
  FP Along(FP a, FP ab) const {
    i128 offset = (static_cast<i128>(ab.raw) * static_cast<i128>(t48) + (i128{1} << 47)) >> 48;
    return a + FP::FromRaw(static_cast<int64_t>(offset));
  }
};

SegmentFraction Fraction(u128 num, u128 den) {
  int excess = BitWidth(den) - 79;
  if (excess > 0) {
    num >>= excess;
    den >>= excess;
  }
  return {(num << 48) / den};
}

FPVector2 Along(FPVector2 a, FPVector2 ab, SegmentFraction f) { return {f.Along(a.x, ab.x), f.Along(a.y, ab.y)}; }
FPVector3 Along(FPVector3 a, FPVector3 ab, SegmentFraction f) {
  return {f.Along(a.x, ab.x), f.Along(a.y, ab.y), f.Along(a.z, ab.z)};
}

// The point of [a, b] nearest p: its position along a -> b, clamped.
template <typename V>
V NearestPoint(V p, V a, V b) {
  V ab = b - a;
  i128 num = DotRaw(p - a, ab);
  u128 den = SqrLengthRaw(ab);
  if (den == 0 || num <= 0) return a;
  if (static_cast<u128>(num) >= den) return b;
  return Along(a, ab, Fraction(static_cast<u128>(num), den));
}

template <typename V>
V Clamped(V v, FP maxLength) {
  if (maxLength.raw <= 0) return V{};
  if (SqrLengthRaw(v) <= Square(maxLength)) return v;
  return Normalized(v) * maxLength;
}

// Shrinks a 3D vector so that its components fit 31 bits; angles do not
// depend on length, and this keeps the squared cross product within 128 bits.
FPVector3 ForAngle(FPVector3 v) {
  uint64_t m = 0;
  for (FP c : {v.x, v.y, v.z}) {
    m = std::max(m, RawMagnitude(c.raw));
  }
  int excess = BitWidth(m) - 30;
  if (excess <= 0) return v;
  return {FP::FromRaw(v.x.raw >> excess), FP::FromRaw(v.y.raw >> excess), FP::FromRaw(v.z.raw >> excess)};
}

struct CrossAndDot {
  u128 crossLength;
  i128 dot;
};

CrossAndDot CrossDot(FPVector2 a, FPVector2 b) {
  return {Magnitude(Sub(Mul(a.x, b.y), Mul(a.y, b.x))), DotRaw(a, b)};
}

CrossAndDot CrossDot(FPVector3 a, FPVector3 b) {
  a = ForAngle(a);
  b = ForAngle(b);
  i128 cx = Mul(a.y, b.z) - Mul(a.z, b.y);
  i128 cy = Mul(a.z, b.x) - Mul(a.x, b.z);
  i128 cz = Mul(a.x, b.y) - Mul(a.y, b.x);
  u128 sum = Magnitude(cx) * Magnitude(cx) + Magnitude(cy) * Magnitude(cy) + Magnitude(cz) * Magnitude(cz);
  return {detail::Isqrt(sum), DotRaw(a, b)};
}

}  // namespace

FP Length(FPVector2 v) { return SqrtOfRawSum(FlooredSquare(v.x) + FlooredSquare(v.y)); }
FP Length(FPVector3 v) { return SqrtOfRawSum(FlooredSquare(v.x) + FlooredSquare(v.y) + FlooredSquare(v.z)); }
FP Distance(FPVector2 a, FPVector2 b) { return Length(a - b); }
FP Distance(FPVector3 a, FPVector3 b) { return Length(a - b); }

FPVector2 Normalized(FPVector2 v) {
  uint64_t length = detail::Isqrt(SqrLengthRaw(v));
  if (length == 0) return {};
  return {Unit(v.x, length), Unit(v.y, length)};
}

FPVector3 Normalized(FPVector3 v) {
  uint64_t length = detail::Isqrt(SqrLengthRaw(v));
  if (length == 0) return {};
  return {Unit(v.x, length), Unit(v.y, length), Unit(v.z, length)};
}

FPVector2 ClampMagnitude(FPVector2 v, FP maxLength) { return Clamped(v, maxLength); }
FPVector3 ClampMagnitude(FPVector3 v, FP maxLength) { return Clamped(v, maxLength); }

FPVector2 Reflect(FPVector2 v, FPVector2 n) { return v - n * (Dot(v, n) * 2); }
FPVector3 Reflect(FPVector3 v, FPVector3 n) { return v - n * (Dot(v, n) * 2); }

FPVector2 NearestPointOnSegment(FPVector2 p, FPVector2 a, FPVector2 b) { return NearestPoint(p, a, b); }
FPVector3 NearestPointOnSegment(FPVector3 p, FPVector3 a, FPVector3 b) { return NearestPoint(p, a, b); }

FPVector2 Rotate(FPVector2 v, FP radians) {
  FP c = FPMath::Cos(radians);
  FP s = FPMath::Sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

FPVector2 FromAngle(FP radians) { return {FPMath::Cos(radians), FPMath::Sin(radians)}; }

FP SignedAngleFromX(FPVector2 v) { return FPMath::Atan2(v.y, v.x); }

FP SignedAngleFromUp(FPVector2 v) {
  // atan2(-x, y), with -x taken as a magnitude so that INT64_MIN keeps its sign.
  return detail::Atan2Magnitudes(RawMagnitude(v.x.raw), v.x.raw > 0, RawMagnitude(v.y.raw), v.y.raw < 0);
}

FP AngleRadians(FPVector2 a, FPVector2 b) {
  CrossAndDot cd = CrossDot(a, b);
  return detail::Atan2Magnitudes(cd.crossLength, false, Magnitude(cd.dot), cd.dot < 0);
}

FP AngleRadians(FPVector3 a, FPVector3 b) {
  CrossAndDot cd = CrossDot(a, b);
  return detail::Atan2Magnitudes(cd.crossLength, false, Magnitude(cd.dot), cd.dot < 0);
}

FP AngleDegrees(FPVector2 a, FPVector2 b) {
  CrossAndDot cd = CrossDot(a, b);
  return detail::UpperAngleDegrees(cd.crossLength, Magnitude(cd.dot), cd.dot < 0);
}

FP AngleDegrees(FPVector3 a, FPVector3 b) {
  CrossAndDot cd = CrossDot(a, b);
  return detail::UpperAngleDegrees(cd.crossLength, Magnitude(cd.dot), cd.dot < 0);
}

}  // namespace sim
