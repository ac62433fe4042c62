/*
 * Fills the caller's registry with the match's asset types by calling each part's registration
 * function in turn. The bots' node types are not among them; a caller that loads bot graphs adds
 * those with bot_nodes::RegisterAssetTypes, as ContentFiles does.
 */
#include "simulation/session/asset_types.h"

#include "platform/bots/components.h"
#include "simulation/ball/ball_asset.h"
#include "simulation/character/character_asset.h"
#include "simulation/map/prototype_assets.h"
#include "simulation/match/badges_config.h"
#include "simulation/match/bot_config.h"
#include "simulation/match/game_mode.h"
#include "simulation/match/on_fire_behaviour.h"
#include "simulation/training/training_assets.h"

namespace ts {

void RegisterAssetTypes(sim::AssetRegistry& registry) {
  RegisterGameModeAssets(registry);
  RegisterPrototypeAssets(registry);
  RegisterBadgeAssets(registry);
  // The qualification matters: unqualified, the name would find this very function and recurse
  // without end.
  bots::RegisterAssetTypes(registry);
  RegisterBotAssets(registry);
  RegisterOnFireAssets(registry);
  RegisterCharacterAssets(registry);
  RegisterBallAssets(registry);
  RegisterTrainingAssets(registry);
}

}  // namespace ts
