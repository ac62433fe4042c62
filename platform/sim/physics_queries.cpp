/*
 * Answers overlap and cast queries by walking nearby colliders, filtering them by the options, and
 * running the exact shape test on those left. Line and ray casts are reduced to a segment and
 * share Cast with the circle cast. Each query clears the caller's collection first, so one Hits2D
 * can be reused, and trims it only after the walk.
 */
#include "platform/sim/physics_queries.h"

#include "platform/sim/physics_geometry.h"
#include "platform/sim/physics_world.h"

namespace sim {
namespace {

bool Accepts(const ColliderView2D& c, const QueryOptions& o) {
  if (!o.layers.Contains(c.layer)) return false;
  if (!o.kinds.Contains(c.kind)) return false;
  // A trigger fails on Exclude and a solid collider on Only; Include lets both through.
  if (c.isTrigger ? o.triggers == TriggerFilter::Exclude : o.triggers == TriggerFilter::Only) return false;
  // Map colliders carry None, which is also the default for ignore; the validity test keeps them
  // from being dropped by that match.
  if (c.entity.IsValid() && c.entity == o.ignore) return false;
  return c.span.Meets(o.span);
}

Hit2D HitOf(const ColliderView2D& c) {
  Hit2D hit;
  hit.entity = c.entity;
  hit.staticIndex = c.staticIndex;
  hit.tag = c.tag;
  hit.kind = c.kind;
  hit.isTrigger = c.isTrigger;
  return hit;
}

void Finish(const QueryOptions& o, Hits2D& hits) {
  // Colliders are not visited by distance, so the nearest is known only once all have been
  // inserted.
  if (o.nearestOnly) hits.Truncate(1);
}

}  // namespace

void Physics2D::OverlapShape(const Shape2D& shape, FPVector2 position, FP rotation, const QueryOptions& options,
                             Hits2D& hits) const {
  hits.Clear();
  const PlacedShape2D placed = PlacedShape2D::At(shape, position, rotation);
  // The bounding radius covers the shape at any rotation, so the walk needs only the position.
  const FP reach = BoundingRadius(shape);
  ForEachColliderNear(frame_, map_, options.layers, position, reach, [&](const ColliderView2D& c) {
    if (!Accepts(c, options)) return;
    Contact2D contact;
    if (!Overlap(placed, c.Placed(), contact)) return;
    Hit2D hit = HitOf(c);
    hit.point = contact.point;
    hit.normal = contact.normal;
    hit.penetration = contact.penetration;
    hit.distance = Distance(position, contact.point);
    hits.Insert(hit);
  });
  Finish(options, hits);
}

void Physics2D::ShapeCast(FP radius, FPVector2 origin, FPVector2 translation, const QueryOptions& options,
                          Hits2D& hits) const {
  Cast(radius, false, origin, translation, options, hits);
}

void Physics2D::LineCast(FPVector2 from, FPVector2 to, const QueryOptions& options, Hits2D& hits) const {
  Cast(fp::Zero, true, from, to - from, options, hits);
}

void Physics2D::RayCast(FPVector2 origin, FPVector2 direction, FP length, const QueryOptions& options,
                        Hits2D& hits) const {
  // Only the direction counts, not its size: (3, 0) with length 16 moves by (16, 0).
  Cast(fp::Zero, true, origin, Normalized(direction) * length, options, hits);
}

void Physics2D::Cast(FP radius, bool segment, FPVector2 origin, FPVector2 translation, const QueryOptions& options,
                     Hits2D& hits) const {
  hits.Clear();
  const FP length = Length(translation);
  const FPVector2 end = origin + translation;
  // The translation may be negative, so the corners are sorted per axis before the radius is added
  // around them.
  const MapQueryBox box = MapQueryBox::Around({fp::Min(origin.x, end.x), fp::Min(origin.y, end.y)},
                                             {fp::Max(origin.x, end.x), fp::Max(origin.y, end.y)}, radius);
  ForEachColliderOn(frame_, map_, options.layers, box, [&](const ColliderView2D& c) {
    if (!Accepts(c, options)) return;
    // A cheap rejection before the exact cast: the path's closest point to the collider's position
    // must bring the two bounding circles together.
    const FPVector2 nearest = NearestPointOnSegment(c.position, origin, end);
    if (!BoundsMeet(nearest, radius, c.position, c.reach)) return;
    CastContact2D contact;
    const PlacedShape2D placed = c.Placed();
    const bool found = segment ? CastSegment(origin, translation, placed, contact)
                               : CastCircle(origin, radius, translation, placed, contact);
    if (!found) return;
    Hit2D hit = HitOf(c);
    hit.point = contact.point;
    hit.normal = contact.normal;
    hit.fraction = contact.fraction;
    // Fractions are of the whole translation: 0.25 of a length of 16 is a distance of 4.
    hit.distance = length * contact.fraction;
    hits.Insert(hit);
  });
  Finish(options, hits);
}

}  // namespace sim
