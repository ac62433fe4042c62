// FPVector2 and FPVector3: plain aggregates of FP, trivially copyable and
// without padding, so they can sit in the frame and be hashed as bytes.
//
// Products follow FP's rules (each component product floors). Where a result
// only depends on direction (Normalized, the angles, NearestPointOnSegment)
// the exact 128-bit products of the raw values are used instead, so short
// vectors keep their direction rather than vanishing under the floor.
#pragma once

#include <type_traits>

#include "platform/sim/fp.h"

namespace sim {

struct FPVector2 {
  FP x, y;

  static constexpr FPVector2 Zero() { return {}; }
  static constexpr FPVector2 Up() { return {fp::Zero, fp::One}; }
  static constexpr FPVector2 Right() { return {fp::One, fp::Zero}; }

  friend constexpr FPVector2 operator+(FPVector2 a, FPVector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr FPVector2 operator-(FPVector2 a, FPVector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr FPVector2 operator-(FPVector2 a) { return {-a.x, -a.y}; }
  friend constexpr FPVector2 operator*(FPVector2 a, FP s) { return {a.x * s, a.y * s}; }
  friend constexpr FPVector2 operator*(FP s, FPVector2 a) { return a * s; }
  // Each component truncates toward zero; a zero divisor gives the zero vector.
  friend constexpr FPVector2 operator/(FPVector2 a, FP s) { return {a.x / s, a.y / s}; }
  constexpr FPVector2& operator+=(FPVector2 b) { return *this = *this + b; }
  constexpr FPVector2& operator-=(FPVector2 b) { return *this = *this - b; }
  constexpr FPVector2& operator*=(FP s) { return *this = *this * s; }
  friend constexpr bool operator==(FPVector2, FPVector2) = default;
};

struct FPVector3 {
  FP x, y, z;

  static constexpr FPVector3 Zero() { return {}; }
  static constexpr FPVector3 Up() { return {fp::Zero, fp::One, fp::Zero}; }

  friend constexpr FPVector3 operator+(FPVector3 a, FPVector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr FPVector3 operator-(FPVector3 a, FPVector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr FPVector3 operator-(FPVector3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr FPVector3 operator*(FPVector3 a, FP s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr FPVector3 operator*(FP s, FPVector3 a) { return a * s; }
  friend constexpr FPVector3 operator/(FPVector3 a, FP s) { return {a.x / s, a.y / s, a.z / s}; }
  constexpr FPVector3& operator+=(FPVector3 b) { return *this = *this + b; }
  constexpr FPVector3& operator-=(FPVector3 b) { return *this = *this - b; }
  constexpr FPVector3& operator*=(FP s) { return *this = *this * s; }
  friend constexpr bool operator==(FPVector3, FPVector3) = default;
};

static_assert(std::is_trivially_copyable_v<FPVector2> && sizeof(FPVector2) == 2 * sizeof(FP));
static_assert(std::is_trivially_copyable_v<FPVector3> && sizeof(FPVector3) == 3 * sizeof(FP));

constexpr FP Dot(FPVector2 a, FPVector2 b) { return a.x * b.x + a.y * b.y; }
constexpr FP Dot(FPVector3 a, FPVector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The 2D cross product a.x * b.y - a.y * b.x: positive when b is counter-clockwise of a.
constexpr FP Cross(FPVector2 a, FPVector2 b) { return a.x * b.y - a.y * b.x; }
constexpr FPVector3 Cross(FPVector3 a, FPVector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

constexpr FP SqrLength(FPVector2 v) { return v.x * v.x + v.y * v.y; }
constexpr FP SqrLength(FPVector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
// FPMath::Sqrt of the squared length, each product floored before adding; the
// sum is kept in 128 bits so long vectors do not overflow.
FP Length(FPVector2 v);
FP Length(FPVector3 v);
FP Distance(FPVector2 a, FPVector2 b);
FP Distance(FPVector3 a, FPVector3 b);

// The vector of length one along v; the zero vector gives the zero vector.
FPVector2 Normalized(FPVector2 v);
FPVector3 Normalized(FPVector3 v);
// v, shortened to maxLength when longer; a maxLength of 0 or less gives zero.
FPVector2 ClampMagnitude(FPVector2 v, FP maxLength);
FPVector3 ClampMagnitude(FPVector3 v, FP maxLength);
// v mirrored on the surface with unit normal n: v - 2 (v . n) n.
FPVector2 Reflect(FPVector2 v, FPVector2 n);
FPVector3 Reflect(FPVector3 v, FPVector3 n);
// The point of the segment [a, b] closest to p; a when the segment is a point.
FPVector2 NearestPointOnSegment(FPVector2 p, FPVector2 a, FPVector2 b);
FPVector3 NearestPointOnSegment(FPVector3 p, FPVector3 a, FPVector3 b);

// v rotated counter-clockwise by an angle in radians:
// (x cos - y sin, x sin + y cos), each product floored.
FPVector2 Rotate(FPVector2 v, FP radians);
// (cos, sin) of the angle.
FPVector2 FromAngle(FP radians);

// Facings: the signed angle of v from +x, counter-clockwise positive, -pi..pi.
FP SignedAngleFromX(FPVector2 v);
// Input directions: the signed angle of v from up (0, 1), counter-clockwise
// positive, -pi..pi; (0, -1) gives +pi (raw 205887), the zero vector 0.
FP SignedAngleFromUp(FPVector2 v);
// The unsigned angle between a and b, 0..180 degrees; 0 when either is zero.
FP AngleDegrees(FPVector2 a, FPVector2 b);
FP AngleDegrees(FPVector3 a, FPVector3 b);
// The unsigned angle between a and b, 0..pi radians; 0 when either is zero.
FP AngleRadians(FPVector2 a, FPVector2 b);
FP AngleRadians(FPVector3 a, FPVector3 b);

}  // namespace sim
