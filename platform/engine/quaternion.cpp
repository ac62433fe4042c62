/*
 * Builds, blends and takes apart rotations, passing products, slerp and matrix conversion to glm
 * through glm() and From(). Angles enter and leave in degrees and become radians only for
 * trigonometry. A zero axis or direction gives the identity instead of a division by zero.
 */
#include "platform/engine/quaternion.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/mathf.h"

namespace engine {

Quaternion Quaternion::Euler(float x, float y, float z) {
  return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  float length = axis.magnitude();
  if (length < 1e-5f) return identity();
  return From(glm::angleAxis(degrees * Mathf::Deg2Rad, (axis / length).glm()));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f == Vector3{}) return identity();
  Vector3 right = Vector3::Cross(up, f);
  if (right.sqrMagnitude() < 1e-10f) {
    // Looking along up: any roll will do; keep it steady.
    return FromToRotation(Vector3::forward(), f);
  }
  right = right.normalized();
  // f and right are perpendicular unit vectors, so u is already unit length, and the three form a
  // pure rotation matrix.
  Vector3 u = Vector3::Cross(f, right);
  glm::mat3 basis(right.glm(), u.glm(), f.glm());
  return From(glm::normalize(glm::quat_cast(basis)));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a == Vector3{} || b == Vector3{}) return identity();
  float cosine = Vector3::Dot(a, b);
  if (cosine < -0.999999f) {
    // Opposite vectors have a cross product near zero, so it gives no axis. Any axis perpendicular
    // to a serves; the helper switches to up when a lies close to x, to avoid a second vanishing
    // cross product.
    Vector3 axis = Vector3::Cross(std::fabs(a.x) < 0.9f ? Vector3::right() : Vector3::up(), a);
    return AngleAxis(180, axis);
  }
  Vector3 axis = Vector3::Cross(a, b);
  // Gives the half-angle without trigonometry: for a 90 degree turn w is 1 and the axis length is
  // 1, which normalise to 0.707 each.
  return From(glm::normalize(glm::quat(1 + cosine, axis.x, axis.y, axis.z)));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  return From(glm::normalize(glm::slerp(a.glm(), b.glm(), t)));
}

Quaternion Quaternion::Nlerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  // q and -q are the same rotation; flipping b when the dot is negative blends along the shorter
  // arc.
  float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
  glm::quat q = a.glm() * (1 - t) + b.glm() * (sign * t);
  return From(glm::normalize(q));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float max_degrees) {
  float angle = Angle(from, to);
  // Avoids dividing by zero below. Otherwise the step is a fraction of the arc: 30 degrees out of
  // 90 gives t = 1/3.
  if (angle == 0) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, max_degrees / angle));
}

Quaternion Quaternion::Inverse(Quaternion q) { return From(glm::inverse(q.glm())); }

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value treats q and -q as equal, and the cap keeps rounding from pushing acos out
  // of its domain. The dot is the cosine of half the angle, hence the doubling.
  float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  return d > 0.9999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::normalized() const {
  glm::quat q = glm();
  float length = glm::length(q);
  if (length < 1e-10f) return identity();
  return From(q / length);
}

Vector3 Quaternion::eulerAngles() const {
  Quaternion q = normalized();
  Vector3 f = q * Vector3::forward();
  Vector3 r = q * Vector3::right();
  Vector3 u = q * Vector3::up();
  float x, y, z;
  if (std::fabs(f.y) > 0.99999f) {
    // Looking straight up or down: the roll folds into the yaw.
    x = f.y < 0 ? 90.0f : -90.0f;
    // Only yaw and roll combined can be recovered here: Euler(90, 50, 20) reads back as (90, 30,
    // 0), the same rotation.
    y = std::atan2(-r.z, r.x) * Mathf::Rad2Deg;
    z = 0;
  } else {
    x = std::asin(std::clamp(-f.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    y = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    z = std::atan2(r.y, u.y) * Mathf::Rad2Deg;
  }
  return {Mathf::NormalizeAngle(x), Mathf::NormalizeAngle(y), Mathf::NormalizeAngle(z)};
}

Quaternion operator*(Quaternion a, Quaternion b) { return Quaternion::From(a.glm() * b.glm()); }

Vector3 operator*(Quaternion q, Vector3 v) { return Vector3::From(q.glm() * v.glm()); }

}  // namespace engine
