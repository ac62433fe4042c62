/*
 * Ties the tutorial's three asset classes to the type names by which the content loader picks a
 * C++ class.
 */
#include "simulation/training/training_assets.h"

#include "simulation/training/training_tutorial.h"
#include "simulation/training/waypoint_data.h"

namespace ts {

void RegisterTrainingAssets(sim::AssetRegistry& r) {
  r.RegisterAsset<TrainingTutorial>("TrainingTutorial");
  r.RegisterAsset<WaypointData>("WaypointData");
  r.RegisterAsset<DialogueDataStep>("DialogueDataStep");
}

}  // namespace ts
