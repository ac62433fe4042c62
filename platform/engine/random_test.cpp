/*
 * Checks the bounds, draw counts and replay of the generators. Random's static calls share one
 * state, so each test seeds it first and the order of draws matters; SystemRandom objects carry
 * their own.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/random.h"

namespace engine {
namespace {

TEST(RandomTest, RangesAndTheirEnds) {
  Random::InitState(42);
  std::set<int> ints;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(1, 3);
    ints.insert(v);
    float f = Random::Range(2.f, -1.f);
    ASSERT_GE(f, -1.f);
    ASSERT_LE(f, 2.f);
    float u = Random::value();
    ASSERT_GE(u, 0.f);
    ASSERT_LE(u, 1.f);
  }
  EXPECT_EQ(ints, (std::set<int>{1, 2}));  // b is excluded
  EXPECT_EQ(Random::Range(5.f, 5.f), 5.f);
  // The span is 2^32 - 1, too wide for an int, so this covers the 64-bit arithmetic in Range as
  // well as the excluded upper end.
  EXPECT_EQ(Random::Range(-2147483647 - 1, 2147483647) < 2147483647, true);

  // b <= a gives a and still takes one draw.
  Random::State before = Random::state();
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(9, 2), 9);
  Random::State after_two = Random::state();
  Random::SetState(before);
  Random::value();
  Random::value();
  EXPECT_EQ(Random::state(), after_two);
}

TEST(RandomTest, SeedsAndStatesReplaySequences) {
  // A braced list evaluates left to right, so the three draws always happen in the same order.
  auto draw = [] { return std::vector<float>{Random::value(), Random::Range(0.f, 10.f), float(Random::Range(0, 100))}; };
  Random::InitState(7);
  auto first = draw();
  Random::State saved = Random::state();
  auto second = draw();
  Random::InitState(7);
  EXPECT_EQ(draw(), first);
  // Resumes in mid-sequence, without replaying the first three draws.
  Random::SetState(saved);
  EXPECT_EQ(draw(), second);
  Random::InitState(8);
  EXPECT_NE(draw(), first);

  // Equal seeds must stay in step through mixed NextDouble and Next calls, since each takes one
  // step.
  SystemRandom a(3), b(3);
  for (int i = 0; i < 100; ++i) {
    double d = a.NextDouble();
    EXPECT_EQ(d, b.NextDouble());
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    int n = a.Next(6);
    EXPECT_EQ(n, b.Next(6));
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 6);
  }
  EXPECT_EQ(a.Next(0), 0);
  EXPECT_EQ(a.Next(-3), 0);
}

}  // namespace
}  // namespace engine
