// The narrow phase of the physics: exact fixed-point tests between one shape
// and one collider. Squared lengths and the quadratic of a cast are computed
// on the raw values in 128 bits, so nothing is lost to flooring before the
// final square root or quotient.
//
// Coordinates (centres and translations) must lie within
// kMaxPhysicsCoordinate of the origin; a pair outside that range never meets,
// which keeps every product inside 128 bits.
#pragma once

#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/physics_shapes.h"

namespace sim {

inline constexpr FP kMaxPhysicsCoordinate = FP::FromInt(16384);

// A shape placed on the plane: its centre and, for a box, the unit axes of
// its rotation (cos, sin) and (-sin, cos), taken once from the sine table.
// A circle keeps the plain axes, which nothing reads.
struct PlacedShape2D {
  Shape2D shape;
  FPVector2 center;
  FPVector2 axisX{fp::One, fp::Zero};
  FPVector2 axisY{fp::Zero, fp::One};

  static PlacedShape2D At(const Shape2D& shape, FPVector2 center, FP rotation);
};

// Whether two circles around shapes can meet: the cheap test before an exact
// one. It errs towards meeting by a couple of raw units, for the bounding
// radii rounded down.
// Inline: the physics asks it for every pair of colliders each tick.
inline bool BoundsMeet(FPVector2 a, FP radiusA, FPVector2 b, FP radiusB) {
  constexpr int64_t kMax = kMaxPhysicsCoordinate.raw;
  const auto inRange = [](FPVector2 v) {
    return v.x.raw > -kMax && v.x.raw < kMax && v.y.raw > -kMax && v.y.raw < kMax;
  };
  if (!inRange(a) || !inRange(b)) return false;
  const FPVector2 d = a - b;
  const FP reach = radiusA + radiusB + FP::FromRaw(2);
  // Apart along one axis by more than the reach is apart for sure; most
  // pairs end here, before the products.
  if (reach.raw >= 0 && (d.x.raw > reach.raw || -d.x.raw > reach.raw || d.y.raw > reach.raw || -d.y.raw > reach.raw))
    return false;
  using i128 = __int128;
  const i128 dot = static_cast<i128>(d.x.raw) * d.x.raw + static_cast<i128>(d.y.raw) * d.y.raw;
  return dot <= static_cast<i128>(reach.raw) * reach.raw;
}

// How a shape overlaps a collider, seen from the shape: `normal` is the unit
// direction that moves the shape out of the collider, `penetration` how far it
// has to move (0 when they only touch), and `point` lies on the collider's
// surface where the shape reaches deepest into it (for two boxes, the middle
// of the overlapping edge).
struct Contact2D {
  FPVector2 point;
  FPVector2 normal;
  FP penetration;
};

// True when the two overlap or touch.
bool Overlap(const PlacedShape2D& shape, const PlacedShape2D& collider, Contact2D& contact);

// Where a moving shape first meets a collider: the fraction (0..1) of the
// translation travelled, the point on the collider's surface and the
// collider's unit normal there, facing the mover.
struct CastContact2D {
  FP fraction;
  FPVector2 point;
  FPVector2 normal;
};

// A circle moved from `origin` by `translation` (of radius 0: CastSegment).
// A circle already overlapping the collider (penetration above 0) hits at
// fraction 0 with the separating normal, whatever its direction; one that
// only touches it at the start hits at 0 when it moves inwards and is free to
// move away or along.
bool CastCircle(FPVector2 origin, FP radius, FPVector2 translation, const PlacedShape2D& collider,
                CastContact2D& hit);

// The segment from `origin` to `origin + translation`: a circle of radius 0,
// except that a segment starting strictly inside the collider hits at
// fraction 0 at the origin, with the normal against its direction.
bool CastSegment(FPVector2 origin, FPVector2 translation, const PlacedShape2D& collider, CastContact2D& hit);

}  // namespace sim
