#pragma once

#include "platform/sim/frame.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/system.h"
#include "platform/sim/transform.h"
#include "simulation/events/system_handlers.h"
#include "simulation/events/system_kind.h"

namespace ts {

// Every character's on-fire meter, 0 to 100: badges fill it, setbacks empty
// it, and it drains when its owner has earned nothing for a while. At exactly
// 100 the character is on fire: it earns the OnFire badge, its meter ignores
// gains and losses, and after a fixed time it drops to 0. Each character's
// gains and losses come from its own OnFireBehaviour; the timings of a tick's
// pass come from the first character's.
class OnFireSystem : public sim::System, public OnFireSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  OnFireSystem() : System("OnFireSystem") {}

  // Every charge back to 0, with its event; the timers stay.
  static void ResetAllOnFires(sim::Frame& f);
  // The only way the meter moves during play: nothing in a tutorial; the sum
  // clamped to 0..100; no event when the charge stays; BecomeOnFire on
  // reaching 100.
  static void ChangeChargeAmount(sim::Frame& f, OnFire& onFire, sim::EntityRef entity, sim::FP amount);
  // The entity has an OnFire whose charge is exactly 100.
  static bool IsOnFire(const sim::Frame& f, sim::EntityRef entity);

  // Drain and the end of the fire, while a round runs.
  void Update(sim::Frame& f) override;

  void OnBadgeAwarded(sim::Frame& f, sim::EntityRef receivingEntity, EBadges badge) override;
  void GotStompedResponse(sim::Frame& f, sim::EntityRef stomped, sim::EntityRef jumping) override;
  void KnockbackPlayer(sim::Frame& f, sim::EntityRef instigator, sim::EntityRef target, sim::FPVector2 knockback,
                       sim::FP duration, sim::FP friction, bool applyOppositeForceToInstigator) override;
  void CharacterGotTackled(sim::Frame& f, sim::EntityRef tackled, bool withBall) override;
  void OnGoal(sim::Frame& f, sim::EntityRef goalEntity, sim::EntityRef ballEntity, sim::EntityRef scorerEntity) override;
};

}  // namespace ts
