// MapAsset: what the platform needs of a map, namely its entity table: the
// templates of the entities that come with the map (goals, spawn points...).
// The game's map asset derives from it and adds the rest (static colliders).
//
// A map entity id, used by prototypes to refer to another map entity, is the
// entity's index in this table plus one; 0 is none.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/sim/asset.h"
#include "platform/sim/entity_prototype.h"

namespace sim {

class MapAsset : public Asset {
 public:
  virtual size_t MapEntityCount() const = 0;
  virtual const ComponentPrototypeSet& MapEntityPrototype(size_t index) const = 0;
};

// Creates every entity of the map's table: first all of them, so that map
// entity ids resolve whatever their order, then fills each from its template
// in table order. Returns the entities, in table order.
std::vector<EntityRef> CreateMapEntities(Frame& frame, const MapAsset& map, const AssetDB& assets);

}  // namespace sim
