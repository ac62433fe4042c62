// AbilityBehaviour: the authored base of every ability kind, with the default
// rules of a slot: it activates when inactive and cooled down, stays active
// for `duration` and then cools down for `cooldown`. A kind overrides some of
// the operations. CanActivate and ShouldDeactivate see a copy of the slot's
// data; the others change the slot's data itself.
#pragma once

#include "platform/sim/asset.h"
#include "platform/sim/asset_registry.h"
#include "platform/sim/button.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/frame.h"
#include "simulation/state/records.h"

namespace ts {

class AbilityBehaviour : public sim::Asset {
 public:
  sim::FP duration = sim::fp::Zero;
  sim::FP cooldown = sim::FP::FromInt(5);

  void VisitFields(sim::FieldVisitor& v) override;

  virtual bool CanActivate(sim::Frame& f, AbilityData data, sim::FPVector2 direction, sim::Button button) const;
  virtual bool ShouldDeactivate(sim::Frame& f, AbilityData data, sim::FPVector2 direction, sim::Button button) const;
  virtual void Activate(sim::Frame& f, AbilityData& data, sim::FPVector2 direction, sim::Button button) const;
  virtual void Deactivate(sim::Frame& f, AbilityData& data, sim::FPVector2 direction, sim::Button button) const;
  virtual void Update(sim::Frame&, AbilityData&, sim::FPVector2, sim::Button) const {}
  virtual void TickCooldown(sim::Frame& f, AbilityData& data) const;
  virtual void TickDuration(sim::Frame& f, AbilityData& data) const;
};

// Names the behaviour a debug panel puts into a slot.
class AbilityDefinition : public sim::Asset {
 public:
  sim::AssetRef behaviour;
  void VisitFields(sim::FieldVisitor& v) override;
};

void RegisterAbilityAssets(sim::AssetRegistry& registry);

}  // namespace ts
