// The tutorial's asset types, for the content loader: "TrainingTutorial",
// "WaypointData", "DialogueDataStep". ts::RegisterAssetTypes includes them.
#pragma once

#include "platform/sim/asset_registry.h"

namespace ts {

void RegisterTrainingAssets(sim::AssetRegistry& registry);

}  // namespace ts
