// The colliders of a frame as the physics sees them: every enabled entity
// collider, placed at its entity's 2D transform and spanning its vertical
// transform, then the map's colliders. Shared by the queries and the physics
// system, so that both see exactly the same world.
#pragma once

#include <span>
#include <string_view>

#include "platform/sim/entity.h"
#include "platform/sim/frame.h"
#include "platform/sim/layer_mask.h"
#include "platform/sim/physics_geometry.h"
#include "platform/sim/physics_map_grid.h"
#include "platform/sim/physics_shapes.h"
#include "platform/sim/transform.h"

namespace sim {

struct ColliderView2D {
  EntityRef entity;          // None for a map collider
  int32_t staticIndex = -1;  // the map collider's index, -1 for an entity's
  std::string_view tag;
  Shape2D shape;
  FPVector2 position;
  FP rotation;
  FP reach;  // BoundingRadius(shape)
  VerticalSpan span;
  int32_t layer = 0;
  ColliderKind kind = ColliderKind::Static;
  bool isTrigger = false;

  PlacedShape2D Placed() const { return PlacedShape2D::At(shape, position, rotation); }
  bool IsMapCollider() const { return staticIndex >= 0; }
};

// The view of map collider `index`, with its bounding radius.
inline ColliderView2D MapColliderView(const StaticCollider2D& s, size_t index, FP reach) {
  ColliderView2D view;
  view.staticIndex = static_cast<int32_t>(index);
  view.tag = s.tag;
  view.shape = s.shape;
  view.position = s.position;
  view.rotation = s.rotation;
  view.reach = reach;
  view.span = s.Span();
  view.layer = s.layer;
  return view;
}

// An entity's vertical span: its vertical transform's [position, position +
// height], or unbounded when it has none.
inline VerticalSpan SpanOf(const Frame& frame, EntityRef e) {
  const Transform2DVertical* v = frame.TryGet<Transform2DVertical>(e);
  return v != nullptr ? VerticalSpan::Of(v->position, v->height) : VerticalSpan::Unbounded();
}

// The square a query's walk of the map covers, for the map's grid: whatever
// lies outside it, BoundsMeet refuses. `use` is false for a query the grid
// cannot bound (an unbounded reach, a point off the plane): it walks the map.
struct MapQueryBox {
  bool use = false;
  FPVector2 lo, hi;

  // Around BoundsMeet's circle (center, reach); the margin covers its couple
  // of raw units and a nearest point rounded just off its segment.
  static MapQueryBox Around(FPVector2 lo, FPVector2 hi, FP reach) {
    constexpr int64_t kMargin = 64;
    constexpr int64_t kMax = kMaxPhysicsCoordinate.raw;
    MapQueryBox b;
    const int64_t r = reach.raw;
    if (r < 0 || r > kMax) return b;
    for (int64_t v : {lo.x.raw, lo.y.raw, hi.x.raw, hi.y.raw})
      if (v <= -kMax || v >= kMax) return b;
    b.use = true;
    b.lo = {FP::FromRaw(lo.x.raw - r - kMargin), FP::FromRaw(lo.y.raw - r - kMargin)};
    b.hi = {FP::FromRaw(hi.x.raw + r + kMargin), FP::FromRaw(hi.y.raw + r + kMargin)};
    return b;
  }
};

// The map's colliders as the walks take them: in map order, with the grid
// (when the map has one) to pass over those far from a query, and their
// views (when worked out beforehand: the map never moves).
struct MapColliders2D {
  std::span<const StaticCollider2D> colliders;
  const MapGrid2D* grid = nullptr;
  std::span<const ColliderView2D> views;  // by map index, or empty

  // fn(index) for each collider that may lie in `box`, ascending.
  template <class Fn>
  void ForEachIn(const MapQueryBox& box, Fn&& fn) const {
    if (grid != nullptr && box.use) {
      grid->ForEachNear(box.lo, box.hi, fn);
      return;
    }
    for (size_t i = 0; i < colliders.size(); ++i) fn(i);
  }
};

namespace world_detail {

// A box's bounding radius is a square root; |x| + |y| bounds it from above
// for free, which lets a walk pass over far boxes before taking the root.
// False when the half extents are too large to add.
inline bool BoxReachAbove(const Shape2D& shape, FP& reach) {
  constexpr int64_t kLarge = int64_t{1} << 40;
  const int64_t x = fp::Abs(shape.halfExtents.x).raw, y = fp::Abs(shape.halfExtents.y).raw;
  if (x < 0 || y < 0 || x > kLarge || y > kLarge) return false;
  reach = FP::FromRaw(x + y + 1);
  return true;
}

// BoundsMeet's circle of a walk that only wants colliders near it.
struct NearCircle {
  FPVector2 center;
  FP reach;
};

// Leaves out, before the rest of its view is built, a collider off `layers`
// (every layer when null) and then one whose bounds do not meet `near` (when
// given); the map's colliders come from the part of the map `box` covers.
// The bounding radius of an entity's collider shape, worked out on the spot.
struct ShapeReach {
  FP operator()(EntityRef, const Shape2D& shape) const { return BoundingRadius(shape); }
};

template <class Reach, class Fn>
void Walk(const Frame& frame, const MapColliders2D& map, const LayerMask* layers, const NearCircle* near,
          const MapQueryBox& box, Reach&& reachOf, Fn&& fn) {
  // Filters are only offered on a writable frame; this walk writes nothing.
  Frame& f = const_cast<Frame&>(frame);
  for (auto [e, collider, transform] : f.Filter<PhysicsCollider2D, Transform2D>()) {
    if (collider->enabled == 0 || (layers != nullptr && !layers->Contains(collider->layer))) continue;
    ColliderView2D view;
    view.shape = ShapeOf(*collider);
    if (near != nullptr) {
      // The bound only ever refuses what the exact reach refuses too: with a
      // reach of 0 or more on both sides, BoundsMeet grows with the reach.
      FP above;
      if (view.shape.type == ColliderShape::Box && near->reach.raw >= 0 && BoxReachAbove(view.shape, above) &&
          !BoundsMeet(near->center, near->reach, transform->position, above))
        continue;
      view.reach = reachOf(e, view.shape);
      if (!BoundsMeet(near->center, near->reach, transform->position, view.reach)) continue;
    } else {
      view.reach = reachOf(e, view.shape);
    }
    view.entity = e;
    view.position = transform->position;
    view.rotation = transform->rotation;
    view.span = SpanOf(frame, e);
    view.layer = collider->layer;
    view.kind = collider->kind;
    view.isTrigger = collider->isTrigger != 0;
    fn(static_cast<const ColliderView2D&>(view));
  }
  if (!map.views.empty()) {
    map.ForEachIn(box, [&](size_t i) {
      const ColliderView2D& view = map.views[i];
      if (layers != nullptr && !layers->Contains(view.layer)) return;
      if (near != nullptr && !BoundsMeet(near->center, near->reach, view.position, view.reach)) return;
      fn(view);
    });
    return;
  }
  map.ForEachIn(box, [&](size_t i) {
    const StaticCollider2D& s = map.colliders[i];
    if (layers != nullptr && !layers->Contains(s.layer)) return;
    const FP reach = s.reach.raw > 0 ? s.reach : BoundingRadius(s.shape);
    if (near != nullptr && !BoundsMeet(near->center, near->reach, s.position, reach)) return;
    fn(static_cast<const ColliderView2D&>(MapColliderView(s, i, reach)));
  });
}

}  // namespace world_detail

// Calls fn(const ColliderView2D&) for every enabled collider of an entity
// with a 2D transform, in ascending entity index (entities marked for
// destruction are left out), then for every map collider in map order.
template <class Fn>
void ForEachCollider(const Frame& frame, const MapColliders2D& map, Fn&& fn) {
  world_detail::Walk(frame, map, nullptr, nullptr, MapQueryBox{}, world_detail::ShapeReach{}, fn);
}
// The same with the entities' bounding radii from reachOf(EntityRef, const
// Shape2D&), which must give BoundingRadius(shape).
template <class Reach, class Fn>
void ForEachCollider(const Frame& frame, const MapColliders2D& map, Reach&& reachOf, Fn&& fn) {
  world_detail::Walk(frame, map, nullptr, nullptr, MapQueryBox{}, reachOf, fn);
}

// The same for the colliders on one of `layers` only, and of the map only
// those `box` may hold: a query's walk, which spares building the views of
// colliders it would refuse anyway.
template <class Fn>
void ForEachColliderOn(const Frame& frame, const MapColliders2D& map, LayerMask layers, const MapQueryBox& box,
                       Fn&& fn) {
  world_detail::Walk(frame, map, &layers, nullptr, box, world_detail::ShapeReach{}, fn);
}

// The same again for those whose bounds also meet the circle of `reach`
// around `center` (BoundsMeet).
template <class Fn>
void ForEachColliderNear(const Frame& frame, const MapColliders2D& map, LayerMask layers, FPVector2 center, FP reach,
                         Fn&& fn) {
  const world_detail::NearCircle near{center, reach};
  world_detail::Walk(frame, map, &layers, &near, MapQueryBox::Around(center, center, reach), world_detail::ShapeReach{},
                     fn);
}

}  // namespace sim
