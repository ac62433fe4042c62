// Mathf: float helpers of the client: clamps, interpolation, angles in
// degrees and critically damped smoothing.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
  static bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8);
  }

  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
  static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
  static float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
  static float MoveTowards(float current, float target, float max_delta) {
    if (std::fabs(target - current) <= max_delta) return target;
    return current + Sign(target - current) * max_delta;
  }

  // t wrapped into [0, length).
  static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
  // t bounced between 0 and length.
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
  }

  // The shortest signed turn from `current` to `target` in degrees,
  // (-180, 180]: DeltaAngle(350, 10) is 20.
  static float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
  }
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
  static float MoveTowardsAngle(float current, float target, float max_delta) {
    float delta = DeltaAngle(current, target);
    if (-max_delta < delta && delta < max_delta) return target;
    return MoveTowards(current, current + delta, max_delta);
  }
  // Degrees into [0, 360).
  static float NormalizeAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    return a >= 360.0f ? 0.0f : a;
  }

  // Critically damped smoothing of `current` toward `target` over about
  // `smooth_time` seconds; `velocity` carries between calls. The change is
  // limited to max_speed * smooth_time, and the value never passes the target
  // (there it stops, with velocity 0).
  static float SmoothDamp(float current, float target, float& velocity, float smooth_time, float max_speed,
                          float delta_time);
  static float SmoothDamp(float current, float target, float& velocity, float smooth_time, float delta_time) {
    return SmoothDamp(current, target, velocity, smooth_time, Infinity, delta_time);
  }
  // SmoothDamp for angles in degrees, along the shortest turn.
  static float SmoothDampAngle(float current, float target, float& velocity, float smooth_time, float max_speed,
                               float delta_time) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smooth_time, max_speed, delta_time);
  }
  static float SmoothDampAngle(float current, float target, float& velocity, float smooth_time, float delta_time) {
    return SmoothDampAngle(current, target, velocity, smooth_time, Infinity, delta_time);
  }
};

inline float Mathf::SmoothDamp(float current, float target, float& velocity, float smooth_time, float max_speed,
                               float delta_time) {
  smooth_time = std::max(0.0001f, smooth_time);
  float omega = 2.0f / smooth_time;
  float x = omega * delta_time;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original_target = target;
  float max_change = max_speed * smooth_time;
  change = Clamp(change, -max_change, max_change);
  target = current - change;
  float temp = (velocity + omega * change) * delta_time;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  if ((original_target - current > 0.0f) == (output > original_target)) {
    output = original_target;
    velocity = 0;
  }
  return output;
}

}  // namespace engine
