/*
 * Checks the weighted pick for repeatability, distribution and edge cases. Items derive from
 * WeightedRandom::Item and carry nothing but a weight, and picks are turned back into indices for
 * comparison. The shared generator is seeded before its state or draws are compared, so a test can
 * tell whether a pick advanced it. The last test covers the overload for pointers.
 */
#include "common/weighted_random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/engine/random.h"

namespace common {
namespace {

struct Sound : WeightedRandom::Item {
  explicit Sound(float weight) { m_weight = weight; }
};

std::vector<Sound> Weights(std::initializer_list<float> weights) {
  std::vector<Sound> items;
  for (float w : weights) items.emplace_back(w);
  return items;
}

// The pick points into the vector's own storage, so subtracting data() gives its index; -1 stands
// for no pick.
int IndexOf(const std::vector<Sound>& items, const Sound* pick) { return pick ? static_cast<int>(pick - items.data()) : -1; }

TEST(WeightedRandom, AFixedSeedGivesOnePickAndLeavesTheSharedGeneratorAlone) {
  // The total is 4: a draw below 1 picks index 0, a higher one picks index 2, and index 1 is
  // skipped.
  auto items = Weights({1, 0, 3});
  engine::Random::InitState(42);
  const auto before = engine::Random::state();
  const Sound* first = WeightedRandom::GetRandomValue(std::span(items), 7);
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(WeightedRandom::GetRandomValue(std::span(items), 7), first);
  EXPECT_EQ(engine::Random::state(), before);

  // Other users see the same next draws as if no pick had happened.
  std::array<float, 3> seen{}, expected{};
  for (float& v : seen) v = engine::Random::value();
  engine::Random::InitState(42);
  for (float& v : expected) v = engine::Random::value();
  EXPECT_EQ(seen, expected);
}

TEST(WeightedRandom, SeedMinusOneDrawsFromTheSharedGeneratorAndAdvancesIt) {
  auto items = Weights({1, 0, 3});
  engine::Random::InitState(42);
  const auto before = engine::Random::state();
  std::array<int, 3> counts{};
  // The cast to size_t relies on a pick being found, which holds because the total weight is 4.
  for (int i = 0; i < 4000; ++i) ++counts[static_cast<size_t>(IndexOf(items, WeightedRandom::GetRandomValue(std::span(items), -1)))];
  EXPECT_NE(engine::Random::state(), before);
  EXPECT_EQ(counts[1], 0);
  // The expected share is 3 / 4. Over 4000 picks the standard deviation is about 0.007, so 0.03
  // leaves more than four of them.
  EXPECT_NEAR(counts[2] / 4000.0, 0.75, 0.03);
}

TEST(WeightedRandom, NothingWithoutWeightAndNegativeWeightsCountAsZero) {
  auto none = Weights({0, 0});
  EXPECT_EQ(WeightedRandom::GetRandomValue(std::span(none), -1), nullptr);
  std::vector<Sound> empty;
  EXPECT_EQ(WeightedRandom::GetRandomValue(std::span(empty), 3), nullptr);
  // The -5 counts as 0, so the total is 1 rather than -4 and index 1 is the only candidate.
  auto negative = Weights({-5, 1});
  for (int i = 0; i < 50; ++i) EXPECT_EQ(IndexOf(negative, WeightedRandom::GetRandomValue(std::span(negative), -1)), 1);
  auto allNegative = Weights({-1, -2});
  EXPECT_EQ(WeightedRandom::GetRandomValue(std::span(allNegative), -1), nullptr);
}

TEST(WeightedRandom, ADrawEqualToTheTotalPicksTheLastWeightedItem) {
  // Script the draw: find a seed whose first draw is the top of the range.
  int seed = -1;
  // The shared float draw includes 1, but few seeds start with it, hence the long search that
  // stops at the first hit.
  for (int s = 0; s < (1 << 27) && seed < 0; ++s) {
    engine::Random::InitState(s);
    if (engine::Random::value() == 1.0f) seed = s;
  }
  ASSERT_GE(seed, 0) << "no seed draws exactly 1";
  auto items = Weights({1, 2, 0});
  EXPECT_FLOAT_EQ(WeightedRandom::Draw(3.0f, seed), 3.0f);
  // The running sum reaches 1 and then 3, and 3 < 3 is false, so the loop ends without returning.
  // The zero weight at index 2 is skipped, which leaves index 1 as the last weighted item.
  EXPECT_EQ(IndexOf(items, WeightedRandom::GetRandomValue(std::span(items), seed)), 1);
}

TEST(WeightedRandom, PicksFromAListOfPointers) {
  Sound a(0), b(2);
  // The null entry weighs 0 like the first item, so any seed has to give the second sound.
  std::vector<Sound*> items{&a, nullptr, &b};
  EXPECT_EQ(WeightedRandom::GetRandomValue(std::span<Sound* const>(items), 1), &b);
}

}  // namespace
}  // namespace common
