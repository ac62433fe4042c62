// FixedArray<T, N>: N elements stored inline in a component or record.
// Indexing is bounds-checked: an index outside 0 .. N-1 raises SimError
// rather than reaching a neighbouring field.
#pragma once

#include <cstdint>

#include "platform/sim/sim_error.h"

namespace sim {

template <class T, int32_t N>
struct FixedArray {
  static_assert(N > 0);
  T items[N] = {};

  static constexpr int32_t Length() { return N; }
  constexpr T& operator[](int32_t i) {
    if (i < 0 || i >= N) detail::ThrowIndexError("fixed array", i, N);
    return items[i];
  }
  constexpr const T& operator[](int32_t i) const {
    if (i < 0 || i >= N) detail::ThrowIndexError("fixed array", i, N);
    return items[i];
  }
  constexpr T* begin() { return items; }
  constexpr T* end() { return items + N; }
  constexpr const T* begin() const { return items; }
  constexpr const T* end() const { return items + N; }
  friend constexpr bool operator==(const FixedArray&, const FixedArray&) = default;
};

}  // namespace sim
