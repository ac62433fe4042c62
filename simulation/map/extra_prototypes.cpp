#include "simulation/map/extra_prototypes.h"

#include "platform/sim/entity_prototype.h"
#include "platform/sim/map_asset.h"
#include "simulation/state/field_list.h"

namespace ts {

void Abilities_Prototype::VisitFields(sim::FieldVisitor& v) { v.Field("abilities", abilities, FixedLength(2)); }

void Abilities_Prototype::Materialize(sim::Frame& f, Abilities& c, sim::MaterializeContext& ctx) const {
  CopyFixed(c.abilities, abilities, [&](const Ability_Prototype& p) {
    Ability ability = {};
    p.Materialize(f, ability, ctx);
    return ability;
  });
}

void Abilities_Prototype::ForEachMapEntityId(const Visit& visit) const {
  for (size_t i = 0; i < abilities.size(); ++i) {
    abilities[i].data.ForEachMapEntityId("abilities[" + std::to_string(i) + "].data", visit);
  }
}

void Banana_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("InitialPosition", InitialPosition);
  v.Field("Direction", Direction);
  v.Field("length", length);
  v.Field("MovementDuration", MovementDuration);
  v.Field("Timer", Timer);
  v.Field("Lifetime", Lifetime);
  v.Field("Velocity", Velocity);
}

void Banana_Prototype::Materialize(sim::Frame&, Banana& c, sim::MaterializeContext&) const {
  c.InitialPosition = InitialPosition;
  c.Direction = Direction;
  c.length = length;
  c.MovementDuration = MovementDuration;
  c.Timer = Timer;
  c.Lifetime = Lifetime;
  c.Velocity = Velocity;
}

void Brick_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("InitialPosition", InitialPosition);
  v.Field("LastPosition", LastPosition);
  v.Field("Direction", Direction);
  v.Field("length", length);
  v.Field("MovementDuration", MovementDuration);
  v.Field("Timer", Timer);
}

void Brick_Prototype::Materialize(sim::Frame&, Brick& c, sim::MaterializeContext&) const {
  c.InitialPosition = InitialPosition;
  c.LastPosition = LastPosition;
  c.Direction = Direction;
  c.length = length;
  c.MovementDuration = MovementDuration;
  c.Timer = Timer;
}

void Combo_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("OnFireDuration", OnFireDuration);
  v.Field("ChargeDrainRate", ChargeDrainRate);
  v.Field("TimeBeforeDrainingCharge", TimeBeforeDrainingCharge);
  v.Field("OnFireKickChargeMultiplier", OnFireKickChargeMultiplier);
}

void Combo_Prototype::Materialize(sim::Frame&, Combo& c, sim::MaterializeContext&) const {
  c.Prototype = ComboPrototypeId(*this);
}

sim::AssetRef ComboPrototypeId(const Combo_Prototype& p) {
  // FNV-1a over the settings' raw values, byte by byte from the lowest.
  uint64_t h = HashSeedOf("Combo_Prototype");
  for (sim::FP value : {p.OnFireDuration, p.ChargeDrainRate, p.TimeBeforeDrainingCharge, p.OnFireKickChargeMultiplier}) {
    const auto bits = static_cast<uint64_t>(value.raw);
    for (int shift = 0; shift < 64; shift += 8) h = (h ^ ((bits >> shift) & 0xFF)) * 1099511628211ULL;
  }
  return sim::AssetRef{h != 0 ? h : 1};
}

const Combo_Prototype* FindComboPrototype(const sim::AssetDB& assets, sim::AssetRef id) {
  auto match = [&](const sim::ComponentPrototypeSet& set) -> const Combo_Prototype* {
    const auto* combo = dynamic_cast<const Combo_Prototype*>(set.Find(Combo::kTypeName));
    return combo != nullptr && ComboPrototypeId(*combo) == id ? combo : nullptr;
  };
  if (id.IsEmpty()) return nullptr;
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

void Deployable_Prototype::VisitFields(sim::FieldVisitor& v) { v.Field("Behaviour", Behaviour); }

void Deployable_Prototype::Materialize(sim::Frame&, Deployable& c, sim::MaterializeContext&) const {
  c.Behaviour = Behaviour;
}

void FieldColor_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("Map", Map, FixedLength(12));
  v.Field("MinePrototype", MinePrototype);
}

void FieldColor_Prototype::Materialize(sim::Frame&, FieldColor& c, sim::MaterializeContext&) const {
  CopyFixed(c.Map, Map);
  c.MinePrototype = MinePrototype.Asset();
}

void Health_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("maxHealth", maxHealth);
  v.Field("health", health);
}

void Health_Prototype::Materialize(sim::Frame&, Health& c, sim::MaterializeContext&) const {
  c.maxHealth = maxHealth;
  c.health = health;
}

void Hook_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("BestTarget", BestTarget, kMapEntityIdRule);
  v.Field("InitialPosition", InitialPosition);
  v.Field("InitialPositionVertical", InitialPositionVertical);
  v.Field("LastPosition", LastPosition);
  v.Field("LastPositionVertical", LastPositionVertical);
  v.Field("Direction", Direction);
  v.Field("Length", Length);
  v.Field("Width", Width);
  v.Field("MovementDuration", MovementDuration);
  v.Field("Timer", Timer);
}

void Hook_Prototype::Materialize(sim::Frame&, Hook& c, sim::MaterializeContext& ctx) const {
  c.BestTarget = ctx.MapEntity(BestTarget);
  c.InitialPosition = InitialPosition;
  c.InitialPositionVertical = InitialPositionVertical;
  c.LastPosition = LastPosition;
  c.LastPositionVertical = LastPositionVertical;
  c.Direction = Direction;
  c.Length = Length;
  c.Width = Width;
  c.MovementDuration = MovementDuration;
  c.Timer = Timer;
}

void Hook_Prototype::ForEachMapEntityId(const Visit& visit) const { visit("BestTarget", BestTarget); }

void MatchEvents_Prototype::VisitFields(sim::FieldVisitor& v) { v.Field("matchEvents", matchEvents); }

void MatchEvents_Prototype::Materialize(sim::Frame& f, MatchEvents& c, sim::MaterializeContext& ctx) const {
  ctx.ReplaceList(f, c.matchEvents, static_cast<int32_t>(matchEvents.size()));
  for (const MatchEvent_Prototype& p : matchEvents) {
    MatchEvent event = {};
    p.Materialize(f, event, ctx);
    f.List(c.matchEvents).Add(event);
  }
}

void Modifiers_Prototype::VisitFields(sim::FieldVisitor& v) { v.Field("categoriesRef", categoriesRef); }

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
  ctx.ReplaceDictionary(f, c.categoriesRef, static_cast<int32_t>(categoriesRef.size()));
  for (const auto& entry : categoriesRef) {
    Modifier modifier = {};
    entry.Value.Materialize(f, modifier, ctx);
    f.Dictionary(c.categoriesRef).Set(entry.Key, modifier);
  }
}

bool Modifiers_Prototype::AddToEntity(sim::Frame& f, sim::EntityRef e, sim::MaterializeContext& ctx) const {
  // The platform frees the dictionary of categories it replaces, not the
  // dictionaries inside its values: free those first.
  if (const Modifiers* existing = f.TryGet<Modifiers>(e); existing != nullptr && existing->categoriesRef.IsAllocated()) {
    for (auto [kind, modifier] : f.Dictionary(existing->categoriesRef)) f.FreeDictionary(modifier.sourcesRef);
  }
  return MaterializeOnto<Modifiers>(*this, f, e, ctx);
}

}  // namespace ts
