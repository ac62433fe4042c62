/*
 * Gives designers' templates a way to fill the platform's components. VisitFields offers each
 * field by name, with a lower bound of zero on heights and radii; Validate adds the checks a
 * single bound cannot express; Materialize then copies the stored values into the live component.
 * The copies ignore the frame and context, so a component depends on its prototype alone.
 */
#include "platform/sim/platform_prototypes.h"

#include <bit>

namespace sim {
namespace {

constexpr EnumName kShapeNames[] = {{"Circle", 0}, {"Box", 1}};
constexpr EnumName kKindNames[] = {{"Static", 0}, {"Kinematic", 1}, {"Dynamic", 2}};

}  // namespace

// The argument is unnamed because only its type matters: it picks the overload, and so the table.
std::span<const EnumName> EnumNames(ColliderShape) { return kShapeNames; }
std::span<const EnumName> EnumNames(ColliderKind) { return kKindNames; }

void Transform2D_Prototype::VisitFields(FieldVisitor& v) {
  v.Field("position", position);
  v.Field("rotation", rotation);
}

void Transform2D_Prototype::Materialize(Frame&, Transform2D& c, MaterializeContext&) const {
  c.position = position;
  c.rotation = rotation;
}

void Transform2DVertical_Prototype::VisitFields(FieldVisitor& v) {
  v.Field("position", position);
  v.Field("height", height, {.min = FP{}});
}

void Transform2DVertical_Prototype::Materialize(Frame&, Transform2DVertical& c, MaterializeContext&) const {
  c.position = position;
  c.height = height;
}

void PhysicsCollider2D_Prototype::VisitFields(FieldVisitor& v) {
  v.Field("shape", shape);
  v.Field("kind", kind);
  v.Field("layer", layer);
  v.Field("isTrigger", isTrigger);
  v.Field("enabled", enabled);
  v.Field("radius", radius, {.min = FP{}});
  v.Field("halfExtents", halfExtents);
  v.Field("boundingRadius", boundingRadius, {.min = FP{}});
}

void PhysicsCollider2D_Prototype::Validate(AssetValidation& v, std::string_view field) const {
  // A count of one rejects an empty mask as well as one naming several layers.
  if (std::popcount(layer.bits) != 1) v.Fail(std::string(field) + ".layer", "must name exactly one layer");
  if (halfExtents.x < FP{} || halfExtents.y < FP{}) v.Fail(std::string(field) + ".halfExtents", "must not be negative");
}

void PhysicsCollider2D_Prototype::Materialize(Frame&, PhysicsCollider2D& c, MaterializeContext&) const {
  c.shape = shape;
  c.kind = kind;
  // The mask becomes a layer index: 0b1000 gives 3. Zero is handled apart because countr_zero
  // would return the mask's full bit width, which is no layer.
  c.layer = layer.bits != 0 ? std::countr_zero(layer.bits) : 0;  // validation asks for one bit
  c.isTrigger = isTrigger ? 1 : 0;
  c.enabled = enabled ? 1 : 0;
  c.radius = radius;
  c.halfExtents = halfExtents;
  c.boundingRadius = boundingRadius;
}

}  // namespace sim
