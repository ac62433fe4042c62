/*
 * Runs ability slots by the rules of their behaviours. The driver first applies the players' slot
 * commands, then for each character tries an activation on the press of the slot's button and
 * updates the slot in the same tick. Behaviours are shared constant assets; what changes, such as
 * the active flag, timers, instigator and target, is in the slot's AbilityData. The static steps
 * find the assets through the AbilitySystem in the frame's system list, so that system must be
 * there.
 */
#include "simulation/extras/ability_system.h"

#include "platform/sim/layer_table.h"
#include "platform/sim/sim_error.h"
#include "platform/sim/tick_context.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"

namespace ts {

const AbilityBehaviour& AbilitySystem::BehaviourOf(const Ability& slot) const {
  const auto* b = assets_.FindAsset<AbilityBehaviour>(slot.behaviour);
  if (b == nullptr) throw sim::SimError("ability slot names no AbilityBehaviour");
  return *b;
}

const AbilitySystem& AbilitySystem::Of(const sim::Frame& f) {
  const AbilitySystem* system = sim::FindSystem<AbilitySystem>(f);
  if (system == nullptr) throw sim::SimError("abilities run without AbilitySystem in the list");
  return *system;
}

const AbilityBehaviour& AbilitySystem::Behaviour(const sim::Frame& f, const Ability& slot) {
  return Of(f).BehaviourOf(slot);
}

const sim::AssetDB& AbilitySystem::Assets(const sim::Frame& f) { return Of(f).assets_; }

sim::LayerMask AbilitySystem::Layer(const sim::Frame& f, std::string_view name) {
  const sim::LayerTable* layers = Assets(f).Layers();
  // An unknown name or a missing table gives -1, which must not reach LayerMask::Of.
  const int index = layers != nullptr ? layers->LayerIndex(name) : -1;
  return index >= 0 ? sim::LayerMask::Of(index) : sim::LayerMask{};
}

bool AbilitySystem::TryActivateAbility(sim::Frame& f, Ability& slot, sim::EntityRef instigator,
                                       sim::EntityRef target, sim::FPVector2 direction, sim::Button button) {
  const AbilityBehaviour& b = Behaviour(f, slot);
  AbilityData candidate = slot.data;
  candidate.instigator = instigator;
  candidate.target = target;
  if (!b.CanActivate(f, candidate, direction, button)) return false;
  slot.data.instigator = instigator;
  slot.data.target = target;
  // Activate gets the slot's own data, not the candidate, so instigator and target must be stored
  // before it. Signals and events follow, so listeners see the activated slot.
  b.Activate(f, slot.data, direction, button);
  signals::OnAbilityActivated(f, slot);
  events::OnAbilityActivated(f, slot);
  return true;
}

void AbilitySystem::UpdateAbility(sim::Frame& f, Ability& slot, sim::FPVector2 direction, sim::Button button) {
  const AbilityBehaviour& b = Behaviour(f, slot);
  if (slot.data.isActive) {
    b.Update(f, slot.data, direction, button);
    // Counted after Update and before the check below, so a duration of 0 still gets one Update
    // and then ends on the same step.
    b.TickDuration(f, slot.data);
    events::OnAbilityUpdate(f, slot, direction);
    if (!b.ShouldDeactivate(f, slot.data, direction, button)) return;
    b.Deactivate(f, slot.data, direction, button);
    signals::OnAbilityDeactivated(f, slot);
    events::OnAbilityDeactivated(f, slot);
    // The step that ends an ability counts no cooldown, so the full cooldown is left for the
    // following updates.
    return;
  }
  events::OnAbilityListen(f, slot);
  b.TickCooldown(f, slot.data);
}

void CommandSetAbility::Write(sim::BitWriter& w) const {
  // Read takes the fields in this same order and with the same widths; change both together.
  w.WriteInt32(entity.index);
  w.WriteInt32(entity.version);
  w.WriteInt32(abilitySlot);
  w.WriteAssetId(behaviour.id);
}

void CommandSetAbility::Read(sim::BitReader& r) {
  entity.index = r.ReadInt32();
  entity.version = r.ReadInt32();
  abilitySlot = r.ReadInt32();
  behaviour.id = r.ReadAssetId();
}

void AbilityDriverSystem::ApplySetAbility(sim::Frame& f, int32_t sender, const CommandSetAbility& command) const {
  const PlayerLink* link = f.TryGet<PlayerLink>(command.entity);
  if (link == nullptr || link->Player != sender || !link->Ready) return;
  if (command.abilitySlot < 0 || command.abilitySlot >= AbilityOps::GetAbilityCount()) return;
  Abilities* abilities = f.TryGet<Abilities>(command.entity);
  if (abilities == nullptr) return;
  // Checked here because a slot that names no AbilityBehaviour makes BehaviourOf throw on its next
  // update.
  if (assets_.FindAsset<AbilityBehaviour>(command.behaviour) == nullptr) return;
  AbilityOps::Set(AbilityOps::GetAbility(*abilities, command.abilitySlot), command.abilitySlot, command.behaviour);
}

void AbilityDriverSystem::Update(sim::Frame& f) {
  const int32_t players = sim::PlayerCount(f);
  for (int32_t slot = 0; slot < players; ++slot)
    if (const CommandSetAbility* command = sim::GetPlayerCommand<CommandSetAbility>(f, slot)) {
      const CommandSetAbility copy = *command;
      ApplySetAbility(f, slot, copy);
    }

  for (auto [e, character, controller, abilities] : f.Filter<Character, Controller, Abilities>()) {
    (void)character;
    for (int32_t i = 0; i < AbilityOps::GetAbilityCount(); ++i) {
      Ability* ability = nullptr;
      if (!AbilityOps::TryGetAbility(*abilities, i, ability)) continue;
      const InputData& input = controller->Input;
      const sim::Button button = i == 0 ? input.Kick : input.Dash;
      const sim::FPVector2 direction = i == 0 ? input.KickDirection : input.MoveDirection;
      // Only the press counts: one refused during the cooldown is not tried again while the button
      // stays down.
      if (button.WasPressed()) AbilitySystem::TryActivateAbility(f, *ability, e, sim::EntityRef::None(), direction, button);
      AbilitySystem::UpdateAbility(f, *ability, direction, button);
    }
  }
}

}  // namespace ts
