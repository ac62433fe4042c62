// Ability slots. Every character with Abilities has two slots, each naming a
// behaviour (an empty reference: an empty slot). AbilitySystem holds the two
// steps of a slot: TryActivateAbility and UpdateAbility; its own update is
// empty. AbilityDriverSystem runs them every tick from the character's input:
// slot 0 from the Kick button and KickDirection, slot 1 from Dash and
// MoveDirection (the same buttons still kick and sprint). CommandSetAbility
// puts a behaviour into a slot of the sender's own character.
#pragma once

#include <string_view>

#include "platform/sim/asset_db.h"
#include "platform/sim/bit_stream.h"
#include "platform/sim/frame.h"
#include "platform/sim/layer_mask.h"
#include "platform/sim/system.h"
#include "simulation/state/components.h"
#include "simulation/extras/ability_behaviour.h"

namespace ts {

enum class EAbilities : int32_t { Primary = 0, Secondary = 1 };

struct AbilityOps {
  static Ability& GetAbility(Abilities& a, int32_t slot) { return a.abilities[slot]; }
  static Ability& GetAbility(Abilities& a, EAbilities slot) { return a.abilities[static_cast<int32_t>(slot)]; }
  // The slot, and whether its behaviour reference is valid.
  static bool TryGetAbility(Abilities& a, int32_t slot, Ability*& out) {
    out = &a.abilities[slot];
    return IsValid(*out);
  }
  static int32_t GetAbilityCount() { return 2; }
  static bool IsValid(const Ability& a) { return !a.behaviour.IsEmpty(); }
  static bool IsActive(const Ability& a) { return a.data.isActive; }
  // Stores both and zeroes the slot's state.
  static void Set(Ability& a, int32_t slot, sim::AssetRef behaviour) {
    a.slot = slot;
    a.behaviour = behaviour;
    a.data = AbilityData{};
  }
};

class AbilitySystem : public sim::System {
 public:
  explicit AbilitySystem(const sim::AssetDB& assets) : System("AbilitySystem"), assets_(assets) {}

  // The slot's behaviour; SimError when the reference names none (callers
  // pass valid slots only).
  const AbilityBehaviour& BehaviourOf(const Ability& slot) const;

  // A refusal leaves the slot as it was, its instigator and target included:
  // the candidates go only into the copy CanActivate sees.
  static bool TryActivateAbility(sim::Frame& f, Ability& slot, sim::EntityRef instigator, sim::EntityRef target,
                                 sim::FPVector2 direction, sim::Button button);
  static void UpdateAbility(sim::Frame& f, Ability& slot, sim::FPVector2 direction, sim::Button button);

  // The match's assets, for the kinds (prototypes, tuning, layers).
  static const sim::AssetDB& Assets(const sim::Frame& f);
  // The mask of the named physics layer; empty when the content has no such layer.
  static sim::LayerMask Layer(const sim::Frame& f, std::string_view name);

 private:
  static const AbilitySystem& Of(const sim::Frame& f);
  static const AbilityBehaviour& Behaviour(const sim::Frame& f, const Ability& slot);
  const sim::AssetDB& assets_;
};

struct CommandSetAbility {
  sim::EntityRef entity;
  int32_t abilitySlot = 0;
  sim::AssetRef behaviour;
  void Write(sim::BitWriter& w) const;
  void Read(sim::BitReader& r);
  friend bool operator==(const CommandSetAbility&, const CommandSetAbility&) = default;
};

class AbilityDriverSystem : public sim::System {
 public:
  explicit AbilityDriverSystem(const sim::AssetDB& assets) : System("AbilityDriverSystem"), assets_(assets) {}
  void Update(sim::Frame& f) override;
  // Applied only for the sender's own ready character, a slot of 0 or 1 and a
  // reference naming an AbilityBehaviour; anything else is ignored.
  void ApplySetAbility(sim::Frame& f, int32_t sender, const CommandSetAbility& command) const;

 private:
  const sim::AssetDB& assets_;
};

}  // namespace ts
