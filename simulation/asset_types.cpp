#include "simulation/asset_types.h"

#include "platform/bots/components.h"
#include "simulation/badges_config.h"
#include "simulation/bot_config.h"
#include "simulation/game_mode.h"
#include "simulation/on_fire_behaviour.h"
#include "simulation/prototype_assets.h"

namespace ts {

void RegisterAssetTypes(sim::AssetRegistry& registry) {
  RegisterGameModeAssets(registry);
  RegisterPrototypeAssets(registry);
  RegisterBadgeAssets(registry);
  RegisterOnFireAssets(registry);
  bots::RegisterAssetTypes(registry);
  RegisterBotAssets(registry);
}

}  // namespace ts
