// Sorting frame state the same on every device. std::sort, std::partial_sort
// and std::nth_element leave the order of equal elements to the standard
// library, so two builds against different libraries can disagree whenever
// a comparison ties; std::stable_sort fixes that order but may allocate a
// buffer on every call. This insertion sort keeps equal elements in their
// first order, allocates nothing and is linear on the nearly sorted lists
// the simulation sorts each tick (quadratic at worst, so keep lists short).
#pragma once

#include <iterator>
#include <utility>

namespace sim {

template <class It, class Less>
void StableSort(It first, It last, Less less) {
  if (first == last) return;
  for (It i = std::next(first); i != last; ++i) {
    auto value = std::move(*i);
    It j = i;
    while (j != first) {
      const It before = std::prev(j);
      if (!less(value, *before)) break;
      *j = std::move(*before);
      j = before;
    }
    *j = std::move(value);
  }
}

}  // namespace sim
