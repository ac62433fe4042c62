// BackboardSystem: the ball entering a backboard trigger.
#include "simulation/ball/backboard_system.h"

#include "platform/sim/fp_vector.h"
#include "platform/sim/transform.h"
#include "simulation/ball/ball_behaviour.h"
#include "simulation/events/events.h"
#include "simulation/map/backboard_behaviour.h"
#include "simulation/state/facing.h"

namespace ts {

// The board must be info.entity and the ball info.other; a pair that does not fit returns before
// anything changes.
void BackboardSystem::OnTriggerEnter2D(sim::Frame& f, sim::TriggerInfo2D info) {
  const Backboard* board = f.TryGet<Backboard>(info.entity);
  const auto* boardAt = f.TryGet<sim::Transform2D>(info.entity);
  BallFilter b;
  if (board == nullptr || boardAt == nullptr || !BallFilter::TryBuild(f, info.other, b)) return;

  const sim::FPVector2 forward = FacingOf(*boardAt);
  const sim::FPVector2 v = b.velocity->horizontalVelocity();
  // With forward (1, 0), a velocity of (-6, 2) gives -6 and bounces; at BackboardBouncinessX 0.5
  // it becomes (3, 2). A ball moving exactly along the board gives 0 and still gets the vertical
  // boost.
  if (sim::Dot(v, forward) > sim::fp::Zero) return;  // already on its way out

  const auto& behaviour =
      RequireAsset<BackboardBehaviour>(f, board->behaviour, "BackboardSystem", "the Backboard's BackboardBehaviour");
  // Trigger boards face +x or -x (map validation), so x alone turns back.
  b.velocity->setHorizontalVelocity({-v.x * behaviour.BackboardBouncinessX, v.y});
  b.velocity->setVerticalVelocity(b.velocity->verticalVelocity() + behaviour.BackboardBouncinessY);

  const auto* boardVertical = f.TryGet<sim::Transform2DVertical>(info.entity);
  // A board without a vertical transform counts as standing at height 0.
  const sim::FP boardHeight = boardVertical != nullptr ? boardVertical->position : sim::fp::Zero;
  // v was copied before the bounce, so the event reports the incoming speed along x. The flag is
  // true up to one unit above the board's height: for a board at 3, a ball at 4 still counts.
  events::BallBounced(f, b.entity, sim::FPVector3{forward.x, sim::fp::Zero, forward.y}, sim::fp::Abs(v.x),
                      b.vertical->position <= boardHeight + sim::fp::One, boardAt->position);
}

}  // namespace ts
