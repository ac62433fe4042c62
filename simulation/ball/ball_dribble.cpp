// The held ball: it follows its holder, a little ahead of it, and further
// ahead the faster the holder runs; while the holder charges a kick it sits
// at the kick spot, further out the stronger the charge.
#include "platform/sim/fp_vector.h"
#include "platform/sim/physics_queries.h"
#include "simulation/ball/ball_asset.h"
#include "simulation/state/facing.h"

namespace ts {

void ASBall::UpdateHeldState(sim::Frame& f, BallFilter& b) const {
  using sim::FP;
  using sim::FPVector2;
  const sim::EntityRef holder = b.ball->playerHeld;
  // The transition check turns a ball whose holder is gone into Idle first;
  // a holder that is no whole character leaves the ball where it is.
  if (!f.Exists(holder)) return;
  const auto* character = f.TryGet<Character>(holder);
  const auto* at = f.TryGet<sim::Transform2D>(holder);
  const auto* vertical = f.TryGet<sim::Transform2DVertical>(holder);
  const auto* velocity = f.TryGet<Velocity>(holder);
  if (character == nullptr || at == nullptr || vertical == nullptr || velocity == nullptr) return;

  const FPVector2 old = b.transform->position;
  const FPVector2 forward = FacingOf(*at);
  b.vertical->position = vertical->position;
  FPVector2 position;
  if (character->KickStrength <= sim::fp::Zero) {
    const FP offset = BallDribbleOffset + sim::Length(velocity->horizontalVelocity()) * BallDribbleOffsetPlayerVelocity;
    const FPVector2 target = at->position + forward * offset;
    const FP t = BallInterpolationSpeedBase + sim::fp::Clamp01(sim::Distance(target, old) / BallInterpolationSpeedCatchup);
    // The fraction may pass 1: the ball then overshoots towards the target, by at most `offset`.
    const FPVector2 step = sim::ClampMagnitude((old + (target - old) * t) - old, offset);
    position = old + step;
  } else {
    position = at->position + forward * (BallDribbleOffset + character->KickStrength * BallKickOffset);
  }

  sim::QueryOptions query;
  query.layers = HeldCollisionLayerMask;
  query.span = sim::VerticalSpan::Of(b.vertical->position, b.vertical->height);
  query.ignore = b.entity;
  sim::Hits2D hits;
  sim::Physics2D::Of(f).OverlapShape(ShapeOf(f, b.entity), position, b.transform->rotation, query, hits);
  for (const sim::Hit2D& contact : hits) position += contact.normal * contact.penetration;

  // The displacement of this tick, not a speed: a released ball starts from it.
  b.velocity->setHorizontalVelocity(position - old);
  b.transform->position = position;
  b.ball->lastPlayerHeld = holder;
}

}  // namespace ts
