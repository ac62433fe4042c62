// HealthSystem: an entity's health within [0, maxHealth]. SetHealthInternal
// is the one writer; a change raises EventOnHealthChanged and then the
// OnHealthChanged signal, and a character whose health reaches 0 dies (the
// Dead state drops the ball and respawns it later). Every respawn refills the
// health. Without the system in the list the signals reach nobody, so the
// static operations below change nothing.
#pragma once

#include "platform/sim/asset_db.h"
#include "platform/sim/frame.h"
#include "platform/sim/system.h"
#include "simulation/state/components.h"
#include "simulation/events/signals.h"

namespace ts {

class HealthSystem : public sim::System,
                     public ISignalSetHealthInternal,
                     public ISignalOnHealthChanged,
                     public ISignalOnEntityRespawned {
 public:
  // `assets` gives the characters' behaviours; it must outlive the system.
  explicit HealthSystem(const sim::AssetDB& assets) : System("HealthSystem"), assets_(assets) {}

  void SetHealthInternal(sim::Frame& f, sim::EntityRef entity, sim::FP health) override;
  void OnHealthChanged(sim::Frame& f, sim::EntityRef entity, sim::FP oldHealth, sim::FP newHealth) override;
  void OnEntityRespawned(sim::Frame& f, sim::EntityRef entity) override;

  // The entity must have a Health component (SimError otherwise).
  static Health& GetHealthComponent(sim::Frame& f, sim::EntityRef e) { return f.Get<Health>(e); }
  static bool HasHealthComponent(const sim::Frame& f, sim::EntityRef e) { return f.Has<Health>(e); }
  static bool HasHealth(const sim::Frame& f, sim::EntityRef e) { return HasHealth(f, e, f.Get<Health>(e)); }
  static bool HasHealth(const sim::Frame&, sim::EntityRef, const Health& h) { return h.health > sim::fp::Zero; }
  static sim::FP GetHealth(const sim::Frame& f, sim::EntityRef e) { return f.Get<Health>(e).health; }
  static sim::FP GetHealth(const sim::Frame&, sim::EntityRef, const Health& h) { return h.health; }
  static sim::FP GetMaxHealth(const sim::Frame& f, sim::EntityRef e) { return f.Get<Health>(e).maxHealth; }
  static sim::FP GetMaxHealth(const sim::Frame&, sim::EntityRef, const Health& h) { return h.maxHealth; }
  static void SetHealth(sim::Frame& f, sim::EntityRef e, sim::FP value) { signals::SetHealthInternal(f, e, value); }
  static void AddHealth(sim::Frame& f, sim::EntityRef e, sim::FP amount) { AddHealth(f, e, amount, f.Get<Health>(e)); }
  static void AddHealth(sim::Frame& f, sim::EntityRef e, sim::FP amount, const Health& h) {
    signals::SetHealthInternal(f, e, h.health + amount);
  }
  static void ResetHealth(sim::Frame& f, sim::EntityRef e) {
    signals::SetHealthInternal(f, e, f.Get<Health>(e).maxHealth);
  }

 private:
  const sim::AssetDB& assets_;
};

}  // namespace ts
