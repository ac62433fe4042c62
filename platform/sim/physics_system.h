// PhysicsSystem2D: the first system of every match's list. It moves nothing
// (the game moves characters and the ball itself); each tick it finds which
// colliders overlap and tells the systems what changed since its last step:
//
//  - trigger pairs (a trigger collider and any other collider it overlaps or
//    touches): first every exit (ISignalOnTriggerExit2D) of a pair that no
//    longer overlaps, then every enter (ISignalOnTriggerEnter2D) of a new
//    pair, then every stay (ISignalOnTriggerStay2D), each kind in pair order
//    (by trigger entity, then the other). Exits come first so that a
//    character moved from one zone into another in one tick leaves the old
//    zone before it enters the new one;
//  - solid contact pairs (two solid colliders): ISignalOnCollisionEnter2D
//    when a pair begins, once to each entity of the pair, with the middle of
//    the overlap as contact point and whether the other collider is static.
//
// Pairs need at least one collider that is not static, so the map's colliders
// and static entity colliders (goals, areas, boards) never pair with each
// other. A trigger of two triggers gives a pair each way. A teleported entity
// exits and enters on the next step, like any other move; an entity
// destroyed or a collider disabled or removed gives its exits on the next
// step too, naming the entity even though it is gone.
//
// The map's colliders come with the system, so the queries can find them:
// Physics2D::Of(frame) queries the frame's entities and this system's map,
// whose views and grid (physics_map_grid.h) are worked out once.
#pragma once

#include <span>
#include <vector>

#include "platform/sim/engine_signals.h"
#include "platform/sim/physics_geometry.h"
#include "platform/sim/physics_map_grid.h"
#include "platform/sim/physics_pairs.h"
#include "platform/sim/physics_queries.h"
#include "platform/sim/physics_world.h"
#include "platform/sim/system.h"

namespace sim {

class PhysicsSystem2D : public System {
 public:
  explicit PhysicsSystem2D(std::vector<StaticCollider2D> mapColliders = {});

  // Creates the frame's PhysicsState2D with its two empty pair sets, and
  // room in the scratch lists for the most pairs the frame can hold.
  void Init(Frame& f) override;
  void Update(Frame& f) override;

  std::span<const StaticCollider2D> MapColliders() const { return mapColliders_; }
  // The map's colliders with their grid, as the queries walk them.
  MapColliders2D Map() const { return {mapColliders_, &mapGrid_, mapViews_}; }

 private:
  struct Contact {
    ColliderPair2D pair;
    FPVector2 point;
    bool ownerStatic, otherStatic;  // the colliders' kinds are static
  };

  void FindPairs(const Frame& f);
  // BoundingRadius(shape) of entity `index`'s collider; a box's comes from
  // the last one worked out for that entity while its size stays the same.
  FP ReachOf(int32_t index, const Shape2D& shape);

  std::vector<StaticCollider2D> mapColliders_;
  std::vector<PlacedShape2D> mapPlaced_;  // by map index
  std::vector<ColliderView2D> mapViews_;  // by map index
  MapGrid2D mapGrid_;
  // A box's bounding radius costs a square root and boxes seldom change
  // size: the last radius of each entity's box, with the size it is of.
  // Never state: a pure function of the size, whatever frame asks.
  struct BoxReach {
    FPVector2 halfExtents;
    FP reach;
    bool known = false;
  };
  std::vector<BoxReach> boxReach_;  // by entity index
  // Scratch for one step, kept to spare the allocations; never state.
  std::vector<ColliderView2D> colliders_;
  std::vector<PlacedShape2D> placed_;
  std::vector<ColliderPair2D> triggers_;
  std::vector<Contact> contacts_;
  std::vector<ColliderPair2D> exits_, enters_, stays_;
  std::vector<Contact> begins_;
};

// The frame's physics state; created by the physics system when missing.
PhysicsState2D& PhysicsStateOf(Frame& f);

}  // namespace sim
