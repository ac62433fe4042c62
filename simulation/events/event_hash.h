// The 32-bit hashes of event fields. An event's hash starts from a prime of
// its id and folds each field's hash with the multiplier 31, inherited fields
// first (event_base.h). All arithmetic wraps in 32 bits:
//   int, enumeration, player slot   its value
//   bool                            its stored value, 0 or 1
//   entity                          index x 59209 + version
//   fixed point                     (int32)(raw ^ (raw >> 32)), shifting the signed raw
//   asset reference                 the same over its unsigned 64-bit id
//   vector                          its components' hashes folded in order from 0
//   text                            its bytes folded from the byte count
//   record                          its field hash (field_list.h), folded like an asset id
//   frame                           its tick number, never the object, so that two
//                                   simulations of one tick on different frame
//                                   objects give the same key
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/sim/asset_ref.h"
#include "platform/sim/entity.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/frame.h"
#include "platform/sim/short_text.h"
#include "simulation/state/bool32.h"
#include "simulation/state/field_list.h"

namespace ts {

// The n-th prime, counting 2 as the first.
constexpr uint32_t NthPrime(int32_t n) {
  int32_t found = 0;
  for (uint32_t c = 2;; ++c) {
    bool prime = true;
    for (uint32_t d = 2; d * d <= c && prime; ++d) prime = c % d != 0;
    if (prime && ++found == n) return c;
  }
}

namespace event_hash {

constexpr uint32_t Of(int32_t v) { return static_cast<uint32_t>(v); }
template <class E>
requires std::is_enum_v<E>
constexpr uint32_t Of(E v) { return static_cast<uint32_t>(static_cast<int32_t>(v)); }
constexpr uint32_t Of(Bool32 b) { return static_cast<uint32_t>(b.value); }
constexpr uint32_t Of(sim::EntityRef e) {
  return static_cast<uint32_t>(e.index) * 59209u + static_cast<uint32_t>(e.version);
}
constexpr uint32_t Of(sim::FP v) {
  return static_cast<uint32_t>(static_cast<uint64_t>(v.raw ^ (v.raw >> 32)));
}
constexpr uint32_t Of(sim::AssetRef a) { return static_cast<uint32_t>(a.id ^ (a.id >> 32)); }
constexpr uint32_t Of(sim::FPVector2 v) { return Of(v.x) * 31u + Of(v.y); }
constexpr uint32_t Of(sim::FPVector3 v) { return (Of(v.x) * 31u + Of(v.y)) * 31u + Of(v.z); }
template <int N>
constexpr uint32_t Of(const sim::ShortText<N>& t) {
  uint32_t h = t.length;
  for (char c : t.View()) h = h * 31u + static_cast<uint8_t>(c);
  return h;
}
template <FieldListed T>
constexpr uint32_t Of(const T& record) {
  const uint64_t h = FieldHash(record);
  return static_cast<uint32_t>(h ^ (h >> 32));
}
inline uint32_t Of(const sim::Frame* frame) {
  return frame != nullptr ? static_cast<uint32_t>(frame->Tick()) : 0u;
}

// Where the hash of an event class starts: id 0 from 37, id 1 from 41, and
// each following id from the next prime.
constexpr uint32_t StartPrime(int32_t eventID) { return NthPrime(eventID + 12); }

}  // namespace event_hash
}  // namespace ts
