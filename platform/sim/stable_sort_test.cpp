// The simulation's sort keeps ties in their first order, as std::stable_sort
// does, whatever the input: the property that lets two standard libraries
// agree where std::sort would not.
#include "platform/sim/stable_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct Item {
  int32_t key;
  int32_t tag;  // the position before sorting: tells equal keys apart
  bool operator==(const Item&) const = default;
};

std::vector<Item> Tagged(const std::vector<int32_t>& keys) {
  std::vector<Item> items;
  for (size_t i = 0; i < keys.size(); ++i) items.push_back({keys[i], static_cast<int32_t>(i)});
  return items;
}

TEST(StableSort, OrdersAsStdStableSortKeepingTiesInTheirFirstOrder) {
  std::vector<int32_t> many;
  uint32_t x = 12345;
  for (int i = 0; i < 500; ++i) {
    x = x * 1664525u + 1013904223u;
    many.push_back(static_cast<int32_t>(x >> 28));  // 16 keys: ties everywhere
  }
  const std::vector<std::vector<int32_t>> cases = {
      {}, {4}, {1, 2, 3}, {3, 2, 1}, {5, 5, 5, 5}, {2, 1, 2, 1, 2, 1}, {1, 3, 2, 4, 3, 5}, many};
  const auto byKey = [](const Item& a, const Item& b) { return a.key < b.key; };
  for (const auto& keys : cases) {
    SCOPED_TRACE(testing::PrintToString(keys));
    std::vector<Item> ours = Tagged(keys), expected = Tagged(keys);
    sim::StableSort(ours.begin(), ours.end(), byKey);
    std::stable_sort(expected.begin(), expected.end(), byKey);
    EXPECT_EQ(ours, expected);
  }
}

}  // namespace
