/*
 * Works out the vector operations that take more than plain arithmetic: blends, unit directions,
 * angles, bounded steps and projections. The calls keep no state and return new values. Near-zero
 * lengths are caught before a division, so those cases yield a zero vector, a zero angle or a
 * straight blend instead of NaN. Angles leave in degrees, while Slerp works in radians internally.
 */
#include "platform/engine/vector.h"

#include <algorithm>

#include "platform/engine/mathf.h"

namespace engine {

namespace {
constexpr float kTiny = 1e-5f;
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::normalized() const {
  float m = magnitude();
  return m > kTiny ? *this / m : Vector2{};
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  float d = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (d < 1e-15f) return 0;
  // Rounding can push the quotient just past 1, where acos returns NaN, hence the clamp.
  return std::acos(std::clamp(Dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  float angle = Angle(from, to);
  // The sign comes from the 2D cross product: (1, 0) to (0, -1) gives -1, so -90. Exact opposites
  // give 0 and stay at +180.
  return from.x * to.y - from.y * to.x < 0 ? -angle : angle;
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float max_delta) {
  Vector2 d = target - current;
  float m = d.magnitude();
  // The zero test matters when max_delta is negative: it stops 0 / 0 below.
  if (m <= max_delta || m == 0) return target;
  return current + d / m * max_delta;
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::normalized() const {
  float m = magnitude();
  return m > kTiny ? *this / m : Vector3{};
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  float la = a.magnitude(), lb = b.magnitude();
  if (la < kTiny || lb < kTiny) return LerpUnclamped(a, b, t);
  Vector3 ua = a / la, ub = b / lb;
  float length = la + (lb - la) * t;
  float cosine = std::clamp(Dot(ua, ub), -1.0f, 1.0f);
  float theta = std::acos(cosine);
  // For nearly equal directions ortho would be too short to normalize reliably.
  if (theta < 1e-4f) return LerpUnclamped(ua, ub, t).normalized() * length;
  // The turn's plane: through b, or through a perpendicular when opposite.
  Vector3 ortho = ub - ua * cosine;
  if (ortho.sqrMagnitude() < 1e-10f) {
    // Cross needs an axis well away from ua: for ua = (1, 0, 0), up() gives (0, 0, 1).
    ortho = Cross(ua, std::fabs(ua.x) < 0.9f ? right() : up());
  }
  ortho = ortho.normalized();
  float angle = theta * t;
  return (ua * std::cos(angle) + ortho * std::sin(angle)) * length;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float max_delta) {
  Vector3 d = target - current;
  float m = d.magnitude();
  if (m <= max_delta || m == 0) return target;
  return current + d / m * max_delta;
}

Vector3 Vector3::Project(Vector3 v, Vector3 on_normal) {
  float s = on_normal.sqrMagnitude();
  // A zero result here makes ProjectOnPlane return v unchanged.
  if (s < 1e-15f) return {};
  return on_normal * (Dot(v, on_normal) / s);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 plane_normal) { return v - Project(v, plane_normal); }

// The normal must have length 1: (1, -1, 0) off (0, 1, 0) gives (1, 1, 0).
Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) { return direction - normal * (2 * Dot(direction, normal)); }

Vector3 Vector3::ClampMagnitude(Vector3 v, float max_length) {
  float s = v.sqrMagnitude();
  if (s <= max_length * max_length) return v;
  return v / std::sqrt(s) * max_length;
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Vector3::Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

float Vector3::Angle(Vector3 from, Vector3 to) {
  float d = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (d < 1e-15f) return 0;
  return std::acos(std::clamp(Dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float angle = Angle(from, to);
  return Dot(axis, Cross(from, to)) < 0 ? -angle : angle;
}

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

}  // namespace engine
