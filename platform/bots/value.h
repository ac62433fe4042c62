// The typed values that blackboards, configuration sets and node parameters
// carry. A value is stored as its type plus two raw 64-bit words, so the same
// record serves an authored asset and a frame-heap entry, and nothing
// type-specific (padding, layout) ever reaches a checksum.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/bots/key.h"
#include "platform/sim/asset_fields.h"
#include "platform/sim/entity.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"

namespace bots {

enum class ValueType : int32_t {
  None = 0,
  FP = 1,
  Vector2 = 2,
  Int = 3,
  Bool = 4,
  Entity = 5,
};

// Authored by name: "FP", "Vector2", "Int", "Bool", "Entity".
std::span<const sim::EnumName> EnumNames(ValueType);

// How a value type packs into the two raw words. Specialised for every type a
// value may have; any other type fails to compile.
template <class T>
struct ValueTraits;

template <>
struct ValueTraits<sim::FP> {
  static constexpr ValueType kType = ValueType::FP;
  static constexpr void Pack(sim::FP v, int64_t& a, int64_t& b) { a = v.raw, b = 0; }
  static constexpr sim::FP Unpack(int64_t a, int64_t) { return sim::FP::FromRaw(a); }
};

template <>
struct ValueTraits<sim::FPVector2> {
  static constexpr ValueType kType = ValueType::Vector2;
  static constexpr void Pack(sim::FPVector2 v, int64_t& a, int64_t& b) { a = v.x.raw, b = v.y.raw; }
  static constexpr sim::FPVector2 Unpack(int64_t a, int64_t b) {
    return {sim::FP::FromRaw(a), sim::FP::FromRaw(b)};
  }
};

template <>
struct ValueTraits<int32_t> {
  static constexpr ValueType kType = ValueType::Int;
  static constexpr void Pack(int32_t v, int64_t& a, int64_t& b) { a = v, b = 0; }
  static constexpr int32_t Unpack(int64_t a, int64_t) { return static_cast<int32_t>(a); }
};

template <>
struct ValueTraits<bool> {
  static constexpr ValueType kType = ValueType::Bool;
  static constexpr void Pack(bool v, int64_t& a, int64_t& b) { a = v ? 1 : 0, b = 0; }
  static constexpr bool Unpack(int64_t a, int64_t) { return a != 0; }
};

template <>
struct ValueTraits<sim::EntityRef> {
  static constexpr ValueType kType = ValueType::Entity;
  static constexpr void Pack(sim::EntityRef v, int64_t& a, int64_t& b) { a = v.index, b = v.version; }
  static constexpr sim::EntityRef Unpack(int64_t a, int64_t b) {
    return {static_cast<int32_t>(a), static_cast<int32_t>(b)};
  }
};

// A typed value outside the frame.
struct AIValue {
  ValueType type = ValueType::None;
  int64_t a = 0;
  int64_t b = 0;

  template <class T>
  static constexpr AIValue Of(T v) {
    AIValue out;
    out.type = ValueTraits<T>::kType;
    ValueTraits<T>::Pack(v, out.a, out.b);
    return out;
  }
  template <class T>
  constexpr bool Holds() const { return type == ValueTraits<T>::kType; }
  // The value when it is of type T, otherwise `fallback`.
  template <class T>
  constexpr T Get(T fallback) const {
    return Holds<T>() ? ValueTraits<T>::Unpack(a, b) : fallback;
  }
};

// An authored (key, type, value) entry of a configuration set or a blackboard
// initialiser: {"key": "Protective", "type": "FP", "value": 0.8}. A vector is
// [x, y]; an entity has no authored value (it starts as none).
struct NamedValue {
  std::string name;
  AIKey key;
  AIValue value;

  template <class T>
  static NamedValue Of(std::string name, T v) {
    AIKey k = AIKey::FromName(name);
    return {std::move(name), k, AIValue::Of(v)};
  }

  void VisitFields(sim::FieldVisitor& v);
};

}  // namespace bots
