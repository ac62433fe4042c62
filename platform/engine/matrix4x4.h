// Matrix4x4: a 4x4 float matrix for column vectors (m * point), on GLM.
// Views and projections come only from the left-handed builders here.
#pragma once

#include <glm/mat4x4.hpp>

#include "platform/engine/quaternion.h"
#include "platform/engine/vector.h"

namespace engine {

struct Matrix4x4 {
  glm::mat4 m{1.0f};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 s);
  // Translate(t) * Rotate(r) * Scale(s).
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  // The view of an eye at `eye` looking at `target` (+z ahead, +x right).
  static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);
  // Field of view in degrees; depth maps to [-1, 1].
  static Matrix4x4 Perspective(float fov_degrees, float aspect, float near, float far);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float near, float far);

  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  float determinant() const;
  // Row r, column c.
  float Get(int row, int column) const { return m[column][row]; }
  Vector4 GetColumn(int column) const { return Vector4::From(m[column]); }

  // With the perspective divide.
  Vector3 MultiplyPoint(Vector3 p) const;
  // Affine: no divide.
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  // Ignores the translation.
  Vector3 MultiplyVector(Vector3 v) const;

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) { return {a.m * b.m}; }
  friend Vector4 operator*(const Matrix4x4& a, Vector4 v) { return Vector4::From(a.m * v.glm()); }
};

}  // namespace engine
