/*
 * Answers two questions for a bot: whether to pass now, and whether the straight way to its pass
 * target is open. Each node looks up the layer "Player" in Loaded and keeps the mask, so Loaded
 * has to run before Decide. Decide then checks the bot and its target and asks the physics what
 * lies between. Neither decision writes to the frame or the context.
 */
#include "simulation/bots/pass_decisions.h"

#include "platform/sim/fp_vector.h"
#include "platform/sim/layer_table.h"
#include "platform/sim/physics_queries.h"
#include "platform/sim/physics_world.h"
#include "platform/sim/transform.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts::bot_nodes {
namespace {

// 5 degrees, as 5 x the raw radians of one degree.
constexpr sim::FP kSideRayAngle = sim::FP::FromRaw(5 * 1143);

// The layer named "Player"; empty when the content has no such layer.
sim::LayerMask PlayerLayer(const sim::AssetDB& assets) {
  const sim::LayerTable* layers = assets.Layers();
  // A missing table becomes -1 and so takes the same way out as a name that is not found.
  const int index = layers != nullptr ? layers->LayerIndex("Player") : -1;
  return index >= 0 ? sim::LayerMask::Of(index) : sim::LayerMask{};
}

sim::QueryOptions QueryOf(const sim::Frame& f, sim::EntityRef bot, sim::LayerMask layers) {
  sim::QueryOptions o;
  o.layers = layers;
  // The span keeps a collider well above or below the bot from counting, though it lies on the
  // line in the plane.
  o.span = sim::SpanOf(f, bot);
  return o;
}

// Nothing but the bot's own side on the line from the bot to `to`.
bool LaneClear(const sim::Frame& f, const sim::Physics2D& physics, sim::EntityRef bot, sim::FPVector2 from,
               sim::FPVector2 to, sim::LayerMask layers) {
  sim::Hits2D hits;
  physics.LineCast(from, to, QueryOf(f, bot, layers), hits);
  for (const sim::Hit2D& hit : hits)
    if (!TurfstormHelper::AreInSameTeam(f, hit.entity, bot)) return false;
  return true;
}

}  // namespace

// player_ is left out because Loaded derives it from the assets.
void CheckValidPassTarget::VisitFields(sim::FieldVisitor& v) {
  v.Field("FreeTargetTimerMin", FreeTargetTimerMin);
  v.Field("HumanTargetTimerMin", HumanTargetTimerMin);
  v.Field("AnyTargetTimerMin", AnyTargetTimerMin);
  v.Field("PlayerLayerMask", PlayerLayerMask);
}

void CheckValidPassTarget::Loaded(const sim::AssetDB& assets) {
  GameDecision::Loaded(assets);
  player_ = PlayerLayer(assets);
}

bool CheckValidPassTarget::Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  if (c.Character == nullptr || c.Bot == nullptr || !f.Exists(c.Character->Target)) return false;
  const sim::FP timer = c.Bot->ShouldPassTimer;
  const sim::FP react = Personality(c, EPersonalityID::Reactivity);
  // The timer tests first: the lanes' queries change nothing, so they are
  // only made when their answer decides.
  if (timer >= react * AnyTargetTimerMin) return true;
  // With Reactivity 1 and the default minimums, a timer of 0.8 passes to a human through blocked
  // lanes, while any other target still needs a clear one.
  if (f.Has<PlayerLink>(c.Character->Target) && timer >= react * HumanTargetTimerMin) return true;
  if (timer < react * FreeTargetTimerMin) return false;
  const sim::Physics2D physics = sim::Physics2D::Of(f);
  // Lane B is cast only when lane A is blocked.
  return LaneClear(f, physics, e, c.PositionSelf, c.PositionMateA, PlayerLayerMask) ||
         LaneClear(f, physics, e, c.PositionSelf, c.PositionMateB, player_);
}

void DoIHaveAFreeTarget::Loaded(const sim::AssetDB& assets) {
  GameDecision::Loaded(assets);
  player_ = PlayerLayer(assets);
}

bool DoIHaveAFreeTarget::Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  if (c.Character == nullptr) return false;
  const sim::EntityRef target = c.Character->Target;
  const auto* targetAt = f.TryGet<sim::Transform2D>(target);
  if (targetAt == nullptr) return false;
  const sim::FPVector2 delta = targetAt->position - c.PositionSelf;
  const sim::FPVector2 dir = sim::Normalized(delta);
  const sim::FP dist = sim::Length(delta);
  const sim::QueryOptions query = QueryOf(f, e, player_);
  const sim::Physics2D physics = sim::Physics2D::Of(f);
  sim::Hits2D hits;
  // The side rays keep the full length: at distance 10 they end about 0.87 to either side of the
  // target.
  for (const sim::FPVector2 ray : {dir, sim::Rotate(dir, kSideRayAngle), sim::Rotate(dir, -kSideRayAngle)}) {
    physics.RayCast(c.PositionSelf, ray, dist, query, hits);
    // Stricter than LaneClear: a teammate other than the target closes the way too.
    for (const sim::Hit2D& hit : hits)
      if (hit.entity != e && hit.entity != target) return false;
  }
  return true;
}

}  // namespace ts::bot_nodes
