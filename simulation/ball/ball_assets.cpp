/*
 * Lists the authored fields of the backboard, goal, kick and map assets and registers those types,
 * with ASBall, under their names. Each VisitFields hands the visitor a field name together with
 * the member it stands for, so a new member reaches the visitor only once it is added there. A new
 * asset type needs both its own VisitFields and a line in RegisterBallAssets.
 */
#include "simulation/ball/ball_assets.h"

#include "simulation/ball/ball_asset.h"

namespace ts {

void BackboardBehaviour::VisitFields(sim::FieldVisitor& v) {
  v.Field("BackboardBouncinessX", BackboardBouncinessX);
  v.Field("BackboardBouncinessY", BackboardBouncinessY);
}

void GoalBehaviour::VisitFields(sim::FieldVisitor& v) {
  v.Field("Height", Height);
  v.Field("BackboardBouncinessX", BackboardBouncinessX);
  v.Field("BackboardBouncinessY", BackboardBouncinessY);
}

void KickBehaviour::VisitFields(sim::FieldVisitor& v) {
  v.Field("KickVelocityCurve", KickVelocityCurve);
  v.Field("KickHeightCurve", KickHeightCurve);
  v.Field("KickChargeCurve", KickChargeCurve);
  v.Field("KickChargeMultiplier", KickChargeMultiplier);
  v.Field("MaxVelocity", MaxVelocity);
  v.Field("MaxHeight", MaxHeight);
}

void MapConfig::VisitFields(sim::FieldVisitor& v) { v.Field("displayName", displayName); }

void RegisterBallAssets(sim::AssetRegistry& registry) {
  registry.RegisterAsset<ASBall>("ASBall");
  registry.RegisterAsset<BackboardBehaviour>("BackboardBehaviour");
  registry.RegisterAsset<GoalBehaviour>("GoalBehaviour");
  registry.RegisterAsset<KickBehaviour>("KickBehaviour");
  registry.RegisterAsset<MapConfig>("MapConfig");
}

}  // namespace ts
