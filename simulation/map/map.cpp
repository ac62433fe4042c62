/*
 * Names the map's authored fields for the visitor and converts its colliders, in order, to the
 * physics system's form.
 */
#include "simulation/map/map.h"

#include <bit>

#include "platform/sim/platform_prototypes.h"

namespace ts {

void MapCollider::VisitFields(sim::FieldVisitor& v) {
  v.Field("shape", shape);
  v.Field("position", position);
  v.Field("rotation", rotation);
  v.Field("radius", radius, {.min = sim::FP{}});
  v.Field("halfExtents", halfExtents);
  v.Field("layer", layer);
  v.Field("hasVerticalSpan", hasVerticalSpan);
  v.Field("bottom", bottom);
  v.Field("height", height, {.min = sim::FP{}});
  v.Field("tag", tag);
}

sim::StaticCollider2D MapCollider::ToStatic() const {
  sim::StaticCollider2D s;
  // Any shape other than a circle becomes a box, so radius and halfExtents are never both used.
  s.shape = shape == sim::ColliderShape::Circle ? sim::Shape2D::Circle(radius) : sim::Shape2D::Box(halfExtents);
  s.position = position;
  s.rotation = rotation;
  // Turns the one-bit mask into a layer index: bits of 8 give 3. An empty mask falls back to 0,
  // since countr_zero would return the type's bit width.
  s.layer = layer.bits != 0 ? std::countr_zero(layer.bits) : 0;  // validation asks for one bit
  s.hasVerticalSpan = hasVerticalSpan;
  s.bottom = bottom;
  s.height = height;
  s.tag = tag;
  return s;
}

void MapEntity::VisitFields(sim::FieldVisitor& v) {
  v.Field("name", name);
  v.Field("components", components);
}

std::vector<sim::StaticCollider2D> Map::StaticColliders() const {
  std::vector<sim::StaticCollider2D> out;
  out.reserve(colliders.size());
  for (const MapCollider& c : colliders) out.push_back(c.ToStatic());
  return out;
}

void Map::VisitFields(sim::FieldVisitor& v) {
  v.Field("colliders", colliders);
  v.Field("entities", entities);
  v.Field("ballBoundsMin", ballBoundsMin);
  v.Field("ballBoundsMax", ballBoundsMax);
  v.Field("botFieldCentre", botFieldCentre);
  // Raw 1 is the smallest positive fixed-point value, so this minimum excludes 0 itself.
  v.Field("botGoalPointX", botGoalPointX, {.min = sim::FP::FromRaw(1)});
}

}  // namespace ts
