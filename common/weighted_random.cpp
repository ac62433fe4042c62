/*
 * Supplies the number that the weighted pick compares with its running sum of weights.
 */
#include "common/weighted_random.h"

#include "platform/engine/random.h"

namespace common {

float WeightedRandom::Draw(float total, int seed) {
  if (seed == -1) return engine::Random::Range(0.0f, total);
  // The state has to be saved before InitState replaces it; restoring it after the draw hides the
  // detour from other users.
  const auto saved = engine::Random::state();
  engine::Random::InitState(seed);
  const float r = engine::Random::Range(0.0f, total);
  engine::Random::SetState(saved);
  return r;
}

}  // namespace common
