// The hook: the ability AbilityBehaviourHook throws a Hook item on release,
// aimed by the input or, without one, at the ball or else a team-mate in
// range (led), or along the facing. HookSystem flies it (homing in on its
// target at twice the speed) and, on its first real contact, pulls: the
// thrower to a character, a placed item or a wall, or a caught ball back to
// the thrower. A pull lasts a share of the flight (the part of the length
// flown x 0.5, x 1 for a ball, x 1/3 after a downward throw from the air).
#pragma once

#include "platform/sim/asset_db.h"
#include "platform/sim/engine_signals.h"
#include "platform/sim/entity_prototype.h"
#include "platform/sim/frame.h"
#include "platform/sim/system.h"
#include "platform/sim/transform.h"
#include "simulation/state/components.h"
#include "simulation/extras/ability_behaviour.h"

namespace ts {

class AbilityBehaviourHook final : public AbilityBehaviour {
 public:
  sim::EntityPrototypeRef hookPrototype;
  sim::FP BaseLength;            // the throw's length and the aim's range; more than 0
  sim::FP HookMovementDuration;  // more than 0
  sim::FP AimAssistMaxAngle;     // degrees

  void VisitFields(sim::FieldVisitor& v) override;
  bool ShouldDeactivate(sim::Frame& f, AbilityData data, sim::FPVector2 direction, sim::Button button) const override;
  // Throws on the update that sees the button up.
  void Update(sim::Frame& f, AbilityData& data, sim::FPVector2 direction, sim::Button button) const override;

  // Creates the hook and sends it off; stops after creating it when the item
  // has no Hook or the thrower no 2D transform.
  void ThrowHook(sim::Frame& f, const sim::AssetDB& assets, const AbilityData& data, sim::FPVector2 direction) const;
  // A ball within BaseLength and AimAssistMaxAngle of the facing, nearest to
  // it, when the instigator does not hold it; None otherwise.
  sim::EntityRef GetBestTargetBall(sim::Frame& f, sim::EntityRef instigator) const;
  // The same over the instigator's team-mates.
  sim::EntityRef GetBestTargetEnnemyCharacter(sim::Frame& f, sim::EntityRef instigator) const;
};

class HookSystem final : public sim::System, public sim::ISignalOnCollisionEnter2D {
 public:
  // `assets` gives the characters' tuning; it must outlive the system.
  explicit HookSystem(const sim::AssetDB& assets) : System("HookSystem"), assets_(assets) {}

  void Update(sim::Frame& f) override;
  // Classifies a flying hook's first contact that is not its thrower's.
  void OnCollisionEnter2D(sim::Frame& f, sim::CollisionInfo2D info) override;

  // The thrower pulled to one unit short of the hook.
  static void HookTowards(sim::Frame& f, sim::EntityRef hookEntity, Hook& hook, sim::Transform2D& at,
                          sim::Transform2DVertical& vertical);
  // The caught ball pulled to the thrower.
  static void PullTowardsEntity(sim::Frame& f, sim::EntityRef hookEntity, Hook& hook, sim::Transform2D& at,
                                sim::Transform2DVertical& vertical);

 private:
  const sim::AssetDB& assets_;
};

void RegisterHookAssets(sim::AssetRegistry& registry);

}  // namespace ts
