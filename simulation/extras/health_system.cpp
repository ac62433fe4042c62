#include "simulation/extras/health_system.h"

#include <algorithm>

#include "platform/sim/transform.h"
#include "simulation/character/character_behaviour.h"
#include "simulation/character/character_filter.h"
#include "simulation/events/events.h"

namespace ts {

void HealthSystem::SetHealthInternal(sim::Frame& f, sim::EntityRef entity, sim::FP health) {
  Health* h = f.TryGet<Health>(entity);
  if (h == nullptr) return;
  const sim::FP clamped = std::clamp(health, sim::fp::Zero, std::max(h->maxHealth, sim::fp::Zero));
  if (clamped == h->health) return;
  const sim::FP old = h->health;
  h->health = clamped;
  events::OnHealthChanged(f, entity, old, clamped);
  signals::OnHealthChanged(f, entity, old, clamped);
}

void HealthSystem::OnHealthChanged(sim::Frame& f, sim::EntityRef entity, sim::FP, sim::FP newHealth) {
  if (newHealth != sim::fp::Zero) return;
  // The whole record, Bot included, as CharacterSystem builds it: the states a
  // dying character leaves (a kick being charged among them) read all of it.
  CharacterFilter c;
  if (!CharacterFilter::TryBuild(f, entity, c)) return;
  c.bot = f.TryGet<Bot>(entity);
  const auto* behaviour = assets_.FindAsset<CharacterBehaviour>(c.character->Behaviour);
  if (behaviour == nullptr) return;
  behaviour->SwitchState(f, c, ECharacterState::Dead);
}

void HealthSystem::OnEntityRespawned(sim::Frame& f, sim::EntityRef entity) {
  if (HasHealthComponent(f, entity)) ResetHealth(f, entity);
}

}  // namespace ts
