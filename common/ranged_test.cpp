/*
 * Checks bounds, interpolation and draws of the ranges with seeded generators, so each run sees
 * the same numbers. Where the exact result matters, a twin generator with the same seed replays
 * the draws and the expected value is computed from it. Comparing the shared generator's state
 * before and after shows whether a call touched it and by how many steps.
 */
#include "common/ranged.h"

#include <gtest/gtest.h>

#include <set>

namespace common {
namespace {

// The bounds arrive as 3 and 1 and are stored as 1 and 3. Lerp at 2 gives 1 + 2 * 2 = 5, and the
// value 4 normalises to (4 - 1) / 2 = 1.5, so neither is clamped.
TEST(RangedFloat, OrdersItsBoundsAndDrawsWithinThem) {
  const RangedFloat range(3.0f, 1.0f);
  EXPECT_EQ(range.m_min, 1.0f);
  EXPECT_EQ(range.m_max, 3.0f);
  EXPECT_FLOAT_EQ(range.GetRange(), 2.0f);
  EXPECT_FLOAT_EQ(range.GetLerp(0.5f), 2.0f);
  EXPECT_FLOAT_EQ(range.GetLerp(2.0f), 5.0f);  // not clamped
  EXPECT_FLOAT_EQ(range.GetNormalizedValueInRange(4.0f), 1.5f);
  EXPECT_TRUE(range.IsValueInRange(1.0f));
  EXPECT_TRUE(range.IsValueInRange(3.0f));
  EXPECT_FALSE(range.IsValueInRange(3.01f));

  engine::Random::InitState(5);
  engine::SystemRandom generator(5);
  for (int i = 0; i < 1000; ++i) {
    const float shared = range.GetRandomValue();
    const float own = range.GetRandomValue(generator);
    EXPECT_TRUE(range.IsValueInRange(shared)) << shared;
    EXPECT_TRUE(range.IsValueInRange(own)) << own;
  }
}

TEST(RangedFloat, AGivenGeneratorIsUsedInsteadOfTheSharedOne) {
  const RangedFloat range(2.0f, 4.0f);
  engine::SystemRandom generator(11), twin(11);
  engine::Random::InitState(3);
  const auto before = engine::Random::state();
  // The twin repeats the generator's first double, which reproduces the formula 2 + 2 * d.
  EXPECT_FLOAT_EQ(range.GetRandomValue(generator), static_cast<float>(2.0 + 2.0 * twin.NextDouble()));
  EXPECT_EQ(engine::Random::state(), before);
}

TEST(RangedInt, IncludesBothEndsAndKeepsBoundsAsGiven) {
  const RangedInt range(1, 3);
  engine::Random::InitState(9);
  engine::SystemRandom generator(9);
  std::set<int> shared, own;
  // With three possible values, 300 draws are ample for each to turn up, and the set comparison
  // also rejects a value outside the range.
  for (int i = 0; i < 300; ++i) {
    shared.insert(range.GetRandomValue());
    own.insert(range.GetRandomValue(generator));
  }
  EXPECT_EQ(shared, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(own, (std::set<int>{1, 2, 3}));

  // Min above max: not reordered; the draw is m_min and still takes one step.
  const RangedInt reversed(3, 1);
  EXPECT_EQ(reversed.m_min, 3);
  EXPECT_EQ(reversed.m_max, 1);
  engine::Random::InitState(9);
  EXPECT_EQ(reversed.GetRandomValue(), 3);
  const auto after = engine::Random::state();
  engine::Random::InitState(9);
  // Takes exactly one step from the same seed, to be compared with the state the empty range left
  // behind.
  engine::Random::value();
  EXPECT_EQ(engine::Random::state(), after);
  EXPECT_EQ(reversed.GetRandomValue(generator), 3);
}

TEST(RangedVector, RangeLerpAndOneDrawPerAxisInOrder) {
  const RangedVector3 range({0, 0, 0}, {1, 2, 3});
  EXPECT_EQ(range.GetRange(), (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(range.GetLerp(0.5f), (engine::Vector3{0.5f, 1, 1.5f}));

  engine::SystemRandom generator(4), twin(4);
  const engine::Vector3 drawn = range.GetRandomValue(generator);
  // The twin's doubles are read in the order x, y, z, so an implementation drawing the axes in
  // another order would fail here.
  EXPECT_FLOAT_EQ(drawn.x, static_cast<float>(1.0 * twin.NextDouble()));
  EXPECT_FLOAT_EQ(drawn.y, static_cast<float>(2.0 * twin.NextDouble()));
  EXPECT_FLOAT_EQ(drawn.z, static_cast<float>(3.0 * twin.NextDouble()));

  const RangedVector2 flat({2, 4}, {0, 0});  // not reordered
  EXPECT_EQ(flat.GetRange(), (engine::Vector2{-2, -4}));
  engine::Random::InitState(1);
  const engine::Vector2 v = flat.GetRandomValue();
  // With reversed bounds the draws still land between the two ends, here 0 to 2 and 0 to 4.
  EXPECT_TRUE(v.x >= 0 && v.x <= 2 && v.y >= 0 && v.y <= 4);
}

}  // namespace
}  // namespace common
