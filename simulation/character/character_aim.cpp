// ASCharacter: the aim assist, the automatic lob and the goalkeeper's push.
#include "platform/sim/fp_vector.h"
#include "platform/sim/physics_queries.h"
#include "platform/sim/physics_shapes.h"
#include "simulation/character/character_asset.h"
#include "simulation/state/facing.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;

}  // namespace

sim::EntityRef ASCharacter::GetBestTarget(sim::Frame& f, CharacterFilter& c) const {
  const FPVector2 own = c.transform->position;
  const FPVector2 facing = FacingOf(*c.transform);

  // A goal in the box ahead wins. The box stays square to the pitch whatever
  // the facing; the own goal is on the own team and so never counts.
  sim::QueryOptions query;
  query.layers = GoalLayerMask;
  sim::Hits2D hits;
  sim::Physics2D::Of(f).OverlapShape(sim::Shape2D::Box({GoalAssistTraceRadius, AimAssistDistanceToGoal}),
                                     own + facing * (AimAssistDistanceToGoal * offsetShape), sim::fp::Zero, query,
                                     hits);
  for (const sim::Hit2D& hit : hits) {
    // A map collider carries no entity: it blocks the view and ends the search.
    if (!TurfstormHelper::AreInSameTeam(f, c.entity, hit.entity)) return hit.entity;
  }

  const TeamManager* teams = f.TryGetSingleton<TeamManager>();
  if (teams == nullptr) return sim::EntityRef::None();
  const TeamLink* link = f.TryGet<TeamLink>(c.entity);
  const int32_t team = link != nullptr ? link->team : 0;
  if (team < 0 || team >= 2) return sim::EntityRef::None();

  sim::EntityRef best = sim::EntityRef::None();
  FP bestScore = sim::fp::MaxValue;
  for (sim::EntityRef mate : teams->teams[team].entities) {
    if (mate == c.entity || !f.Exists(mate)) continue;
    const sim::Transform2D* at = f.TryGet<sim::Transform2D>(mate);
    if (at == nullptr) continue;
    const FPVector2 towards = at->position - own;
    const FP distance = sim::Length(towards);
    if (distance > TapToPassMaxDistance) continue;
    const FP score = sim::AngleDegrees(facing, towards) + distance * TapToPassAngleDistModifier;
    // Strictly better only: on a tie the earlier slot keeps it.
    if (score <= TapToPassMaxAngle && score < bestScore) {
      best = mate;
      bestScore = score;
    }
  }
  return best;
}

bool ASCharacter::ShouldAutoLob(sim::Frame& f, CharacterFilter& c, FPVector2 kickVector) const {
  const Character& ch = *c.character;
  if (c.vertical->position != sim::fp::Zero || f.Exists(ch.Target)) return false;

  // Whoever stands nearest in the kick's first stretch decides: an opponent
  // is lobbed over, a team-mate is not.
  sim::QueryOptions query;
  query.layers = PlayerLayerMask;
  query.span = sim::VerticalSpan::Of(c.vertical->position, c.vertical->height);
  query.ignore = c.entity;
  sim::Hits2D hits;
  sim::Physics2D::Of(f).ShapeCast(AutoLobRaycastRadiusAim, c.transform->position,
                                  kickVector * AutoLobDistanceThresholdMultiplier, query, hits);
  if (const sim::Hit2D* nearest = hits.Nearest())
    return !TurfstormHelper::AreInSameTeam(f, c.entity, nearest->entity);

  // Nobody in the way: a clearance out of the own goal area goes high.
  const TeamLink* link = f.TryGet<TeamLink>(c.entity);
  if (!ch.InGoalArea || link == nullptr) return false;
  if (link->team == TurfstormHelper::TEAM_RED) return ch.KickDirection.x >= sim::fp::Zero;
  if (link->team == TurfstormHelper::TEAM_BLU) return ch.KickDirection.x < sim::fp::Zero;
  return false;
}

}  // namespace ts
