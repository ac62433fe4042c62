// The typed values that blackboards, configuration sets and node parameters
// carry. A value is stored as its type plus two raw 64-bit words, so the same
// record serves an authored asset and a frame-heap entry, and nothing
// type-specific (padding, layout) ever reaches a checksum.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/sim/fp.h"

namespace bots {

enum class ValueType : int32_t {
  None = 0,
  FP = 1,
  Vector2 = 2,
  Int = 3,
  Bool = 4,
  Entity = 5,
};

// "fp", "vector2", "int", "bool", "entity": the names content files use.
std::string_view ValueTypeName(ValueType type);
ValueType ValueTypeFromName(std::string_view name);  // None when unknown

// How a value type packs into the two raw words. Specialised for every type a
// node parameter may have; an unlisted type fails to compile.
template <class T>
struct ValueTraits;

template <>
struct ValueTraits<sim::FP> {
  static constexpr ValueType kType = ValueType::FP;
  static constexpr void Pack(sim::FP v, int64_t& a, int64_t& b) { a = v.raw, b = 0; }
  static constexpr sim::FP Unpack(int64_t a, int64_t) { return sim::FP::FromRaw(a); }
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

// A typed value outside the frame (authored content, lookups).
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

}  // namespace bots
