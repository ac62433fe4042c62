// Prototypes of the platform's own components, so that entity templates can
// place an entity and give it a collider:
//   "Transform2D": { "position": [40, 0], "rotation": 0 },
//   "Transform2DVertical": { "position": 0, "height": 2 },
//   "PhysicsCollider2D": { "shape": "Box", "layer": ["Goal"], "isTrigger": true, "halfExtents": [0.5, 3] }
// The AssetRegistry registers them ahead of the game's prototypes, in the
// order of the platform's component types.
#pragma once

#include <span>

#include "platform/sim/component_prototype.h"
#include "platform/sim/layer_mask.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/transform.h"

namespace sim {

std::span<const EnumName> EnumNames(ColliderShape);
std::span<const EnumName> EnumNames(ColliderKind);

struct Transform2D_Prototype final : ComponentPrototypeOf<Transform2D> {
  FPVector2 position;
  FP rotation;

  void VisitFields(FieldVisitor& v) override;
  void Materialize(Frame&, Transform2D& c, MaterializeContext&) const override;
};

struct Transform2DVertical_Prototype final : ComponentPrototypeOf<Transform2DVertical> {
  FP position;
  FP height;

  void VisitFields(FieldVisitor& v) override;
  void Materialize(Frame&, Transform2DVertical& c, MaterializeContext&) const override;
};

struct PhysicsCollider2D_Prototype final : ComponentPrototypeOf<PhysicsCollider2D> {
  ColliderShape shape = ColliderShape::Circle;
  ColliderKind kind = ColliderKind::Static;
  LayerMask layer;  // exactly one layer, by name
  bool isTrigger = false;
  bool enabled = true;
  FP radius;
  FPVector2 halfExtents;
  FP boundingRadius;  // 0: derived from the shape by the physics layer

  void VisitFields(FieldVisitor& v) override;
  void Validate(AssetValidation& v, std::string_view field) const override;
  void Materialize(Frame&, PhysicsCollider2D& c, MaterializeContext&) const override;
};

}  // namespace sim
