// The physics queries of the 2.5D world: overlap of a shape, circle cast,
// line cast and ray cast, against the entity colliders of a frame and the
// map's colliders. All of it is fixed point; hits come back in the order of
// physics_hits.h, and the queries change nothing in the frame.
//
//   sim::Physics2D physics(frame, statics);
//   sim::QueryOptions o;
//   o.layers = arenaMask;
//   o.span = sim::VerticalSpan::Of(vertical.position, vertical.height);
//   sim::Hits2D hits;
//   physics.OverlapShape(shape, position, rotation, o, hits);
//   for (const sim::Hit2D& hit : hits) ...
//
// The 2.5D rule: a collider meets a query only when its vertical span meets
// the query's (touching counts); map colliders without an authored span are
// unbounded. Shapes that touch without overlapping count as meeting too.
#pragma once

#include <cstdint>
#include <span>

#include "platform/sim/entity.h"
#include "platform/sim/frame.h"
#include "platform/sim/layer_mask.h"
#include "platform/sim/physics_hits.h"
#include "platform/sim/physics_shapes.h"
#include "platform/sim/physics_world.h"

namespace sim {

inline constexpr LayerMask kAllLayers{0xFFFFFFFFu};

// Which body kinds a query meets; map colliders are static.
struct ColliderKinds {
  uint8_t bits = 0b111;

  static constexpr ColliderKinds All() { return {}; }
  static constexpr ColliderKinds Of(ColliderKind k) { return {static_cast<uint8_t>(1u << static_cast<int>(k))}; }
  friend constexpr ColliderKinds operator|(ColliderKinds a, ColliderKinds b) {
    return {static_cast<uint8_t>(a.bits | b.bits)};
  }
  constexpr bool Contains(ColliderKind k) const { return (bits >> static_cast<int>(k) & 1u) != 0; }
};

enum class TriggerFilter : uint8_t { Include, Exclude, Only };

struct QueryOptions {
  LayerMask layers = kAllLayers;
  // The query's vertical position and extent. Unbounded when left alone;
  // gameplay passes the span of whoever asks.
  VerticalSpan span = VerticalSpan::Unbounded();
  ColliderKinds kinds = ColliderKinds::All();
  TriggerFilter triggers = TriggerFilter::Include;
  // A collider to leave out, typically the caster's own.
  EntityRef ignore = EntityRef::None();
  // Keep only the nearest hit.
  bool nearestOnly = false;
};

class Physics2D {
 public:
  // Queries over the frame's entity colliders and the given map colliders.
  // Both must outlive the Physics2D.
  Physics2D(const Frame& frame, std::span<const StaticCollider2D> statics) : frame_(frame), map_{statics, nullptr, {}} {}
  // The same with the map's grid and views (physics_world.h), which must be
  // made from exactly its colliders.
  Physics2D(const Frame& frame, const MapColliders2D& map) : frame_(frame), map_(map) {}
  // Inside a tick: the frame's colliders and the map colliders of the
  // physics system in the frame's system list (none without one).
  static Physics2D Of(const Frame& frame);

  // The colliders that a shape at `position`, turned by `rotation`, overlaps
  // or touches; each hit with its contact point, normal and penetration.
  void OverlapShape(const Shape2D& shape, FPVector2 position, FP rotation, const QueryOptions& options,
                    Hits2D& hits) const;

  // The colliders that a circle moved from `origin` by `translation` meets,
  // each at the fraction of the way where it first touches. A collider the
  // circle already overlaps is a hit at fraction 0 with the normal that
  // separates them.
  void ShapeCast(FP radius, FPVector2 origin, FPVector2 translation, const QueryOptions& options, Hits2D& hits) const;

  // The colliders that the segment from `from` to `to` enters; one starting
  // inside a collider hits it at fraction 0, at `from`.
  void LineCast(FPVector2 from, FPVector2 to, const QueryOptions& options, Hits2D& hits) const;
  // The same along a direction (normalised here) for a length.
  void RayCast(FPVector2 origin, FPVector2 direction, FP length, const QueryOptions& options, Hits2D& hits) const;

  std::span<const StaticCollider2D> StaticColliders() const { return map_.colliders; }

 private:
  void Cast(FP radius, bool segment, FPVector2 origin, FPVector2 translation, const QueryOptions& options,
            Hits2D& hits) const;

  const Frame& frame_;
  MapColliders2D map_;
};

}  // namespace sim
