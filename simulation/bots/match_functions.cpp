/*
 * Computes match quantities for the bot graphs from the frame and the bot's AIContext, writing to
 * neither. Each node's Execute first resolves its parameters, if it has typed ones, then reads the
 * context's cached positions or looks components up. A missing entity or component gives a
 * fallback value instead of a failure, so callers get no sign that the lookup missed.
 */
#include "simulation/bots/match_functions.h"

#include "platform/sim/fp_vector.h"
#include "platform/sim/transform.h"
#include "simulation/bots/bot_functions.h"
#include "simulation/map/enum_names.h"

namespace ts::bot_nodes {

void RangeFromPersonality::VisitFields(sim::FieldVisitor& v) {
  v.Field("PersonalityID", PersonalityID);
  v.Field("MinValue", MinValue);
  v.Field("MaxValue", MaxValue);
}

sim::FP RangeFromPersonality::Execute(sim::Frame&, sim::EntityRef, AIContext& c) const {
  // With bounds -0.5 and 0.5, a personality value of 0.75 gives 0.25. Without a Bot the value is
  // 0, so the result is MinValue.
  return sim::fp::Lerp(MinValue, MaxValue, Personality(c, PersonalityID));
}

sim::EntityRef GetBallEntity::Execute(sim::Frame&, sim::EntityRef, AIContext& c) const { return c.BallEntity; }

void GetBallTimer::VisitFields(sim::FieldVisitor& v) { v.Field("BallEntity", BallEntity); }

sim::FP GetBallTimer::Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  const Ball* ball = f.TryGet<Ball>(BallEntity.Resolve(f, e, c));
  return ball != nullptr ? ball->Timer : sim::FP{};
}

void GetDistanceToBall::VisitFields(sim::FieldVisitor& v) { v.Field("TeamMate", TeamMate); }

sim::FP GetDistanceToBall::Execute(sim::Frame&, sim::EntityRef, AIContext& c) const {
  return BotFunctions::GetDistanceToBall(c, TeamMate);
}

sim::FP GetDistanceToTarget::Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  // A missing target has to read as very far away; 0 would read as standing on it.
  if (c.Character == nullptr) return sim::fp::UseableMax;
  const auto* self = f.TryGet<sim::Transform2D>(e);
  const auto* target = f.TryGet<sim::Transform2D>(c.Character->Target);
  if (self == nullptr || target == nullptr) return sim::fp::UseableMax;
  return sim::Distance(self->position, target->position);
}

void GetDistance::VisitFields(sim::FieldVisitor& v) { v.Field("Position", Position); }

sim::FP GetDistance::Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  return sim::Distance(c.PositionSelf, Position.Resolve(f, e, c));
}

void GetEntityPosition::VisitFields(sim::FieldVisitor& v) { v.Field("Entity", Entity); }

sim::FPVector2 GetEntityPosition::Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  const auto* at = f.TryGet<sim::Transform2D>(Entity.Resolve(f, e, c));
  return at != nullptr ? at->position : sim::FPVector2{};
}

void GetForwardPosition::VisitFields(sim::FieldVisitor& v) { v.Field("TeamMate", TeamMate); }

sim::FP GetForwardPosition::Execute(sim::Frame&, sim::EntityRef, AIContext& c) const {
  switch (TeamMate) {
    case ETeamMate::B: return TacticalPosition(c, c.PositionMateB.x);
    case ETeamMate::A: return TacticalPosition(c, c.PositionMateA.x);
    // Self and any value other than A or B use the bot's own x.
    default: return TacticalPosition(c, c.PositionSelf.x);
  }
}

void QueryTeamEntityPosition::VisitFields(sim::FieldVisitor& v) {
  v.Field("Mask", Mask);
  v.Field("Query", Query);
}

sim::FPVector2 QueryTeamEntityPosition::Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  int64_t count = 0;
  sim::FPVector2 sum;
  sim::FPVector2 best;
  sim::FP bestDistance;
  for (auto [other, character, link, at] : f.Filter<Character, TeamLink, sim::Transform2D>()) {
    (void)character;
    // Skipped before anything is counted: the bot's own distance of 0 would win Closest, and its
    // position would shift the average.
    if (other == e) continue;
    // Everyone matches neither mask test, so both sides pass.
    if (Mask == ETeamEntityMask::Friendly && link->team != c.Team) continue;
    if (Mask == ETeamEntityMask::Enemy && link->team == c.Team) continue;
    // Squared lengths are enough, since they are only compared with each other and order as the
    // distances do.
    const sim::FP d = sim::SqrLength(at->position - c.PositionSelf);
    const bool better = Query == EDistanceQuery::Closest ? d < bestDistance : d > bestDistance;
    // The first candidate is taken unconditionally because bestDistance holds no real distance
    // yet. After that the strict comparisons keep the earlier entity on a tie, which makes the
    // result depend on the filter's order.
    if (count == 0 || better) {
      best = at->position;
      bestDistance = d;
    }
    sum += at->position;
    ++count;
  }
  // Must come before the average, which divides by count.
  if (count == 0) return {};
  // Others at (2, 0) and (4, 6) sum to (6, 6) and give (3, 3).
  if (Query == EDistanceQuery::Average) return {sum.x / count, sum.y / count};
  if (Query == EDistanceQuery::Closest || Query == EDistanceQuery::Farthest) return best;
  return {};
}

}  // namespace ts::bot_nodes
