// Prototypes of the components of the gameplay features that the match's
// system list does not create (abilities, hook, items, field colour, health,
// match events, modifiers, team combos). They materialise like every other
// prototype, so that those features can be switched on from content alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sim/asset_db.h"
#include "platform/sim/asset_ref.h"
#include "platform/sim/component_prototype.h"
#include "simulation/state/components.h"
#include "simulation/map/prototype_forms.h"
#include "simulation/map/record_prototypes.h"

namespace ts {

struct Abilities_Prototype final : sim::ComponentPrototypeOf<Abilities>, MapEntityLinks {
  std::vector<Ability_Prototype> abilities = std::vector<Ability_Prototype>(2);

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, Abilities& c, sim::MaterializeContext& ctx) const override;
  void ForEachMapEntityId(const Visit& visit) const override;
};

struct Banana_Prototype final : sim::ComponentPrototypeOf<Banana> {
  sim::FPVector2 InitialPosition;
  sim::FP Direction;
  sim::FP length;
  sim::FP MovementDuration;
  sim::FP Timer;
  sim::FP Lifetime;
  sim::FPVector2 Velocity;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, Banana& c, sim::MaterializeContext& ctx) const override;
};

struct Brick_Prototype final : sim::ComponentPrototypeOf<Brick> {
  sim::FPVector2 InitialPosition;
  sim::FPVector2 LastPosition;
  sim::FP Direction;
  sim::FP length;
  sim::FP MovementDuration;
  sim::FP Timer;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, Brick& c, sim::MaterializeContext& ctx) const override;
};

// The only prototype with code defaults. Its settings stay on the prototype:
// the component's Prototype names them by ComboPrototypeId, and the combo
// feature reads them back through FindComboPrototype.
struct Combo_Prototype final : sim::ComponentPrototypeOf<Combo> {
  sim::FP OnFireDuration = sim::FP::FromInt(1);
  sim::FP ChargeDrainRate = sim::FP::FromInt(1);
  sim::FP TimeBeforeDrainingCharge = sim::FP::FromInt(1);
  sim::FP OnFireKickChargeMultiplier = sim::FP::FromInt(2);

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, Combo& c, sim::MaterializeContext& ctx) const override;
};

// A combo prototype's id: a hash of its settings, never 0. Every device
// derives the same id from the same content, and two prototypes with one id
// hold the same settings, so the id names them whichever template holds them.
sim::AssetRef ComboPrototypeId(const Combo_Prototype& prototype);
// The combo prototype with that id among the content's entity prototypes and
// map entity tables, or null.
const Combo_Prototype* FindComboPrototype(const sim::AssetDB& assets, sim::AssetRef id);

struct Deployable_Prototype final : sim::ComponentPrototypeOf<Deployable> {
  sim::AssetRef Behaviour;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, Deployable& c, sim::MaterializeContext& ctx) const override;
};

struct FieldColor_Prototype final : sim::ComponentPrototypeOf<FieldColor> {
  std::vector<uint64_t> Map = std::vector<uint64_t>(12);  // the 720 cells, 64 to a word
  sim::EntityPrototypeRef MinePrototype;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, FieldColor& c, sim::MaterializeContext& ctx) const override;
};

struct Health_Prototype final : sim::ComponentPrototypeOf<Health> {
  sim::FP maxHealth;
  sim::FP health;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, Health& c, sim::MaterializeContext& ctx) const override;
};

struct Hook_Prototype final : sim::ComponentPrototypeOf<Hook>, MapEntityLinks {
  MapEntityId BestTarget = 0;
  sim::FPVector2 InitialPosition;
  sim::FP InitialPositionVertical;
  sim::FPVector2 LastPosition;
  sim::FP LastPositionVertical;
  sim::FP Direction;
  sim::FP Length;
  sim::FP Width;
  sim::FP MovementDuration;
  sim::FP Timer;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, Hook& c, sim::MaterializeContext& ctx) const override;
  void ForEachMapEntityId(const Visit& visit) const override;
};

struct MatchEvents_Prototype final : sim::ComponentPrototypeOf<MatchEvents> {
  std::vector<MatchEvent_Prototype> matchEvents;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, MatchEvents& c, sim::MaterializeContext& ctx) const override;
};

using DictionaryEntry_EModifier_Modifier_Prototype = DictionaryEntry_Prototype<EModifier_Prototype, Modifier_Prototype>;

// Each category's Modifier holds a dictionary of its own; overwriting a
// Modifiers frees those along with the dictionary of categories.
struct Modifiers_Prototype final : sim::ComponentPrototype {
  std::vector<DictionaryEntry_EModifier_Modifier_Prototype> categoriesRef;

  void VisitFields(sim::FieldVisitor& v) override;
  void Validate(sim::AssetValidation& v, std::string_view field) const override;
  void Materialize(sim::Frame& f, Modifiers& c, sim::MaterializeContext& ctx) const;
  bool AddToEntity(sim::Frame& f, sim::EntityRef e, sim::MaterializeContext& ctx) const override;
};

}  // namespace ts
