// Plain float vectors for positions in the client (not the simulation's FP).
// Directions and angles follow the handedness rule in math.h.
#pragma once

#include <cmath>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;

  friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend Vector2 operator*(Vector2 a, float k) { return {a.x * k, a.y * k}; }
  friend Vector2 operator*(float k, Vector2 a) { return a * k; }
  friend Vector2 operator/(Vector2 a, float k) { return {a.x / k, a.y / k}; }
  friend bool operator==(Vector2, Vector2) = default;
  Vector2& operator+=(Vector2 b) { return *this = *this + b; }
  Vector2& operator-=(Vector2 b) { return *this = *this - b; }

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }

  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t);
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  // Degrees between the two directions, 0..180; 0 when either is near zero.
  static float Angle(Vector2 from, Vector2 to);
  // Angle from `from` to `to`, positive counter-clockwise in the plane.
  static float SignedAngle(Vector2 from, Vector2 to);
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float max_delta);

  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  float sqrMagnitude() const { return Dot(*this, *this); }
  // The direction of length 1, or zero when shorter than 1e-5.
  Vector2 normalized() const;

  glm::vec2 glm() const { return {x, y}; }
  static Vector2 From(glm::vec2 v) { return {v.x, v.y}; }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("x", self.x);
    v("y", self.y);
  }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vector3 operator*(Vector3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
  friend Vector3 operator*(float k, Vector3 a) { return a * k; }
  friend Vector3 operator/(Vector3 a, float k) { return {a.x / k, a.y / k, a.z / k}; }
  friend bool operator==(Vector3, Vector3) = default;
  Vector3& operator+=(Vector3 b) { return *this = *this + b; }
  Vector3& operator-=(Vector3 b) { return *this = *this - b; }
  Vector3& operator*=(float k) { return *this = *this * k; }

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Normalize(Vector3 v) { return v.normalized(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  // Turns a toward b about the origin while the length moves linearly; t is
  // clamped to [0, 1]. Opposite directions turn through a perpendicular.
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float max_delta);
  static Vector3 Project(Vector3 v, Vector3 on_normal);
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 plane_normal);
  static Vector3 Reflect(Vector3 direction, Vector3 normal);
  static Vector3 ClampMagnitude(Vector3 v, float max_length);
  static Vector3 Min(Vector3 a, Vector3 b);
  static Vector3 Max(Vector3 a, Vector3 b);
  // Degrees between the two directions, 0..180; 0 when either is near zero.
  static float Angle(Vector3 from, Vector3 to);
  // Angle(from, to), negative when the turn is clockwise seen from the tip of
  // `axis` looking down it: SignedAngle(+x, +z, up) is -90.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);

  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  float sqrMagnitude() const { return Dot(*this, *this); }
  // The direction of length 1, or zero when shorter than 1e-5.
  Vector3 normalized() const;

  glm::vec3 glm() const { return {x, y, z}; }
  static Vector3 From(glm::vec3 v) { return {v.x, v.y, v.z}; }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("x", self.x);
    v("y", self.y);
    v("z", self.z);
  }
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  friend Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
  friend Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
  friend Vector4 operator*(Vector4 a, float k) { return {a.x * k, a.y * k, a.z * k, a.w * k}; }
  friend bool operator==(Vector4, Vector4) = default;

  static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static Vector4 Lerp(Vector4 a, Vector4 b, float t);
  float magnitude() const { return std::sqrt(Dot(*this, *this)); }
  Vector3 xyz() const { return {x, y, z}; }

  glm::vec4 glm() const { return {x, y, z, w}; }
  static Vector4 From(glm::vec4 v) { return {v.x, v.y, v.z, v.w}; }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("x", self.x);
    v("y", self.y);
    v("z", self.z);
    v("w", self.w);
  }
};

}  // namespace engine
