// What the physics system keeps in the frame between ticks: the colliders
// that overlapped at its last step, as two sorted sets of pairs. Comparing a
// step's pairs with these gives the enter, stay and exit notices, and since
// they live in the frame a rollback restores them with everything else.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sim/component.h"
#include "platform/sim/entity.h"
#include "platform/sim/frame_heap.h"

namespace sim {

// `owner` met `other`, an entity's collider or, when otherStatic >= 0, the
// map collider of that index (other is then None). In the trigger set the
// owner is the trigger's entity; in the contact set the owner is the lower
// entity of two solid colliders, or the entity that touches a map collider.
struct ColliderPair2D {
  EntityRef owner;
  EntityRef other;
  int32_t otherStatic = -1;
  int32_t unused = 0;

  friend bool operator==(const ColliderPair2D&, const ColliderPair2D&) = default;
};

// The order of both sets: by owner, then entities before map colliders, then
// the other's entity or map index.
bool PairBefore(const ColliderPair2D& a, const ColliderPair2D& b);

// A singleton, on an entity of its own that the physics system creates.
struct PhysicsState2D {
  FrameListRef<ColliderPair2D> triggers;
  FrameListRef<ColliderPair2D> contacts;
};

// How the platform registers PhysicsState2D: a singleton whose removal frees
// both sets and whose dump lists every pair, so that a frame dump shows where
// two devices' physics parted.
ComponentOptions PhysicsStateOptions();

}  // namespace sim
