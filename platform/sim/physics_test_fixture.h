// A small physics world for the tests: a frame with only the platform's
// component types, entities with colliders placed in it, and map colliders.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sim/frame.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/physics_shapes.h"
#include "platform/sim/transform.h"

namespace sim::test {

// Unscoped, so the names convert to the int32_t layer fields without a cast.
enum TestLayer : int32_t { kPlayer = 0, kBall = 1, kArena = 2, kAbility = 3 };

inline FPVector2 V(FP x, FP y) { return {x, y}; }

struct ColliderSpec {
  Shape2D shape = Shape2D::Circle(fp::One);
  int32_t layer = kPlayer;
  ColliderKind kind = ColliderKind::Dynamic;
  bool trigger = false;
  FP rotation = {};
  // When false the entity gets no vertical transform, bottom and height are ignored, and its span
  // is unbounded, so it meets colliders at every height.
  bool vertical = false;  // with a vertical transform [bottom, bottom + height]
  FP bottom = {};
  FP height = {};
};

// Each component store has room for all the entities, so every entity can carry all three
// components.
inline std::shared_ptr<const FrameLayout> PhysicsLayout(int32_t entities = 32) {
  FrameConfig c;
  c.entityCapacity = entities;
  c.heapBytes = 4096;
  c.Capacity<Transform2D>(entities).Capacity<Transform2DVertical>(entities).Capacity<PhysicsCollider2D>(entities);
  return FrameLayout::Create(ComponentRegistry(), c);
}

inline EntityRef AddCollider(Frame& f, FPVector2 position, const ColliderSpec& spec) {
  EntityRef e = f.Create();
  f.Add<Transform2D>(e, Transform2D{position, spec.rotation});
  // With bottom 2 and height -1 the span becomes [1, 2].
  if (spec.vertical) f.Add<Transform2DVertical>(e, Transform2DVertical{spec.bottom, spec.height});
  PhysicsCollider2D c{};
  c.shape = spec.shape.type;
  c.kind = spec.kind;
  c.layer = spec.layer;
  c.isTrigger = spec.trigger ? 1 : 0;
  c.enabled = 1;
  // Both sizes are copied whatever the type; ShapeOf reads only the one that the type selects.
  c.radius = spec.shape.radius;
  c.halfExtents = spec.shape.halfExtents;
  f.Add<PhysicsCollider2D>(e, c);
  return e;
}

// Takes half extents, so (3, 1) makes a wall 6 by 2. It has no vertical span of its own and
// therefore blocks at every height.
inline StaticCollider2D Wall(FPVector2 position, FPVector2 halfExtents, std::string tag = {}) {
  StaticCollider2D s;
  s.shape = Shape2D::Box(halfExtents);
  s.position = position;
  s.layer = kArena;
  s.tag = std::move(tag);
  return s;
}

}  // namespace sim::test
