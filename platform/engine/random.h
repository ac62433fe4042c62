// Random: the client's shared generator, apart from the simulation's
// FrameRandom. Its whole state is one plain value, so callers can save and
// restore it around a seeded draw. Every draw consumes exactly one step.
//
// SystemRandom: a separately seeded generator with the language library's
// interface (NextDouble in [0, 1), Next(n) in [0, n)).
#pragma once

#include <cstdint>

#include "platform/engine/vector.h"

namespace engine {

class Random {
 public:
  struct State {
    std::uint64_t value = 0;
    friend bool operator==(State, State) = default;
  };

  static void InitState(int seed);
  static State state();
  static void SetState(State state);

  // A number in [0, 1], both ends included.
  static float value();
  // A number between a and b, both ends included.
  static float Range(float a, float b);
  // An integer in [a, b); when b <= a, a (one draw is still consumed).
  static int Range(int a, int b);
  // A point inside (or on) the sphere of radius 1; three draws.
  static Vector3 insideUnitSphere();
  // A point on the sphere of radius 1; two draws.
  static Vector3 onUnitSphere();
  // A point inside (or on) the circle of radius 1; two draws.
  static Vector2 insideUnitCircle();
};

class SystemRandom {
 public:
  SystemRandom();  // seeded from the system's entropy
  explicit SystemRandom(int seed);

  // A number in [0, 1).
  double NextDouble();
  // An integer in [0, n); 0 when n <= 0.
  int Next(int n);
  // A non-negative integer below 2^31 - 1.
  int Next();

 private:
  std::uint64_t state_;
};

}  // namespace engine
