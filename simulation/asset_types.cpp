/*
 * Fills one registry with the simulation's asset types by calling each module's own registration
 * function; it keeps no state itself.
 */
#include "simulation/asset_types.h"

#include "platform/bots/components.h"
#include "simulation/badges_config.h"
#include "simulation/ball_assets.h"
#include "simulation/bot_config.h"
#include "simulation/character_asset.h"
#include "simulation/game_mode.h"
#include "simulation/on_fire_behaviour.h"
#include "simulation/prototype_assets.h"
#include "simulation/training/training_assets.h"

namespace ts {

void RegisterAssetTypes(sim::AssetRegistry& registry) {
  RegisterGameModeAssets(registry);
  RegisterPrototypeAssets(registry);
  RegisterBadgeAssets(registry);
  // The bots:: qualifier matters: without it the name would find this very function, which would
  // call itself without end.
  bots::RegisterAssetTypes(registry);
  RegisterBotAssets(registry);
  RegisterOnFireAssets(registry);
  RegisterCharacterAssets(registry);
  RegisterBallAssets(registry);
  RegisterTrainingAssets(registry);
}

}  // namespace ts
