/*
 * Passes the three curves and three scalars of a kick to a field visitor, without checking ranges
 * or setting defaults.
 */
#include "simulation/ball/kick_behaviour.h"

namespace ts {

void KickBehaviour::VisitFields(sim::FieldVisitor& v) {
  v.Field("KickVelocityCurve", KickVelocityCurve);
  v.Field("KickHeightCurve", KickHeightCurve);
  v.Field("KickChargeCurve", KickChargeCurve);
  v.Field("KickChargeMultiplier", KickChargeMultiplier);
  v.Field("MaxVelocity", MaxVelocity);
  v.Field("MaxHeight", MaxHeight);
}

}  // namespace ts
