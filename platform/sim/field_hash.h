// Field hashes: a component's or record's hash over its fields, folded in
// layout order with the multiplier 31 from a seed fixed per type:
//
//   uint64_t FieldHash(const Goal& g) { return sim::FieldHasher(0x60A1).Add(g.scoringTeam, g.behaviour).value; }
//
// A heap collection contributes its handle, not its contents. Nested records
// contribute their own FieldHash (found by argument-dependent lookup). Hashes
// are compared only between devices running the same build, so a seed is any
// fixed number. The frame checksum does not use these: it hashes the bytes.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/sim/asset_ref.h"
#include "platform/sim/entity.h"
#include "platform/sim/fixed_array.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/frame_heap.h"
#include "platform/sim/short_text.h"

namespace sim {

template <class T>
  requires std::is_integral_v<T> || std::is_enum_v<T>
constexpr uint64_t HashOf(T v) {
  return static_cast<uint64_t>(static_cast<int64_t>(v));
}
constexpr uint64_t HashOf(FP v) { return static_cast<uint64_t>(v.raw); }
constexpr uint64_t HashOf(FPVector2 v) { return HashOf(v.x) * 31 + HashOf(v.y); }
constexpr uint64_t HashOf(FPVector3 v) { return (HashOf(v.x) * 31 + HashOf(v.y)) * 31 + HashOf(v.z); }
constexpr uint64_t HashOf(EntityRef e) {
  return static_cast<uint64_t>(static_cast<uint32_t>(e.index)) * 31 + static_cast<uint32_t>(e.version);
}
constexpr uint64_t HashOf(AssetRef a) { return a.id; }
template <class T>
constexpr uint64_t HashOf(FrameListRef<T> r) { return r.handle; }
template <class K, class V>
constexpr uint64_t HashOf(FrameDictionaryRef<K, V> r) { return r.handle; }
template <class T>
  requires requires(const T& t) { { FieldHash(t) } -> std::convertible_to<uint64_t>; }
constexpr uint64_t HashOf(const T& record) {
  return FieldHash(record);
}
template <class T, int32_t N>
constexpr uint64_t HashOf(const FixedArray<T, N>& a) {
  uint64_t h = 17;
  for (const T& item : a.items) h = h * 31 + HashOf(item);
  return h;
}
template <int N>
constexpr uint64_t HashOf(const ShortText<N>& t) {
  uint64_t h = t.length;
  for (char c : t.View()) h = h * 31 + static_cast<uint8_t>(c);
  return h;
}

struct FieldHasher {
  uint64_t value;

  explicit constexpr FieldHasher(uint64_t seed) : value(seed) {}
  template <class... Fields>
  constexpr FieldHasher& Add(const Fields&... fields) {
    ((value = value * 31 + HashOf(fields)), ...);
    return *this;
  }
};

}  // namespace sim
