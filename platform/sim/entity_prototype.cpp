/*
 * Keeps component prototypes sorted by registration order and applies them to entities. Both
 * CreateEntity overloads end in ApplyPrototype, which walks the set in that order; the asset
 * overload first looks up its template and builds a context that is given no map entities.
 */
#include "platform/sim/entity_prototype.h"

#include <algorithm>

namespace sim {

void FieldVisitor::Field(std::string_view name, EntityPrototypeRef& v, RefRule rule) {
  rule.kind = KindOf<EntityPrototype>("EntityPrototype");
  AssetRef ref = v.Asset();
  VisitRef(name, ref, rule);
  // VisitRef works on a local AssetRef, so an id it changes reaches v only through this copy.
  v.id = ref.id;
}

const ComponentPrototype* ComponentPrototypeSet::Find(std::string_view name) const {
  for (const auto& c : components_) {
    if (c->Name() == name) return c.get();
  }
  return nullptr;
}

void ComponentPrototypeSet::Put(std::unique_ptr<ComponentPrototype> component) {
  // Finds the first slot whose order is not lower. With orders 1 and 4 held, 3 is inserted before
  // 4, another 4 replaces the old one, and 6 goes to the end.
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const auto& c) { return c->Order() >= component->Order(); });
  if (it != components_.end() && (*it)->Order() == component->Order()) {
    *it = std::move(component);
  } else {
    components_.insert(it, std::move(component));
  }
}

bool ApplyPrototype(Frame& frame, EntityRef entity, const ComponentPrototypeSet& prototype, MaterializeContext& ctx) {
  if (!frame.Exists(entity)) return false;
  for (const auto& c : prototype.Components()) c->AddToEntity(frame, entity, ctx);
  return true;
}

EntityRef CreateEntity(Frame& frame, const ComponentPrototypeSet& prototype, MaterializeContext& ctx) {
  const EntityRef entity = frame.Create();
  ApplyPrototype(frame, entity, prototype, ctx);
  return entity;
}

EntityRef CreateEntity(Frame& frame, const AssetDB& assets, EntityPrototypeRef prototype) {
  const EntityPrototype* p = assets.FindAsset<EntityPrototype>(prototype.Asset());
  // Checked before anything is created, so a failed lookup leaves no empty entity in the frame.
  if (p == nullptr) return EntityRef::None();
  MaterializeContext ctx(assets);
  return CreateEntity(frame, p->components, ctx);
}

}  // namespace sim
