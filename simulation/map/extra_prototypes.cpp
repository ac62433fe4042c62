/*
 * Turns authored settings into components: VisitFields names a prototype's fields and Materialize
 * fills the component from them. Except for Combo, the types hand both jobs to shared templates
 * driven by the component's field list. A Combo component receives only an id hashed from the
 * settings, and FindComboPrototype later recomputes ids across the content until one matches.
 * Modifiers adds a cleanup step, because it owns nested dictionaries that must be freed before it
 * is replaced.
 */
#include "simulation/map/extra_prototypes.h"

#include "platform/sim/entity_prototype.h"
#include "platform/sim/map_asset.h"
#include "simulation/map/prototype_fields.h"
#include "simulation/state/field_list.h"

namespace ts {

void Abilities_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<Abilities>(*this, v); }

void Abilities_Prototype::Materialize(sim::Frame& f, Abilities& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

// Abilities and Hook are the prototypes here that can refer to other map entities, so they alone
// report map entity ids.
void Abilities_Prototype::ForEachMapEntityId(const Visit& visit) const {
  VisitListedMapEntityIds<Abilities>(*this, "", visit);
}

void Banana_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<Banana>(*this, v); }

void Banana_Prototype::Materialize(sim::Frame& f, Banana& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

void Brick_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<Brick>(*this, v); }

void Brick_Prototype::Materialize(sim::Frame& f, Brick& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

void Combo_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("OnFireDuration", OnFireDuration);
  v.Field("ChargeDrainRate", ChargeDrainRate);
  v.Field("TimeBeforeDrainingCharge", TimeBeforeDrainingCharge);
  v.Field("OnFireKickChargeMultiplier", OnFireKickChargeMultiplier);
}

// Writes nothing but the id; the frame and context are not needed.
void Combo_Prototype::Materialize(sim::Frame&, Combo& c, sim::MaterializeContext&) const {
  c.Prototype = ComboPrototypeId(*this);
}

// A new setting must join this list as well as VisitFields. Left out, two prototypes that differ
// only in it would share an id, and the lookup could return the wrong one. The order of the values
// also changes the id.
sim::AssetRef ComboPrototypeId(const Combo_Prototype& p) {
  // FNV-1a over the settings' raw values, byte by byte from the lowest.
  uint64_t h = HashSeedOf("Combo_Prototype");
  for (sim::FP value : {p.OnFireDuration, p.ChargeDrainRate, p.TimeBeforeDrainingCharge, p.OnFireKickChargeMultiplier}) {
    const auto bits = static_cast<uint64_t>(value.raw);
    // Shifting makes the byte order the same on every machine. A raw value of 0x0102 feeds in
    // 0x02, then 0x01, then six zero bytes, each of which still multiplies the hash; overflow
    // wraps modulo 2^64.
    for (int shift = 0; shift < 64; shift += 8) h = (h ^ ((bits >> shift) & 0xFF)) * 1099511628211ULL;
  }
  // Keeps a real prototype's id apart from the empty reference, which FindComboPrototype answers
  // with null.
  return sim::AssetRef{h != 0 ? h : 1};
}

const Combo_Prototype* FindComboPrototype(const sim::AssetDB& assets, sim::AssetRef id) {
  auto match = [&](const sim::ComponentPrototypeSet& set) -> const Combo_Prototype* {
    const auto* combo = dynamic_cast<const Combo_Prototype*>(set.Find(Combo::kTypeName));
    return combo != nullptr && ComboPrototypeId(*combo) == id ? combo : nullptr;
  };
  if (id.IsEmpty()) return nullptr;
  // A linear scan that hashes each combo it meets, with nothing cached. The first match wins, and
  // the pointer returned refers into the content, so the caller does not own it.
  for (size_t i = 0; i < assets.Count(); ++i) {
    const sim::Asset& asset = assets.At(i);
    if (const auto* prototype = dynamic_cast<const sim::EntityPrototype*>(&asset)) {
      if (const Combo_Prototype* found = match(prototype->components)) return found;
    } else if (const auto* map = dynamic_cast<const sim::MapAsset*>(&asset)) {
      for (size_t e = 0; e < map->MapEntityCount(); ++e) {
        if (const Combo_Prototype* found = match(map->MapEntityPrototype(e))) return found;
      }
    }
  }
  return nullptr;
}

void Deployable_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<Deployable>(*this, v); }

void Deployable_Prototype::Materialize(sim::Frame& f, Deployable& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

// The default of 12 words covers the 720 cells: 720 / 64 is 11.25, rounded up, which leaves 48
// bits past the last cell.
void FieldColor_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<FieldColor>(*this, v); }

void FieldColor_Prototype::Materialize(sim::Frame& f, FieldColor& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

void Health_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<Health>(*this, v); }

void Health_Prototype::Materialize(sim::Frame& f, Health& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

void Hook_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<Hook>(*this, v); }

void Hook_Prototype::Materialize(sim::Frame& f, Hook& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

void Hook_Prototype::ForEachMapEntityId(const Visit& visit) const {
  VisitListedMapEntityIds<Hook>(*this, "", visit);
}

void MatchEvents_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<MatchEvents>(*this, v); }

void MatchEvents_Prototype::Materialize(sim::Frame& f, MatchEvents& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

void Modifiers_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<Modifiers>(*this, v); }

void Modifiers_Prototype::Validate(sim::AssetValidation& v, std::string_view field) const {
  const std::string at = std::string(field) + ".categoriesRef";
  // ModifierSystem gives every new component empty dictionaries of its own,
  // so listed entries would be dropped and their frame heap lost.
  if (!categoriesRef.empty()) v.Fail(at, "must be empty: modifiers are granted during the match, not by prototypes");
  CheckUniqueKeys(v, at, categoriesRef);
  for (size_t i = 0; i < categoriesRef.size(); ++i) {
    categoriesRef[i].Value.Validate(v, at + "[" + std::to_string(i) + "].Value");
  }
}

void Modifiers_Prototype::Materialize(sim::Frame& f, Modifiers& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

bool Modifiers_Prototype::AddToEntity(sim::Frame& f, sim::EntityRef e, sim::MaterializeContext& ctx) const {
  // The platform frees the dictionary of categories it replaces, not the
  // dictionaries inside its values: free those first.
  if (const Modifiers* existing = f.TryGet<Modifiers>(e); existing != nullptr && existing->categoriesRef.IsAllocated()) {
    // The outer dictionary still holds these freed references until MaterializeOnto replaces it,
    // so nothing may read them in between.
    for (auto [kind, modifier] : f.Dictionary(existing->categoriesRef)) f.FreeDictionary(modifier.sourcesRef);
  }
  return MaterializeOnto<Modifiers>(*this, f, e, ctx);
}

}  // namespace ts
