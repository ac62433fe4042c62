// PhysicsCollider2D: an entity's collider for the physics queries. It sits at
// the entity's Transform2D (rotated by it) and spans its Transform2DVertical.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"

namespace sim {

enum class ColliderShape : int32_t { Circle = 0, Box = 1 };
enum class ColliderKind : int32_t { Static = 0, Kinematic = 1, Dynamic = 2 };

struct PhysicsCollider2D {
  ColliderShape shape;
  ColliderKind kind;
  int32_t layer;      // layer index (0..31); queries filter by a mask of these
  int32_t isTrigger;  // boolean: overlaps give trigger notices, never contacts
  int32_t enabled;    // boolean: a disabled collider meets nothing
  int32_t unused;
  FP radius;              // circles
  FPVector2 halfExtents;  // boxes, in the entity's rotated frame
  // Radius of a circle enclosing the shape, for broad tests; settable.
  FP boundingRadius;
};

uint64_t FieldHash(const PhysicsCollider2D& c);
void AppendDump(std::string& out, const PhysicsCollider2D& c);

}  // namespace sim
