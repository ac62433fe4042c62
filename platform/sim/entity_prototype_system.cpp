/*
 * Turns the map asset named in the frame's globals into entities. Init resolves the map and
 * CreateMapEntities builds its entities in map order.
 */
#include "platform/sim/entity_prototype_system.h"

#include <string>

#include "platform/sim/map_asset.h"

namespace sim {

std::vector<EntityRef> CreateMapEntities(Frame& frame, const MapAsset& map, const AssetDB& assets) {
  std::vector<EntityRef> entities(map.MapEntityCount());
  // All entities exist before the first template is applied, so a component of the first map
  // entity can already refer to the last one.
  for (EntityRef& e : entities) e = frame.Create();
  MaterializeContext ctx(assets, entities);
  for (size_t i = 0; i < entities.size(); ++i) ApplyPrototype(frame, entities[i], map.MapEntityPrototype(i), ctx);
  return entities;
}

void EntityPrototypeSystem::Init(Frame& f) {
  const AssetRef ref = f.Globals().map;
  if (ref.IsEmpty()) return;
  const MapAsset* map = assets_.FindAsset<MapAsset>(ref);
  if (map == nullptr) {
    throw SimError("EntityPrototypeSystem: the match's map " + AssetIdText(ref) + " is no map asset of the content");
  }
  CreateMapEntities(f, *map, assets_);
}

}  // namespace sim
