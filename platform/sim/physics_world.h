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

// An entity's vertical span: its vertical transform's [position, position +
// height], or unbounded when it has none.
inline VerticalSpan SpanOf(const Frame& frame, EntityRef e) {
  const Transform2DVertical* v = frame.TryGet<Transform2DVertical>(e);
  return v != nullptr ? VerticalSpan::Of(v->position, v->height) : VerticalSpan::Unbounded();
}

namespace world_detail {
// Leaves out, before the rest of its view is built, a collider off `layers`
// (every layer when null) and then one for which near(position, reach) fails.
template <class Near, class Fn>
void Walk(const Frame& frame, std::span<const StaticCollider2D> statics, const LayerMask* layers, Near&& near,
          Fn&& fn) {
  // Filters are only offered on a writable frame; this walk writes nothing.
  Frame& f = const_cast<Frame&>(frame);
  for (auto [e, collider, transform] : f.Filter<PhysicsCollider2D, Transform2D>()) {
    if (collider->enabled == 0 || (layers != nullptr && !layers->Contains(collider->layer))) continue;
    ColliderView2D view;
    view.shape = ShapeOf(*collider);
    view.reach = BoundingRadius(view.shape);
    if (!near(transform->position, view.reach)) continue;
    view.entity = e;
    view.position = transform->position;
    view.rotation = transform->rotation;
    view.span = SpanOf(frame, e);
    view.layer = collider->layer;
    view.kind = collider->kind;
    view.isTrigger = collider->isTrigger != 0;
    fn(static_cast<const ColliderView2D&>(view));
  }
  for (size_t i = 0; i < statics.size(); ++i) {
    const StaticCollider2D& s = statics[i];
    if (layers != nullptr && !layers->Contains(s.layer)) continue;
    const FP reach = s.reach.raw > 0 ? s.reach : BoundingRadius(s.shape);
    if (!near(s.position, reach)) continue;
    ColliderView2D view;
    view.staticIndex = static_cast<int32_t>(i);
    view.tag = s.tag;
    view.shape = s.shape;
    view.position = s.position;
    view.rotation = s.rotation;
    view.reach = reach;
    view.span = s.Span();
    view.layer = s.layer;
    fn(static_cast<const ColliderView2D&>(view));
  }
}

inline bool Anywhere(FPVector2, FP) { return true; }
}  // namespace world_detail

// Calls fn(const ColliderView2D&) for every enabled collider of an entity
// with a 2D transform, in ascending entity index (entities marked for
// destruction are left out), then for every map collider in map order.
template <class Fn>
void ForEachCollider(const Frame& frame, std::span<const StaticCollider2D> statics, Fn&& fn) {
  world_detail::Walk(frame, statics, nullptr, world_detail::Anywhere, fn);
}

// The same for the colliders on one of `layers` only: a query's walk, which
// spares building the views of colliders it would refuse anyway.
template <class Fn>
void ForEachColliderOn(const Frame& frame, std::span<const StaticCollider2D> statics, LayerMask layers, Fn&& fn) {
  world_detail::Walk(frame, statics, &layers, world_detail::Anywhere, fn);
}

// The same again for those whose bounds also meet the circle of `reach`
// around `center` (BoundsMeet).
template <class Fn>
void ForEachColliderNear(const Frame& frame, std::span<const StaticCollider2D> statics, LayerMask layers,
                         FPVector2 center, FP reach, Fn&& fn) {
  world_detail::Walk(
      frame, statics, &layers, [&](FPVector2 position, FP r) { return BoundsMeet(center, reach, position, r); }, fn);
}

}  // namespace sim
