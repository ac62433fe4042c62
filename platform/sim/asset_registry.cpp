/*
 * Keeps two maps from registered names to factory functions, one for assets and one for component
 * prototypes. The constructor fills in the platform's types, so a game that registers one of those
 * names again gets the exception. Creating by name looks up the factory and calls it; an unknown
 * name gives null, which callers must handle.
 */
#include "platform/sim/asset_registry.h"

#include <stdexcept>

#include "platform/sim/entity_prototype.h"
#include "platform/sim/layer_table.h"
#include "platform/sim/platform_prototypes.h"

namespace sim {

AssetRegistry::AssetRegistry() {
  RegisterAsset<LayerTable>("LayerTable");
  RegisterAsset<EntityPrototype>("EntityPrototype");
  RegisterComponentPrototype<Transform2D_Prototype>("Transform2D");
  RegisterComponentPrototype<Transform2DVertical_Prototype>("Transform2DVertical");
  RegisterComponentPrototype<PhysicsCollider2D_Prototype>("PhysicsCollider2D");
}

void AssetRegistry::AddAssetType(std::string_view typeName, Factory create) {
  if (!assetTypes_.emplace(std::string(typeName), create).second) {
    throw std::logic_error("asset type registered twice: " + std::string(typeName));
  }
}

std::unique_ptr<Asset> AssetRegistry::CreateAsset(std::string_view typeName) const {
  auto it = assetTypes_.find(typeName);
  return it == assetTypes_.end() ? nullptr : it->second();
}

void AssetRegistry::AddComponentPrototype(std::string_view componentName, PrototypeFactory create) {
  // Read before the insertion, so it counts the earlier registrations: Transform2D gets 0,
  // PhysicsCollider2D 2, and the first one added after the constructor 3. The map sorts by name
  // and would otherwise lose this sequence.
  const int order = static_cast<int>(prototypeTypes_.size());
  if (!prototypeTypes_.emplace(std::string(componentName), PrototypeType{create, order}).second) {
    throw std::logic_error("component prototype registered twice: " + std::string(componentName));
  }
}

std::unique_ptr<ComponentPrototype> AssetRegistry::CreateComponentPrototype(std::string_view componentName) const {
  auto it = prototypeTypes_.find(componentName);
  if (it == prototypeTypes_.end()) return nullptr;
  std::unique_ptr<ComponentPrototype> p = it->second.create();
  // The factory only default-constructs, so the registered name and order are stamped on here.
  p->name_ = it->first;
  p->order_ = it->second.order;
  return p;
}

}  // namespace sim
