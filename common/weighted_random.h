// A weighted pick over a list of items, with an optional fixed seed that makes
// the pick repeatable without disturbing other users of the shared generator.
#pragma once

#include <cstddef>
#include <span>

namespace common {

struct WeightedRandom {
  // Base of everything that can be picked by weight.
  struct Item {
    float m_weight = 1.0f;
  };

  // Seed -1 draws from the shared generator as it stands (and advances it); any
  // other seed draws from the shared generator seeded with it and then puts the
  // shared state back. Negative weights count as 0. Nothing when the weights sum to 0.
  template <class T>
  static T* GetRandomValue(std::span<T> items, int seed) {
    const int i = PickIndex(items.size(), seed, [&](size_t k) { return static_cast<const Item&>(items[k]).m_weight; });
    return i < 0 ? nullptr : &items[static_cast<size_t>(i)];
  }
  template <class T>
  static T* GetRandomValue(std::span<T* const> items, int seed) {
    const int i = PickIndex(items.size(), seed, [&](size_t k) {
      return items[k] != nullptr ? static_cast<const Item&>(*items[k]).m_weight : 0.0f;
    });
    return i < 0 ? nullptr : items[static_cast<size_t>(i)];
  }

  // Uniform in [0, total], both ends included, drawn as described above.
  static float Draw(float total, int seed);

 private:
  template <class WeightAt>
  static int PickIndex(size_t count, int seed, WeightAt weightAt) {
    auto weight = [&](size_t k) { const float w = weightAt(k); return w > 0.0f ? w : 0.0f; };
    float total = 0.0f;
    for (size_t k = 0; k < count; ++k) total += weight(k);
    if (!(total > 0.0f)) return -1;
    const float r = Draw(total, seed);
    float sum = 0.0f;
    int last = -1;
    for (size_t k = 0; k < count; ++k) {
      if (weight(k) <= 0.0f) continue;
      sum += weight(k);
      last = static_cast<int>(k);
      if (r < sum) return last;
    }
    // r landed on the total itself, or rounding left the running sum just short of it.
    return last;
  }
};

}  // namespace common
