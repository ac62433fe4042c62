/*
 * Samples and interpolates the authored ranges. Float and vector draws go through the two Draw
 * helpers, one for the shared generator and one for a generator the caller passes in, and the
 * vectors call them once per axis. Integer draws build an exclusive upper bound themselves,
 * because both of their ends count. Only RangedFloat sorts its bounds, so the other ranges have to
 * cope with a minimum above the maximum.
 */
#include "common/ranged.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace common {

namespace {

float Draw(float min, float max) { return engine::Random::Range(min, max); }

// A next double of 0.25 over 2 to 4 gives 2.5. The product is computed in double, and narrowing it
// to float can round a draw just below the top up to max.
float Draw(float min, float max, engine::SystemRandom& generator) {
  return static_cast<float>(min + (max - min) * generator.NextDouble());
}

}  // namespace

RangedFloat::RangedFloat(float a, float b) : m_min(std::min(a, b)), m_max(std::max(a, b)) {}

float RangedFloat::GetRandomValue() const { return Draw(m_min, m_max); }

float RangedFloat::GetRandomValue(engine::SystemRandom& generator) const { return Draw(m_min, m_max, generator); }

// For 1 to 3 the end passed is 4, so 1, 2 and 3 can come out. Adding 1 to the largest int would
// overflow, so that bound is passed unchanged.
int RangedInt::GetRandomValue() const {
  // The shared integer draw excludes its upper bound, and answers its lower bound
  // (after one draw) when the range is empty, which covers m_min above m_max.
  const int end = m_max == std::numeric_limits<int>::max() ? m_max : m_max + 1;
  return engine::Random::Range(m_min, end);
}

int RangedInt::GetRandomValue(engine::SystemRandom& generator) const {
  // Counted in 64 bits because the full int range holds more values than an int can express.
  // Bounds 1 and 3 give 3, while 3 and 1 give -1 and count as empty.
  const int64_t span = int64_t{m_max} - m_min + 1;
  if (span <= 0) {
    generator.Next(1);  // an empty range still takes its draw, like the shared one
    return m_min;
  }
  const int bound = static_cast<int>(std::min<int64_t>(span, std::numeric_limits<int>::max()));
  // The draw lies between 0 and bound - 1, so the sum stays within m_min and m_max.
  return static_cast<int>(m_min + int64_t{generator.Next(bound)});
}

// Each axis consumes its own draw, so changing the order of these statements changes the vector a
// given seed yields.
engine::Vector2 RangedVector2::GetRandomValue() const {
  const float x = Draw(m_min.x, m_max.x);
  const float y = Draw(m_min.y, m_max.y);
  return {x, y};
}

engine::Vector2 RangedVector2::GetRandomValue(engine::SystemRandom& generator) const {
  const float x = Draw(m_min.x, m_max.x, generator);
  const float y = Draw(m_min.y, m_max.y, generator);
  return {x, y};
}

engine::Vector2 RangedVector2::GetRange() const { return {m_max.x - m_min.x, m_max.y - m_min.y}; }

// t is not clamped, and reversed bounds work too: from (2, 4) to (0, 0), t = 0.5 gives (1, 2).
engine::Vector2 RangedVector2::GetLerp(float t) const {
  return {m_min.x + (m_max.x - m_min.x) * t, m_min.y + (m_max.y - m_min.y) * t};
}

engine::Vector3 RangedVector3::GetRandomValue() const {
  const float x = Draw(m_min.x, m_max.x);
  const float y = Draw(m_min.y, m_max.y);
  const float z = Draw(m_min.z, m_max.z);
  return {x, y, z};
}

engine::Vector3 RangedVector3::GetRandomValue(engine::SystemRandom& generator) const {
  const float x = Draw(m_min.x, m_max.x, generator);
  const float y = Draw(m_min.y, m_max.y, generator);
  const float z = Draw(m_min.z, m_max.z, generator);
  return {x, y, z};
}

// A component is negative where the minimum lies above the maximum.
engine::Vector3 RangedVector3::GetRange() const {
  return {m_max.x - m_min.x, m_max.y - m_min.y, m_max.z - m_min.z};
}

engine::Vector3 RangedVector3::GetLerp(float t) const {
  return {m_min.x + (m_max.x - m_min.x) * t, m_min.y + (m_max.y - m_min.y) * t, m_min.z + (m_max.z - m_min.z) * t};
}

}  // namespace common
