// The shapes of the 2.5D physics. Everything lives on the pitch plane (x, y);
// height is handled apart, as a vertical span per collider and per query: a
// collider meets a query only when their spans meet.
#pragma once

#include <string>

#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/physics_collider.h"

namespace sim {

// A circle, or a box given by its half extents along its own rotated axes.
// Shapes sit centred on their position.
struct Shape2D {
  ColliderShape type = ColliderShape::Circle;
  FP radius;
  FPVector2 halfExtents;

  static constexpr Shape2D Circle(FP radius) { return {ColliderShape::Circle, radius, {}}; }
  static constexpr Shape2D Box(FPVector2 halfExtents) { return {ColliderShape::Box, {}, halfExtents}; }
};

// The smallest circle around the shape, centred on its position.
FP BoundingRadius(const Shape2D& shape);

// The shape of an entity's collider.
Shape2D ShapeOf(const PhysicsCollider2D& collider);
// The collider's radius as gameplay reads it: the authored bounding radius
// when one is set, else the shape's own.
FP BoundingRadius(const PhysicsCollider2D& collider);

// A closed vertical interval [bottom, top]. Two spans meet when they share a
// point, so touching spans meet and a span of height 0 is a single height.
struct VerticalSpan {
  FP bottom = fp::MinValue;
  FP top = fp::MaxValue;

  // From a vertical position and an extent; a negative extent reaches down.
  static constexpr VerticalSpan Of(FP position, FP height) {
    FP end = position + height;
    return height.raw < 0 ? VerticalSpan{end, position} : VerticalSpan{position, end};
  }
  static constexpr VerticalSpan Unbounded() { return {}; }

  constexpr bool Meets(VerticalSpan other) const { return bottom <= other.top && other.bottom <= top; }
};

// A collider of the map that belongs to no entity: the pitch's walls. Map
// colliders are always static and solid (trigger zones are map entities, so
// that their notices can name an owner). Without an authored span a map
// collider reaches from the ground to the sky and beyond.
struct StaticCollider2D {
  Shape2D shape;
  FPVector2 position;
  FP rotation;
  int32_t layer = 0;
  bool hasVerticalSpan = false;
  FP bottom;  // with hasVerticalSpan: the span [bottom, bottom + height]
  FP height;
  std::string tag;  // optional, e.g. "GoalTag"; queries report it with each hit
  // BoundingRadius(shape), which the physics system works out once when it
  // takes the map (a box's costs a square root); 0 leaves it to each use.
  FP reach;

  VerticalSpan Span() const { return hasVerticalSpan ? VerticalSpan::Of(bottom, height) : VerticalSpan::Unbounded(); }
};

}  // namespace sim
