/*
 * Runs the default life of an ability slot on two timers in AbilityData. Activate loads the
 * duration timer, ShouldDeactivate reports when it has run out, and Deactivate loads the cooldown
 * timer that CanActivate waits for. The behaviour itself stays const, so what changes lives in the
 * slot.
 */
#include "simulation/extras/ability_behaviour.h"

#include <algorithm>

namespace ts {
namespace {

void CountDown(sim::FP& timer, sim::FP dt) {
  // Stops at exactly zero, so a step longer than the rest does not go negative: 0.01 left with a
  // step of 0.02 gives 0.
  if (timer > sim::fp::Zero) timer = std::max(timer - dt, sim::fp::Zero);
}

}  // namespace

void AbilityBehaviour::VisitFields(sim::FieldVisitor& v) {
  v.Field("duration", duration);
  v.Field("cooldown", cooldown);
}

bool AbilityBehaviour::CanActivate(sim::Frame&, AbilityData data, sim::FPVector2, sim::Button) const {
  return !data.isActive && data.cooldownTimer <= sim::fp::Zero;
}

bool AbilityBehaviour::ShouldDeactivate(sim::Frame&, AbilityData data, sim::FPVector2, sim::Button) const {
  return data.isActive && data.durationTimer <= sim::fp::Zero;
}

void AbilityBehaviour::Activate(sim::Frame&, AbilityData& data, sim::FPVector2, sim::Button) const {
  data.isActive = true;
  // With the default duration of zero, ShouldDeactivate is true straight away.
  data.durationTimer = duration;
}

void AbilityBehaviour::Deactivate(sim::Frame&, AbilityData& data, sim::FPVector2, sim::Button) const {
  data.isActive = false;
  data.cooldownTimer = cooldown;
}

void AbilityBehaviour::TickCooldown(sim::Frame& f, AbilityData& data) const { CountDown(data.cooldownTimer, f.DeltaTime()); }
void AbilityBehaviour::TickDuration(sim::Frame& f, AbilityData& data) const { CountDown(data.durationTimer, f.DeltaTime()); }

void AbilityDefinition::VisitFields(sim::FieldVisitor& v) { v.Field("behaviour", behaviour); }

void RegisterAbilityAssets(sim::AssetRegistry& registry) {
  registry.RegisterAsset<AbilityBehaviour>("AbilityBehaviour");
  registry.RegisterAsset<AbilityDefinition>("AbilityDefinition");
}

}  // namespace ts
