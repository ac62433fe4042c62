#include "platform/engine/random.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace engine {

namespace {

// SplitMix64: any 64-bit state is valid, and one step is one draw.
std::uint64_t Step(std::uint64_t& state) {
  state += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t Entropy() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

std::uint64_t& Shared() {
  static std::uint64_t state = Entropy();
  return state;
}

// An integer in [0, span) from the top 32 bits of one draw.
std::uint64_t Below(std::uint64_t draw, std::uint64_t span) { return ((draw >> 32) * span) >> 32; }

}  // namespace

void Random::InitState(int seed) { Shared() = static_cast<std::uint64_t>(static_cast<std::int64_t>(seed)); }
Random::State Random::state() { return State{Shared()}; }
void Random::SetState(State state) { Shared() = state.value; }

float Random::value() {
  // 23 bits over 2^23 - 1, so that both 0 and 1 come out.
  return static_cast<float>(Step(Shared()) >> 41) / 8388607.0f;
}

float Random::Range(float a, float b) {
  float t = value();
  if (t >= 1.0f) return b;  // exact end, whatever the rounding of a + (b - a)
  float v = a + (b - a) * t;
  float lo = a < b ? a : b, hi = a < b ? b : a;
  return v < lo ? lo : (v > hi ? hi : v);
}

int Random::Range(int a, int b) {
  std::uint64_t draw = Step(Shared());
  if (b <= a) return a;
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  return static_cast<int>(a + static_cast<std::int64_t>(Below(draw, span)));
}

// Fixed draw counts (no rejection), so a seeded run repeats exactly.
Vector3 Random::onUnitSphere() {
  float z = Range(-1.0f, 1.0f);
  float angle = Range(0.0f, 6.2831853f);
  float ring = std::sqrt(std::max(0.0f, 1 - z * z));
  return {ring * std::cos(angle), ring * std::sin(angle), z};
}

Vector3 Random::insideUnitSphere() {
  Vector3 direction = onUnitSphere();
  return direction * std::cbrt(value());
}

Vector2 Random::insideUnitCircle() {
  float angle = Range(0.0f, 6.2831853f);
  float radius = std::sqrt(value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

SystemRandom::SystemRandom() : state_(Entropy()) {}
SystemRandom::SystemRandom(int seed) : state_(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed)) ^ 0x5DEECE66Dull) {}

double SystemRandom::NextDouble() { return static_cast<double>(Step(state_) >> 11) * 0x1.0p-53; }

int SystemRandom::Next(int n) {
  std::uint64_t draw = Step(state_);
  if (n <= 0) return 0;
  return static_cast<int>(Below(draw, static_cast<std::uint64_t>(n)));
}

int SystemRandom::Next() { return Next(std::numeric_limits<int>::max()); }

}  // namespace engine
