// Every asset type that the match's content may name, for the registry the
// content loader reads content/ with. Each part of the game registers its
// own types through its Register...Assets function; this calls them all.
#pragma once

#include "platform/sim/asset_registry.h"

namespace ts {

void RegisterAssetTypes(sim::AssetRegistry& registry);

}  // namespace ts
