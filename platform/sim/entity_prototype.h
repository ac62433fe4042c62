// Entity templates: a set of component prototypes, authored as an object
// keyed by component name,
//   "components": { "Transform2D": { "position": [0, 3] }, "Goal": { "scoringTeam": 1 } }
// either as an EntityPrototype asset of its own (characters, the ball) or
// inline in the map's entity table.
//
// Creating an entity from a template adds each component, zeroed and then
// filled, in the order the component prototypes were registered; applying a
// template to an existing entity overwrites the components it already has.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/sim/asset.h"
#include "platform/sim/asset_db.h"
#include "platform/sim/component_prototype.h"

namespace sim {

class ComponentPrototypeSet {
 public:
  std::span<const std::unique_ptr<ComponentPrototype>> Components() const { return components_; }
  // The component of that name, or null.
  const ComponentPrototype* Find(std::string_view name) const;
  // Keeps registration order; replaces a prototype of the same component.
  void Put(std::unique_ptr<ComponentPrototype> component);
  void Clear() { components_.clear(); }

 private:
  std::vector<std::unique_ptr<ComponentPrototype>> components_;
};

class EntityPrototype final : public Asset {
 public:
  ComponentPrototypeSet components;

  void VisitFields(FieldVisitor& v) override { v.Field("components", components); }
};

// Adds the template's components to the entity (see ComponentPrototype::AddToEntity);
// false when the entity does not exist.
bool ApplyPrototype(Frame& frame, EntityRef entity, const ComponentPrototypeSet& prototype, MaterializeContext& ctx);

// A new entity with the template's components.
EntityRef CreateEntity(Frame& frame, const ComponentPrototypeSet& prototype, MaterializeContext& ctx);
// The same from an EntityPrototype asset; None when the reference names none.
EntityRef CreateEntity(Frame& frame, const AssetDB& assets, EntityPrototypeRef prototype);

}  // namespace sim
