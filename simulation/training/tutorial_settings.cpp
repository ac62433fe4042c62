/*
 * Fills a match's runtime config with references to the tutorial's assets, each made from a path.
 */
#include "simulation/training/tutorial_settings.h"

#include "platform/sim/asset_ref.h"

namespace ts {

void ApplyTutorialSettings(RuntimeConfig& config) {
  config.trainingMode = sim::AssetRefFromPath("tutorial/tutorial");
  config.gameMode = sim::AssetRefFromPath("tutorial/mode");
  config.Map = sim::AssetRefFromPath("tutorial/pitch");
  config.prototypeConfig = sim::AssetRefFromPath("prototypes/config");
  config.badgesConfig = sim::AssetRefFromPath("badges/badges");
  // Built from defaults and assigned whole, so bot settings already in config.aiData are replaced,
  // not merged.
  AIRuntimeConfigData ai;
  ai.BotNames = sim::AssetRefFromPath("bots/names");
  ai.BlackboardInitializer = sim::AssetRefFromPath("bots/blackboard");
  ai.Config = sim::AssetRefFromPath("bots/config");
  ai.Circuit = sim::AssetRefFromPath("tutorial/bots/circuit");
  config.aiData = ai;
}

}  // namespace ts
