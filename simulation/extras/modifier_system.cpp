/*
 * Stores timed modifiers in two levels of frame dictionaries: a component maps kinds to entries,
 * and an entry maps sources to their data. The static AddSource and RemoveSource overloads end in
 * a signal, which the system's AddModifier and RemoveModifier answer through ModifiersOps. An
 * entry caches the combined product and sum, so a change to its sources must be followed by
 * Recalculate before ApplyModifier reads them. An entry left without sources is dropped and its
 * dictionary freed.
 */
#include "simulation/extras/modifier_system.h"

#include "simulation/map/enum_names.h"
#include "simulation/events/events.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts {
namespace {

using sim::FP;

// Starting sizes, not limits: the dictionaries can grow. Update also sizes its list of emptied
// kinds from this one.
constexpr int32_t kKindCapacity = 4;
constexpr int32_t kSourceCapacity = 2;

using Kinds = sim::FrameDictionary<EModifier, Modifier>;
using Sources = sim::FrameDictionary<EModifierSource, ModifierSource>;

// FP's product is the full raw product shifted right by 16, rounding down.
FP Product(FP a, FP b) { return a * b; }

}  // namespace

// The source data is flattened: stackBehaviour, duration and value are visited beside modifier and
// source, not as a nested block.
void ModifierDefinitionData::VisitFields(sim::FieldVisitor& v) {
  v.Field("modifier", modifier);
  v.Field("source", source);
  v.Field("stackBehaviour", sourceData.stackBehaviour);
  v.Field("duration", sourceData.duration);
  v.Field("value", sourceData.value);
}

void ModifierDefinition::VisitFields(sim::FieldVisitor& v) { v.Field("data", data); }

// ---- ModifiersOps

const Modifier* ModifiersOps::TryGetModifier(const sim::Frame& f, const Modifiers& m, EModifier kind) {
  // A component without its dictionary reads as having no modifiers, so ApplyModifier falls back
  // to its default value.
  if (!m.categoriesRef.IsAllocated()) return nullptr;
  return f.Dictionary(m.categoriesRef).TryGet(kind);
}

// Reads the cached values and does not walk the sources. With base 10, sum 2 and product 1.5 the
// result is (10 + 2) x 1.5 = 18. Without an entry defaultValue comes back as given and base plays
// no part.
FP ModifiersOps::ApplyModifier(const sim::Frame& f, const Modifiers& m, EModifier kind, FP base, FP defaultValue) {
  const Modifier* entry = TryGetModifier(f, m, kind);
  if (entry == nullptr) return defaultValue;
  return Product(base + entry->values[1], entry->values[0]);
}

// The kinds' dictionary must be allocated. A new entry has no sources yet, so the caller has to
// add one and recalculate.
bool ModifiersOps::GetOrAddModifier(sim::Frame& f, Modifiers& m, EModifier kind, Modifier*& out) {
  Kinds kinds = f.Dictionary(m.categoriesRef);
  if ((out = kinds.TryGet(kind)) != nullptr) return true;
  Modifier fresh;
  fresh.sourcesRef = f.AllocateDictionary<EModifierSource, ModifierSource>(kSourceCapacity);
  kinds.Set(kind, fresh);
  // Looked up again because out must point at the stored entry, not at the local one.
  out = kinds.TryGet(kind);
  return false;
}

// A new source is zeroed, and with duration 0 it would go at the next Update, so the caller fills
// the slot straight away.
bool ModifiersOps::GetOrAddSource(sim::Frame& f, Modifier& entry, EModifierSource source, ModifierSource*& out) {
  Sources sources = f.Dictionary(entry.sourcesRef);
  if ((out = sources.TryGet(source)) != nullptr) return true;
  sources.Set(source, ModifierSource{});
  out = sources.TryGet(source);
  return false;
}

// Starts over from 1 and 0 on each call. Products round down, so a removed factor could not be
// divided out again exactly.
void ModifiersOps::Recalculate(const sim::Frame& f, Modifier& entry) {
  FP product = sim::fp::One;
  FP sum = sim::fp::Zero;
  for (auto [source, data] : f.Dictionary(entry.sourcesRef)) {
    (void)source;
    if (data.stackBehaviour == EModifierStackBehaviour::Additive) sum += data.value;
    else if (data.stackBehaviour == EModifierStackBehaviour::Multiplicative) product = Product(product, data.value);
  }
  entry.values[0] = product;
  entry.values[1] = sum;
}

// A source holds one grant per kind: +2 and then +5 from the same source gives +5 with the new
// duration, not +7.
bool ModifiersOps::AddModifier(sim::Frame& f, sim::EntityRef e, Modifiers& m, EModifier kind,
                               EModifierSource source, const ModifierSource& data) {
  Modifier* entry = nullptr;
  GetOrAddModifier(f, m, kind, entry);
  ModifierSource* slot = nullptr;
  // Adding a source may grow its dictionary, never the kinds': `entry` stays valid.
  const bool existed = GetOrAddSource(f, *entry, source, slot);
  *slot = data;
  Recalculate(f, *entry);
  if (existed) events::OnModifierUpdated(f, e, kind, source, data);
  else events::OnModifierAdded(f, e, kind, source, data);
  return existed;
}

bool ModifiersOps::RemoveModifier(sim::Frame& f, sim::EntityRef e, Modifiers& m, EModifier kind,
                                  EModifierSource source) {
  if (!m.categoriesRef.IsAllocated()) return false;
  Kinds kinds = f.Dictionary(m.categoriesRef);
  Modifier* entry = kinds.TryGet(kind);
  if (entry == nullptr) return false;
  Sources sources = f.Dictionary(entry->sourcesRef);
  const ModifierSource* found = sources.TryGet(source);
  if (found == nullptr) return false;
  // Copied before the removal, since found points into the dictionary and the event still needs
  // the data.
  const ModifierSource removed = *found;
  sources.Remove(source);
  events::OnModifierRemoved(f, e, kind, source, removed);
  if (sources.Count() == 0) {
    // Freed first, because the entry holds the reference to this dictionary and removing the entry
    // would lose it.
    f.FreeDictionary(entry->sourcesRef);
    kinds.Remove(kind);
  } else {
    Recalculate(f, *entry);
  }
  return true;
}

// Works in passes, because removing while stepping by index would disturb the positions still to
// visit: expired sources are marked and then removed, and emptied kinds wait until the loop over
// kinds is done.
void ModifiersOps::Update(sim::Frame& f, sim::EntityRef e, Modifiers& m) {
  if (!m.categoriesRef.IsAllocated()) return;
  Kinds kinds = f.Dictionary(m.categoriesRef);
  const FP dt = f.DeltaTime();
  EModifier emptied[kKindCapacity * 4] = {};
  int32_t emptiedCount = 0;
  for (int32_t k = 0; k < kinds.Count(); ++k) {
    const EModifier kind = kinds.KeyAt(k);
    Modifier& entry = kinds.ValueAt(k);
    Sources sources = f.Dictionary(entry.sourcesRef);
    // At most one entry per EModifierSource value, so a small array holds the marks.
    EModifierSource expired[16] = {};
    int32_t expiredCount = 0;
    for (int32_t s = 0; s < sources.Count(); ++s) {
      ModifierSource& data = sources.ValueAt(s);
      // The clamp keeps an expiring source from turning permanent. 1 s is raw 65536; at 1092 a
      // tick 16 is left after 60 updates, and the 61st would give -1076, but negative durations
      // are neither counted down nor expired.
      if (data.duration > sim::fp::Zero) data.duration = std::max(data.duration - dt, sim::fp::Zero);
      // Tested after the countdown, so a source granted with duration 0 goes at its first update
      // too.
      if (data.duration == sim::fp::Zero && expiredCount < 16) expired[expiredCount++] = sources.KeyAt(s);
    }
    for (int32_t i = 0; i < expiredCount; ++i) {
      const ModifierSource data = sources.Get(expired[i]);
      sources.Remove(expired[i]);
      events::OnModifierRemoved(f, e, kind, expired[i], data);
    }
    if (sources.Count() > 0) Recalculate(f, entry);
    else if (emptiedCount < kKindCapacity * 4) emptied[emptiedCount++] = kind;
  }
  for (int32_t i = 0; i < emptiedCount; ++i) {
    Modifier* entry = kinds.TryGet(emptied[i]);
    f.FreeDictionary(entry->sourcesRef);
    kinds.Remove(emptied[i]);
  }
}

void ModifiersOps::OnAdded(sim::Frame& f, Modifiers& m) {
  m.categoriesRef = f.AllocateDictionary<EModifier, Modifier>(kKindCapacity);
}

// Reports the sources while their data is still there, and frees the inner dictionaries before the
// outer one, which holds the references to them.
void ModifiersOps::OnRemoved(sim::Frame& f, sim::EntityRef e, Modifiers& m) {
  if (!m.categoriesRef.IsAllocated()) return;
  Kinds kinds = f.Dictionary(m.categoriesRef);
  for (int32_t k = 0; k < kinds.Count(); ++k) {
    Modifier& entry = kinds.ValueAt(k);
    for (auto [source, data] : f.Dictionary(entry.sourcesRef))
      events::OnModifierRemoved(f, e, kinds.KeyAt(k), source, data);
    f.FreeDictionary(entry.sourcesRef);
  }
  f.FreeDictionary(m.categoriesRef);
}

// ---- ModifierSystem

void ModifierSystem::Update(sim::Frame& f) {
  for (auto [e, m] : f.Filter<Modifiers>()) ModifiersOps::Update(f, e, *m);
}

void ModifierSystem::AddModifier(sim::Frame& f, sim::EntityRef entity, EModifier modifier, EModifierSource source,
                                 ModifierSource sourceData) {
  Modifiers* m = f.TryGet<Modifiers>(entity);
  // ModifiersOps::AddModifier does not test for the dictionary, so that is done here;
  // ModifiersOps::RemoveModifier tests for itself.
  if (m == nullptr || !m->categoriesRef.IsAllocated()) return;
  ModifiersOps::AddModifier(f, entity, *m, modifier, source, sourceData);
}

void ModifierSystem::RemoveModifier(sim::Frame& f, sim::EntityRef entity, EModifier modifier,
                                    EModifierSource source) {
  Modifiers* m = f.TryGet<Modifiers>(entity);
  if (m == nullptr) return;
  ModifiersOps::RemoveModifier(f, entity, *m, modifier, source);
}

void ModifierSystem::OnAdded(sim::Frame& f, sim::EntityRef, Modifiers& component) {
  ModifiersOps::OnAdded(f, component);
}

void ModifierSystem::OnRemoved(sim::Frame& f, sim::EntityRef entity, Modifiers& component) {
  ModifiersOps::OnRemoved(f, entity, component);
}

ModifierSource ModifierSystem::CreateSource(FP value, FP duration, EModifierStackBehaviour stack) {
  ModifierSource s;
  s.stackBehaviour = stack;
  s.duration = duration;
  s.value = value;
  return s;
}

void ModifierSystem::AddSource(sim::Frame& f, sim::EntityRef e, EModifier kind, EModifierSource source, FP value,
                               FP duration, EModifierStackBehaviour stack) {
  signals::AddModifier(f, e, kind, source, CreateSource(value, duration, stack));
}
void ModifierSystem::AddSource(sim::Frame& f, sim::EntityRef e, EModifier kind, EModifierSource source,
                               const ModifierSource& data) {
  signals::AddModifier(f, e, kind, source, data);
}
void ModifierSystem::AddSource(sim::Frame& f, sim::EntityRef e, const ModifierDefinitionData& data) {
  signals::AddModifier(f, e, data.modifier, data.source, data.sourceData);
}
void ModifierSystem::AddSource(sim::Frame& f, sim::EntityRef e, const ModifierDefinition& definition) {
  AddSource(f, e, definition.data);
}
void ModifierSystem::AddSource(sim::Frame& f, sim::EntityRef e, std::span<const ModifierDefinitionData> list) {
  // Goes in list order, so when two entries share a kind and a source the later one replaces the
  // earlier.
  for (const ModifierDefinitionData& d : list) AddSource(f, e, d);
}
void ModifierSystem::AddSource(sim::Frame& f, sim::EntityRef e, std::span<const ModifierDefinition* const> list) {
  // Null pointers in the list are allowed and grant nothing.
  for (const ModifierDefinition* d : list)
    if (d != nullptr) AddSource(f, e, *d);
}
void ModifierSystem::RemoveSource(sim::Frame& f, sim::EntityRef e, EModifier kind, EModifierSource source) {
  signals::RemoveModifier(f, e, kind, source);
}
// Only the kind and the source identify what goes. Value and duration are not compared, so a grant
// made from another definition under the same pair is removed as well.
void ModifierSystem::RemoveSource(sim::Frame& f, sim::EntityRef e, const ModifierDefinitionData& data) {
  signals::RemoveModifier(f, e, data.modifier, data.source);
}
void ModifierSystem::RemoveSource(sim::Frame& f, sim::EntityRef e, const ModifierDefinition& definition) {
  RemoveSource(f, e, definition.data);
}
void ModifierSystem::RemoveSource(sim::Frame& f, sim::EntityRef e, std::span<const ModifierDefinitionData> list) {
  for (const ModifierDefinitionData& d : list) RemoveSource(f, e, d);
}
void ModifierSystem::RemoveSource(sim::Frame& f, sim::EntityRef e, std::span<const ModifierDefinition* const> list) {
  for (const ModifierDefinition* d : list)
    if (d != nullptr) RemoveSource(f, e, *d);
}

void RegisterModifierAssets(sim::AssetRegistry& registry) {
  registry.RegisterAsset<ModifierDefinition>("ModifierDefinition");
}

}  // namespace ts
