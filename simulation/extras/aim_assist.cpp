/*
 * Scans the characters once, keeping the best candidate so far, and turns the winner into a throw
 * angle. FindAimAssist filters by team, distance and angle, then passes the survivor to LeadAngle,
 * which bends the straight line towards where the target is moving. Neither function changes the
 * frame, and `out` is written only on success.
 */
#include "simulation/extras/aim_assist.h"

#include <algorithm>

#include "platform/sim/fp_vector.h"
#include "platform/sim/transform.h"
#include "simulation/character/character_asset.h"
#include "simulation/state/components.h"
#include "simulation/state/facing.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts {

using sim::FP;
using sim::FPVector2;

FP LeadAngle(const sim::Frame& f, const sim::AssetDB& assets, FPVector2 from, sim::EntityRef target) {
  const FPVector2 toTarget = f.Get<sim::Transform2D>(target).position - from;
  const Character& character = f.Get<Character>(target);
  FP weight, maxVelocity, oppositeAdjust;
  if (const auto* tuning = assets.FindAsset<ASCharacter>(character.Behaviour)) {
    weight = tuning->PredictionVelocityWeight;
    maxVelocity = tuning->PredictionTargetVelocityMax;
    oppositeAdjust = tuning->PredictionOppositeDirAdjust;
  }
  const FPVector2 velocity = character.VelocityAverage;
  const FPVector2 d = sim::Normalized(toTarget);
  const FPVector2 v = sim::Normalized(velocity);
  // Capped at 1, so a target faster than maxVelocity is led no further: speed 12 against 8 counts
  // as 1, speed 4 as 0.5.
  const FP ratio = std::clamp(sim::Length(velocity) / maxVelocity, sim::fp::Zero, sim::fp::One);
  const FP dot = sim::Dot(sim::Normalized(d), v);
  // For a target at (4, 0) from the thrower, moving along +y at ratio 0.5 with weight 2, dot is 0
  // and the aim point is (4, 1), about 14 degrees.
  const FPVector2 aim = sim::Normalized(toTarget + v * (dot * oppositeAdjust) + v * (ratio * weight));
  return sim::SignedAngleFromX(aim);
}

bool FindAimAssist(sim::Frame& f, const sim::AssetDB& assets, sim::EntityRef thrower, FP length,
                   FP maxAngleDegrees, AimAssist& out) {
  const auto* at = f.TryGet<sim::Transform2D>(thrower);
  if (at == nullptr) return false;
  const FPVector2 facing = FacingOf(*at);
  sim::EntityRef best = sim::EntityRef::None();
  FP bestAngle;
  for (auto [e, character, transform] : f.Filter<Character, sim::Transform2D>()) {
    (void)character;
    if (e == thrower || TurfstormHelper::AreInSameTeam(f, e, thrower)) continue;
    const FPVector2 toCandidate = transform->position - at->position;
    if (sim::Length(toCandidate) > length) continue;
    const FP angle = sim::AngleDegrees(facing, toCandidate);
    if (angle > maxAngleDegrees) continue;
    // bestAngle means nothing until a first candidate is taken, hence the test of best before the
    // comparison.
    if (best.IsValid() && angle >= bestAngle) continue;
    best = e;
    bestAngle = angle;
  }
  if (!best.IsValid()) return false;
  out = {best, LeadAngle(f, assets, at->position, best)};
  return true;
}

}  // namespace ts
