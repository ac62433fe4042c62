// The forms in which the game's prototypes hold component fields, and how
// each becomes the component's value when a prototype is materialised:
//
//  - numbers, booleans, asset references, vectors, player slots: copied;
//  - enumerations: a wrapper (`EBallState_Prototype`) holding the number,
//    authored by name;
//  - entity references: a map entity id, resolved through the context;
//  - fixed arrays: a list created at the fixed length; validation reports
//    another length, and materialising copies at most the fixed number;
//  - frame-heap lists and dictionaries: a list (of key and value entries for
//    a dictionary), empty by default; only a non-empty one allocates;
//  - short texts: a string, cut to whole characters by the component's text;
//  - nested records: their own record prototypes (record_prototypes.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/asset.h"
#include "platform/sim/asset_fields.h"
#include "platform/sim/button.h"
#include "platform/sim/component_prototype.h"
#include "platform/sim/fixed_array.h"
#include "simulation/map/enum_names.h"

namespace ts {

// A map entity id: the entity's position in the map's entity table plus one;
// 0 is none. MaterializeContext::MapEntity resolves it.
using MapEntityId = int32_t;
inline constexpr sim::IntRule kMapEntityIdRule{.min = 0};

// Prototypes whose fields hold map entity ids list them, so that a map can
// check each id against its entity table (an id past the table would
// silently resolve to none).
class MapEntityLinks {
 public:
  // `visit(field, id)`, the field named from the component down.
  using Visit = std::function<void(const std::string& field, MapEntityId id)>;
  virtual void ForEachMapEntityId(const Visit& visit) const = 0;

 protected:
  ~MapEntityLinks() = default;
};

// An enumeration field of a prototype: the enumeration's 32-bit number.
template <class E>
struct EnumPrototype {
  int32_t Value = 0;

  constexpr EnumPrototype() = default;
  constexpr EnumPrototype(E e) : Value(static_cast<int32_t>(e)) {}  // NOLINT: converts like the enumeration
  constexpr operator E() const { return static_cast<E>(Value); }    // NOLINT
  friend constexpr bool operator==(EnumPrototype, EnumPrototype) = default;
};

using EBallState_Prototype = EnumPrototype<EBallState>;
using ECharacterState_Prototype = EnumPrototype<ECharacterState>;
using EDeployableState_Prototype = EnumPrototype<EDeployableState>;
using EGameClockState_Prototype = EnumPrototype<EGameClockState>;
using EGameState_Prototype = EnumPrototype<EGameState>;
using EModifier_Prototype = EnumPrototype<EModifier>;
using EModifierSource_Prototype = EnumPrototype<EModifierSource>;
using EModifierStackBehaviour_Prototype = EnumPrototype<EModifierStackBehaviour>;
using EPersonalityID_Prototype = EnumPrototype<EPersonalityID>;
using ESpawnPointType_Prototype = EnumPrototype<ESpawnPointType>;
using ETrainingGoals_Prototype = EnumPrototype<ETrainingGoals>;
using EWaypointState_Prototype = EnumPrototype<EWaypointState>;
using InputButtons_Prototype = EnumPrototype<InputButtons>;

// Visits a prototype field: an enumeration wrapper by its value's name,
// anything else as the visitor takes it.
template <class T, class... Rule>
void VisitField(sim::FieldVisitor& v, std::string_view name, T& field, const Rule&... rule) {
  v.Field(name, field, rule...);
}
template <class E>
void VisitField(sim::FieldVisitor& v, std::string_view name, EnumPrototype<E>& field) {
  E value = field;
  v.Field(name, value);
  field = value;
}

// One entry of a frame-heap dictionary as content holds it.
template <class K, class V>
struct DictionaryEntry_Prototype {
  K Key = {};
  V Value = {};

  void VisitFields(sim::FieldVisitor& v) {
    VisitField(v, "Key", Key);
    v.Field("Value", Value);
  }
};

// The rule on a fixed array's list: exactly its length.
constexpr sim::ListRule FixedLength(uint32_t n) { return {.minCount = n, .maxCount = n}; }

// Copies at most N elements, each through `convert`; the rest keep their zeros.
template <class T, int32_t N, class U, class Convert>
void CopyFixed(sim::FixedArray<T, N>& to, const std::vector<U>& from, Convert&& convert) {
  const size_t count = std::min(static_cast<size_t>(N), from.size());
  for (size_t i = 0; i < count; ++i) to[static_cast<int32_t>(i)] = convert(from[i]);
}
template <class T, int32_t N>
void CopyFixed(sim::FixedArray<T, N>& to, const std::vector<T>& from) {
  CopyFixed(to, from, [](const T& value) { return value; });
}

// Reports every dictionary entry whose key an earlier entry already has.
template <class K, class V>
void CheckUniqueKeys(sim::AssetValidation& v, std::string_view field,
                     const std::vector<DictionaryEntry_Prototype<K, V>>& entries) {
  for (size_t i = 0; i < entries.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (entries[i].Key == entries[j].Key) {
        v.Fail(std::string(field) + "[" + std::to_string(i) + "].Key",
               "repeats the key of element " + std::to_string(j) + "; a dictionary holds each key once");
        break;
      }
    }
  }
}

// The platform's add-or-overwrite (see ComponentPrototypeOf<C>::AddToEntity),
// for a prototype that wraps its own AddToEntity around it; `prototype`'s
// Materialize fills the zeroed component.
template <class C, class P>
bool MaterializeOnto(const P& prototype, sim::Frame& frame, sim::EntityRef entity, sim::MaterializeContext& ctx) {
  struct Fill final : sim::ComponentPrototypeOf<C> {
    const P& p;
    explicit Fill(const P& from) : p(from) {}
    void Materialize(sim::Frame& f, C& c, sim::MaterializeContext& m) const override { p.Materialize(f, c, m); }
  };
  return Fill(prototype).AddToEntity(frame, entity, ctx);
}

// A button as content holds it: its three tick numbers.
struct Button_Prototype {
  int32_t last_press = 0;
  int32_t last_release = 0;
  int32_t current = 0;

  void VisitFields(sim::FieldVisitor& v) {
    v.Field("last_press", last_press, {.min = 0});
    v.Field("last_release", last_release, {.min = 0});
    v.Field("current", current, {.min = 0});
  }
  sim::Button Materialize() const { return {last_press, last_release, current}; }
};

}  // namespace ts
