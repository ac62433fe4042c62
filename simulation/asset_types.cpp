#include "simulation/asset_types.h"

#include "simulation/character_asset.h"
#include "simulation/game_mode.h"
#include "simulation/prototype_assets.h"

namespace ts {

void RegisterAssetTypes(sim::AssetRegistry& registry) {
  RegisterGameModeAssets(registry);
  RegisterPrototypeAssets(registry);
  RegisterCharacterAssets(registry);
}

}  // namespace ts
