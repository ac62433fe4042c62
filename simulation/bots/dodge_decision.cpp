/*
 * Decides from one or two rolls, the squared distance to the nearest enemy and the state time
 * whether the bot dodges.
 */
#include "simulation/bots/dodge_decision.h"

#include "platform/sim/fp_vector.h"
#include "platform/sim/transform.h"

namespace ts::bot_nodes {

void ShouldIDodge::VisitFields(sim::FieldVisitor& v) {
  v.Field("TackleDistance", TackleDistance);
  v.Field("RandomChanceMin", RandomChanceMin);
  v.Field("RandomChanceMax", RandomChanceMax);
  v.Field("MinimumTime", MinimumTime);
  v.Field("DoItAnywayChance", DoItAnywayChance);
}

bool ShouldIDodge::Decide(sim::Frame& f, sim::EntityRef, AIContext& c) const {
  // Drawn before anything is measured, so every evaluation uses up this roll, even when
  // MinimumTime has not been reached.
  const int32_t roll = f.Random().Next(0, 100);

  // Empty enemy slots, and enemies without a position, are not measured.
  bool anyEnemy = false;
  sim::FP dmin = sim::fp::UseableMax;
  for (const sim::EntityRef enemy : {c.EnnemyEntityA, c.EnnemyEntityB, c.EnnemyEntityC}) {
    const auto* at = f.TryGet<sim::Transform2D>(enemy);
    if (at == nullptr) continue;
    const sim::FP d = sim::SqrLength(at->position - c.PositionSelf);
    if (!anyEnemy || d < dmin) dmin = d;
    anyEnemy = true;
  }

  bool flag = false;
  if (anyEnemy && dmin < TackleDistance) {
    // TackleDistance is above dmin here, so the divisor is not 0. With dmin 4 and a reach of 9 the
    // chance is 25 + 75 x 5/9, about 67.
    const sim::FP chance = sim::fp::Lerp(RandomChanceMin, RandomChanceMax, sim::fp::One - dmin / TackleDistance);
    flag = f.Random().NextFP() * 100 < chance;
  }
  return c.StateTime() >= MinimumTime && (roll <= DoItAnywayChance || flag);
}

}  // namespace ts::bot_nodes
