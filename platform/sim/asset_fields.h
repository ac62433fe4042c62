// FieldVisitor: how an asset type describes its authored fields.
//
// Every asset type lists its fields once, in VisitFields, by calling
// `v.Field("name", member, rule)` for each. Code defaults are the members'
// initialisers: a field that the file leaves out keeps them. The same list
// serves every job that walks an asset: the content loader reads the fields
// from JSON, validation checks their rules and references, the content digest
// hashes them. Nested records (any type with its own VisitFields) and lists
// (std::vector of any field type) nest freely.
//
//   void VisitFields(sim::FieldVisitor& v) override {
//     v.Field("JumpHeight", JumpHeight, {.nonZero = true});  // a divisor
//     v.Field("winScore", winScore, {.min = 0});
//     v.Field("Behaviour", Behaviour, {.required = true, .kind = sim::KindOf<CharacterBehaviour>("CharacterBehaviour")});
//     v.Field("ratings", ratings, {.maxCount = 8}, sim::IntRule{.min = 0});
//   }
//
// Enumerations are authored by name: declare next to the enumeration
//   std::span<const sim::EnumName> EnumNames(EBallState);
// (found by argument-dependent lookup) listing every name with its value.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/sim/asset_ref.h"
#include "platform/sim/color.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_curve.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/layer_mask.h"

namespace sim {

class Asset;
class ComponentPrototypeSet;
class FieldVisitor;

// Rules checked when content is validated. (Every member has an initialiser,
// so that designated initialisers may leave any of them out.) Zero divisors: a field that code
// divides by without a guard of its own carries `nonZero`.
struct FPRule {
  std::optional<FP> min = std::nullopt;
  std::optional<FP> max = std::nullopt;
  bool nonZero = false;
};

struct IntRule {
  std::optional<int64_t> min = std::nullopt;
  std::optional<int64_t> max = std::nullopt;
  bool nonZero = false;
};

struct TextRule {
  uint32_t maxBytes = 0;  // 0: no limit
  bool nonEmpty = false;
};

// What a reference must point at: the asset type `T` or one derived from it.
struct AssetKind {
  std::string_view name = {};
  bool (*matches)(const Asset&) = nullptr;
};

template <class T>
AssetKind KindOf(std::string_view name) {
  return AssetKind{name, [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; }};
}

struct RefRule {
  bool required = false;  // the empty reference is an error
  AssetKind kind = {};    // empty: any asset
};

struct ListRule {
  std::optional<uint32_t> minCount = std::nullopt;
  std::optional<uint32_t> maxCount = std::nullopt;
};

struct EnumName {
  std::string_view name;
  int32_t value;
};

// A list as the visitors see it, whatever its element type.
class ListAccess {
 public:
  virtual size_t Count() const = 0;
  // Replaces the contents by `count` elements holding their code defaults.
  virtual void Reset(size_t count) = 0;
  // Visits element i as a field with an empty name.
  virtual void VisitElement(size_t i, FieldVisitor& v) = 0;

 protected:
  ~ListAccess() = default;
};

// A nested record as the visitors see it.
class RecordAccess {
 public:
  virtual void VisitFields(FieldVisitor& v) = 0;

 protected:
  ~RecordAccess() = default;
};

template <class T>
concept FieldRecord = requires(T& r, FieldVisitor& v) { r.VisitFields(v); };

class FieldVisitor {
 public:
  // An empty name stands for the element that a list is visiting.
  void Field(std::string_view name, FP& v, const FPRule& rule = {}) { VisitFP(name, v, rule); }
  void Field(std::string_view name, bool& v) { VisitBool(name, v); }
  void Field(std::string_view name, uint64_t& v) { VisitUInt64(name, v); }
  void Field(std::string_view name, std::string& v, const TextRule& rule = {}) { VisitText(name, v, rule); }
  void Field(std::string_view name, FPVector2& v) { VisitVector2(name, v); }
  void Field(std::string_view name, FPVector3& v) { VisitVector3(name, v); }
  void Field(std::string_view name, FPCurve& v) { VisitCurve(name, v); }
  void Field(std::string_view name, LayerMask& v) { VisitLayerMask(name, v); }
  void Field(std::string_view name, Color& v) { VisitColor(name, v); }
  void Field(std::string_view name, AssetRef& v, const RefRule& rule = {}) { VisitRef(name, v, rule); }
  void Field(std::string_view name, EntityPrototypeRef& v, RefRule rule = {});
  // An entity template: component prototypes keyed by component name.
  void Field(std::string_view name, ComponentPrototypeSet& v) { VisitComponents(name, v); }

  template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, uint64_t>)
  void Field(std::string_view name, I& v, const IntRule& rule = {}) {
    int64_t wide = static_cast<int64_t>(v);
    VisitInt(name, wide, std::numeric_limits<I>::min(), static_cast<int64_t>(std::numeric_limits<I>::max()), rule);
    v = static_cast<I>(wide);
  }

  template <class E>
    requires std::is_enum_v<E>
  void Field(std::string_view name, E& v) {
    int32_t value = static_cast<int32_t>(v);
    VisitEnum(name, value, EnumNames(E{}));
    v = static_cast<E>(value);
  }

  template <FieldRecord R>
  void Field(std::string_view name, R& record) {
    struct Access final : RecordAccess {
      R& r;
      explicit Access(R& rec) : r(rec) {}
      void VisitFields(FieldVisitor& v) override { r.VisitFields(v); }
    } access{record};
    VisitRecord(name, access);
  }

  // A list; `elementRule` (if given) applies to every element.
  template <class T, class... ElementRule>
  void Field(std::string_view name, std::vector<T>& list, const ListRule& rule = {}, const ElementRule&... elementRule) {
    static_assert(!std::same_as<T, bool>, "use std::vector<uint8_t> or a record: std::vector<bool> has no element references");
    struct Access final : ListAccess {
      std::vector<T>& list;
      std::tuple<const ElementRule&...> rules;
      Access(std::vector<T>& l, const ElementRule&... r) : list(l), rules(r...) {}
      size_t Count() const override { return list.size(); }
      void Reset(size_t count) override {
        list.clear();
        list.resize(count);
      }
      void VisitElement(size_t i, FieldVisitor& v) override {
        std::apply([&](const auto&... r) { v.Field(std::string_view{}, list[i], r...); }, rules);
      }
    } access{list, elementRule...};
    VisitList(name, access, rule);
  }

 protected:
  ~FieldVisitor() = default;

  virtual void VisitFP(std::string_view name, FP& v, const FPRule& rule) = 0;
  virtual void VisitBool(std::string_view name, bool& v) = 0;
  // Integers of every width travel as int64 within [lo, hi], the member's own range.
  virtual void VisitInt(std::string_view name, int64_t& v, int64_t lo, int64_t hi, const IntRule& rule) = 0;
  virtual void VisitUInt64(std::string_view name, uint64_t& v) = 0;
  virtual void VisitText(std::string_view name, std::string& v, const TextRule& rule) = 0;
  virtual void VisitEnum(std::string_view name, int32_t& v, std::span<const EnumName> names) = 0;
  virtual void VisitVector2(std::string_view name, FPVector2& v) = 0;
  virtual void VisitVector3(std::string_view name, FPVector3& v) = 0;
  virtual void VisitCurve(std::string_view name, FPCurve& v) = 0;
  virtual void VisitLayerMask(std::string_view name, LayerMask& v) = 0;
  virtual void VisitColor(std::string_view name, Color& v) = 0;
  virtual void VisitRef(std::string_view name, AssetRef& v, const RefRule& rule) = 0;
  virtual void VisitRecord(std::string_view name, RecordAccess& record) = 0;
  virtual void VisitList(std::string_view name, ListAccess& list, const ListRule& rule) = 0;
  virtual void VisitComponents(std::string_view name, ComponentPrototypeSet& components) = 0;
};

// A visitor that looks at nothing but walks into every record and list: the
// base of visitors that care about a few kinds of field only.
class FieldWalker : public FieldVisitor {
 protected:
  ~FieldWalker() = default;

  void VisitFP(std::string_view, FP&, const FPRule&) override {}
  void VisitBool(std::string_view, bool&) override {}
  void VisitInt(std::string_view, int64_t&, int64_t, int64_t, const IntRule&) override {}
  void VisitUInt64(std::string_view, uint64_t&) override {}
  void VisitText(std::string_view, std::string&, const TextRule&) override {}
  void VisitEnum(std::string_view, int32_t&, std::span<const EnumName>) override {}
  void VisitVector2(std::string_view, FPVector2&) override {}
  void VisitVector3(std::string_view, FPVector3&) override {}
  void VisitCurve(std::string_view, FPCurve&) override {}
  void VisitLayerMask(std::string_view, LayerMask&) override {}
  void VisitColor(std::string_view, Color&) override {}
  void VisitRef(std::string_view, AssetRef&, const RefRule&) override {}
  void VisitComponents(std::string_view, ComponentPrototypeSet&) override {}
  void VisitRecord(std::string_view, RecordAccess& record) override { record.VisitFields(*this); }
  void VisitList(std::string_view, ListAccess& list, const ListRule&) override {
    for (size_t i = 0; i < list.Count(); ++i) list.VisitElement(i, *this);
  }
};

// The name of an enumeration value, or empty when it has none.
std::string_view EnumNameOf(std::span<const EnumName> names, int32_t value);

}  // namespace sim
