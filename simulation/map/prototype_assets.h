// Registration of the game's component prototypes, PrototypeConfig and Map
// with the content loader's registry.
#pragma once

#include "platform/sim/asset_registry.h"

namespace ts {

// The component prototypes go in the order of the component types
// (component_setup.h), after the platform's: an entity template adds its
// components in this order, the same on every device.
void RegisterPrototypeAssets(sim::AssetRegistry& registry);

}  // namespace ts
