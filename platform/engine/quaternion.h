// Quaternion: a rotation, under the handedness rule of math.h. Angles are in
// degrees. Euler(x, y, z) turns about z, then about x, then about y.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/vector.h"

namespace engine {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  // The rotation that turns about z, then x, then y (degrees).
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // `degrees` about `axis`; the identity when the axis is shorter than 1e-5.
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // The rotation whose +z is `forward` and whose +y is as close to `up` as
  // it can be; the identity for a zero forward.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  // The shortest rotation that turns `from` onto `to`.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // t clamped to [0, 1], along the shorter arc.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear interpolation: cheaper than Slerp, not constant speed.
  static Quaternion Nlerp(Quaternion a, Quaternion b, float t);
  static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return Nlerp(a, b, t); }
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float max_degrees);
  static Quaternion Inverse(Quaternion q);
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Degrees between the two rotations, 0..180.
  static float Angle(Quaternion a, Quaternion b);

  // Euler angles that give this rotation back, each in [0, 360).
  Vector3 eulerAngles() const;
  Quaternion normalized() const;

  // a * b turns by b first, then by a.
  friend Quaternion operator*(Quaternion a, Quaternion b);
  friend Vector3 operator*(Quaternion q, Vector3 v);
  friend bool operator==(Quaternion, Quaternion) = default;

  glm::quat glm() const { return glm::quat(w, x, y, z); }
  static Quaternion From(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("x", self.x);
    v("y", self.y);
    v("z", self.z);
    v("w", self.w);
  }
};

}  // namespace engine
