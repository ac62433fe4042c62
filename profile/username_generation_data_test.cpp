#include "profile/username_generation_data.h"

#include <gtest/gtest.h>

#include <vector>

namespace ts {
namespace {

TEST(UsernameGeneration, PartsAndDigits) {
  UsernameGenerationData names;
  names.namePart1 = {"Abc", "Bold", "Swift", "Zoe"};
  names.namePart2 = {"Fox", "Kick", "Rocket", "Goalkeeper12"};
  // Draws in order: part2 index, part1 index, then the number.
  struct Case {
    int part2, part1, number;
    const char* expected;
    int limit;  // the number drawn is below this
  };
  const Case cases[] = {
      {2, 2, 9999, "Rocket9999", 10000},  // 5 + 6 letters: part2 alone, 4 digits
      {0, 0, 1234, "AbcFox1234", 10000},  // 3 + 3
      {1, 1, 99, "BoldKick99", 100},      // 4 + 4: room for 2 digits
      {3, 3, -1, "Goalkeeper12", 0},      // 12 letters: alone, no digits
      {0, 3, 7, "ZoeFox7", 10000},        // no leading zeros
  };
  for (const Case& c : cases) {
    std::vector<int> draws = {c.part2, c.part1, c.number};
    std::vector<int> ranges;
    size_t next = 0;
    auto draw = [&](int n) {
      ranges.push_back(n);
      return draws[next++];
    };
    EXPECT_EQ(names.GenerateUsername(draw), c.expected);
    EXPECT_EQ(ranges[0], 4);
    EXPECT_EQ(ranges[1], 4);
    if (c.limit) {
      ASSERT_EQ(ranges.size(), 3u);
      EXPECT_EQ(ranges[2], c.limit);
    } else {
      EXPECT_EQ(ranges.size(), 2u);
    }
  }
  EXPECT_EQ(UsernameGenerationData::GetNumberWithDigitCount(3, [](int n) { return n - 1; }), 999);
  EXPECT_LT(UsernameGenerationData::GetNumberWithDigitCount(2), 100);
  EXPECT_EQ(CodePointCount("Zoé"), 3);
  EXPECT_EQ(CodePointCount("ab"), 2);
}

}  // namespace
}  // namespace ts
