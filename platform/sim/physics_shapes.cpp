/*
 * Derives a shape from a collider and a bounding radius from either, falling back to the shape
 * when the collider stores no positive radius.
 */
#include "platform/sim/physics_shapes.h"

namespace sim {

FP BoundingRadius(const Shape2D& shape) {
  // Centre to corner: half extents (3, 4) give 5.
  if (shape.type == ColliderShape::Box) return Length(shape.halfExtents);
  return shape.radius;
}

Shape2D ShapeOf(const PhysicsCollider2D& collider) {
  if (collider.shape == ColliderShape::Box) return Shape2D::Box(collider.halfExtents);
  return Shape2D::Circle(collider.radius);
}

FP BoundingRadius(const PhysicsCollider2D& collider) {
  if (collider.boundingRadius.raw > 0) return collider.boundingRadius;
  return BoundingRadius(ShapeOf(collider));
}

}  // namespace sim
