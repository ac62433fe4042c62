// Ranges that authors set as a minimum and a maximum, and that code samples or
// interpolates: volumes, pitches, delays, trigger intervals, camera limits.
#pragma once

#include "platform/engine/random.h"
#include "platform/engine/vector.h"

namespace common {

// The only range that orders its bounds on construction.
struct RangedFloat {
  float m_min = 0.0f;
  float m_max = 0.0f;

  RangedFloat() = default;
  RangedFloat(float a, float b);

  // Uniform in [m_min, m_max], both ends included, from the shared generator.
  float GetRandomValue() const;
  // m_min + (m_max - m_min) * the generator's next double in [0, 1).
  float GetRandomValue(engine::SystemRandom& generator) const;

  float GetRange() const { return m_max - m_min; }
  float GetLerp(float t) const { return m_min + (m_max - m_min) * t; }
  // Not clamped; a range of width 0 divides by 0.
  float GetNormalizedValueInRange(float value) const { return (value - m_min) / (m_max - m_min); }
  bool IsValueInRange(float value) const { return m_min <= value && value <= m_max; }

  // Authored as {"m_min": .., "m_max": ..}, kept as written.
  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("m_min", self.m_min);
    v("m_max", self.m_max);
  }
};

// Keeps its bounds as given, so m_min may lie above m_max.
struct RangedInt {
  int m_min = 0;
  int m_max = 0;

  RangedInt() = default;
  RangedInt(int min, int max) : m_min(min), m_max(max) {}

  // Both ends included. With m_min above m_max it returns m_min (one draw is still taken).
  int GetRandomValue() const;
  int GetRandomValue(engine::SystemRandom& generator) const;

  bool IsValueInRange(int value) const { return m_min <= value && value <= m_max; }

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("m_min", self.m_min);
    v("m_max", self.m_max);
  }
};

struct RangedVector2 {
  engine::Vector2 m_min{};
  engine::Vector2 m_max{};

  RangedVector2() = default;
  RangedVector2(engine::Vector2 min, engine::Vector2 max) : m_min(min), m_max(max) {}

  // Each axis drawn on its own, x first.
  engine::Vector2 GetRandomValue() const;
  engine::Vector2 GetRandomValue(engine::SystemRandom& generator) const;
  engine::Vector2 GetRange() const;
  engine::Vector2 GetLerp(float t) const;
};

struct RangedVector3 {
  engine::Vector3 m_min{};
  engine::Vector3 m_max{};

  RangedVector3() = default;
  RangedVector3(engine::Vector3 min, engine::Vector3 max) : m_min(min), m_max(max) {}

  // Each axis drawn on its own, in the order x, y, z.
  engine::Vector3 GetRandomValue() const;
  engine::Vector3 GetRandomValue(engine::SystemRandom& generator) const;
  engine::Vector3 GetRange() const;
  engine::Vector3 GetLerp(float t) const;
};

}  // namespace common
