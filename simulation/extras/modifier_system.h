// Modifiers: timed adjustments of one entity's qualities (movement speed,
// jump velocity, stamina regeneration, the ball's size). Each quality (an
// EModifier) is fed by named sources (EModifierSource); its value is
//   (base + the sum of the additive sources) x the product of the multiplicative ones,
// the product rounded down at each step in the sources' dictionary order
// (ascending source). Nothing in the match reads the values yet; the read
// path is ApplyModifier here or in TurfstormHelper.
//
// ModifierSystem keeps the dictionaries of every Modifiers component: it
// allocates them when the component is added, frees them (with one removal
// event per source) when it is removed, counts durations down every tick and
// answers the AddModifier and RemoveModifier signals. Any code may grant a
// modifier through those signals (ModifierSystem::AddSource and RemoveSource)
// without knowing the system; without it in the list they reach nobody.
#pragma once

#include <span>
#include <vector>

#include "platform/sim/asset.h"
#include "platform/sim/asset_registry.h"
#include "platform/sim/engine_signals.h"
#include "platform/sim/frame.h"
#include "platform/sim/system.h"
#include "simulation/state/components.h"
#include "simulation/events/signals.h"

namespace ts {

struct ModifierDefinitionData {
  EModifier modifier = {};
  EModifierSource source = {};
  ModifierSource sourceData = {};

  void VisitFields(sim::FieldVisitor& v);
};

// An authored modifier grant.
class ModifierDefinition : public sim::Asset {
 public:
  ModifierDefinitionData data;
  void VisitFields(sim::FieldVisitor& v) override;
};

// The operations on one entity's Modifiers component. All of them expect the
// component's dictionaries to be allocated (ModifierSystem does so on add).
struct ModifiersOps {
  // The entry of the kind; null when the entity has no source of it.
  static const Modifier* TryGetModifier(const sim::Frame& f, const Modifiers& m, EModifier kind);
  static sim::FP ApplyModifier(const sim::Frame& f, const Modifiers& m, EModifier kind, sim::FP base,
                               sim::FP defaultValue);
  static sim::FP ApplyModifier(const sim::Frame& f, const Modifiers& m, EModifier kind, sim::FP base) {
    return ApplyModifier(f, m, kind, base, base);
  }
  // Adds or replaces the source; true when it was already there.
  static bool AddModifier(sim::Frame& f, sim::EntityRef e, Modifiers& m, EModifier kind, EModifierSource source,
                          const ModifierSource& data);
  // False, raising nothing, when the kind or the source is absent.
  static bool RemoveModifier(sim::Frame& f, sim::EntityRef e, Modifiers& m, EModifier kind, EModifierSource source);
  // The entry, created empty (with its sources dictionary) when absent; true when it existed.
  static bool GetOrAddModifier(sim::Frame& f, Modifiers& m, EModifier kind, Modifier*& out);
  // The source entry, created zeroed when absent; true when it existed.
  static bool GetOrAddSource(sim::Frame& f, Modifier& entry, EModifierSource source, ModifierSource*& out);
  static void Recalculate(const sim::Frame& f, Modifier& entry);
  // One tick: counts positive durations down (to no less than 0) and removes
  // the sources that reached 0, then the kinds left without sources.
  static void Update(sim::Frame& f, sim::EntityRef e, Modifiers& m);
  static void OnAdded(sim::Frame& f, Modifiers& m);
  static void OnRemoved(sim::Frame& f, sim::EntityRef e, Modifiers& m);
};

class ModifierSystem : public sim::System,
                       public ISignalAddModifier,
                       public ISignalRemoveModifier,
                       public sim::ISignalOnComponentAdded<Modifiers>,
                       public sim::ISignalOnComponentRemoved<Modifiers> {
 public:
  ModifierSystem() : System("ModifierSystem") {}

  void Update(sim::Frame& f) override;
  // An entity without Modifiers is ignored: granters do not test first.
  void AddModifier(sim::Frame& f, sim::EntityRef entity, EModifier modifier, EModifierSource source,
                   ModifierSource sourceData) override;
  void RemoveModifier(sim::Frame& f, sim::EntityRef entity, EModifier modifier, EModifierSource source) override;
  void OnAdded(sim::Frame& f, sim::EntityRef entity, Modifiers& component) override;
  void OnRemoved(sim::Frame& f, sim::EntityRef entity, Modifiers& component) override;

  // Note the order: value, duration, stack behaviour.
  static ModifierSource CreateSource(sim::FP value, sim::FP duration, EModifierStackBehaviour stack);

  // Each raises AddModifier (or RemoveModifier) once per entry, in order.
  static void AddSource(sim::Frame& f, sim::EntityRef e, EModifier kind, EModifierSource source, sim::FP value,
                        sim::FP duration, EModifierStackBehaviour stack);
  static void AddSource(sim::Frame& f, sim::EntityRef e, EModifier kind, EModifierSource source,
                        const ModifierSource& data);
  static void AddSource(sim::Frame& f, sim::EntityRef e, const ModifierDefinitionData& data);
  static void AddSource(sim::Frame& f, sim::EntityRef e, const ModifierDefinition& definition);
  static void AddSource(sim::Frame& f, sim::EntityRef e, std::span<const ModifierDefinitionData> list);
  static void AddSource(sim::Frame& f, sim::EntityRef e, std::span<const ModifierDefinition* const> list);
  static void RemoveSource(sim::Frame& f, sim::EntityRef e, EModifier kind, EModifierSource source);
  static void RemoveSource(sim::Frame& f, sim::EntityRef e, const ModifierDefinitionData& data);
  static void RemoveSource(sim::Frame& f, sim::EntityRef e, const ModifierDefinition& definition);
  static void RemoveSource(sim::Frame& f, sim::EntityRef e, std::span<const ModifierDefinitionData> list);
  static void RemoveSource(sim::Frame& f, sim::EntityRef e, std::span<const ModifierDefinition* const> list);
};

void RegisterModifierAssets(sim::AssetRegistry& registry);

}  // namespace ts
