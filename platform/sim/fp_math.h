// FPMath: square root and trigonometry on FP, integer-only and identical on
// every device. Sine, cosine and arctangent interpolate the committed tables of
// fp_math_tables.cpp; nothing here computes with floating point.
//
// Angles are radians. Sin and Cos accept any angle: it is reduced as
// sign x (|a| mod 2pi_raw) in unsigned arithmetic (2pi_raw = 411774), so sin is
// odd, cos is even and INT64_MIN is an ordinary angle. The reduced circle is
// split at the raw constants pi/2, pi and 3pi/2, so the values there are exact:
// sin(pi/2) = 1, cos(pi/2) = 0, sin(pi) = 0, cos(pi) = -1. Elsewhere sin, cos and
// atan2 are within one raw unit of the true value rounded to nearest.
#pragma once

#include <cstdint>

#include "platform/sim/fp.h"

namespace sim::FPMath {

// The exact floor of the square root; negative numbers give 0.
FP Sqrt(FP v);
FP Sin(FP radians);
FP Cos(FP radians);
// Sin / Cos; where the cosine is exactly 0 it gives +-UseableMax.
FP Tan(FP radians);
// The angle of (x, y) from +x, in -pi..pi; atan2(0, 0) is 0, atan2(0, -1) is
// +pi, and the axes give exactly the raw constants 0, +-pi/2 and pi.
FP Atan2(FP y, FP x);

}  // namespace sim::FPMath

namespace sim::detail {

// Shared with the vector geometry, which works on exact 128-bit products.
using u128 = unsigned __int128;

// floor(sqrt(x)).
uint64_t Isqrt(u128 x);
// The number of bits needed to write x (0 for 0).
int BitWidth(u128 x);
// |raw| without overflow: INT64_MIN gives 2^63.
constexpr uint64_t RawMagnitude(int64_t raw) {
  return raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
}
// Atan2 of the point (+-ay, +-ax) given as magnitudes and signs, with the same
// rounding as FPMath::Atan2.
FP Atan2Magnitudes(u128 ay, bool yNegative, u128 ax, bool xNegative);
// The angle of (ay, +-ax) (upper half plane) in degrees, 0..180, rounded to
// nearest from the unrounded radians so that right and straight angles are
// exactly 90 and 180.
FP UpperAngleDegrees(u128 ay, u128 ax, bool xNegative);

}  // namespace sim::detail
