/*
 * Wraps GLM's transforms in the engine's own vector and quaternion types. GLM indexes a matrix by
 * column, so m[0] to m[2] hold the turned and scaled axes and m[3] the translation.
 */
#include "platform/engine/matrix4x4.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/mathf.h"

namespace engine {

Matrix4x4 Matrix4x4::Translate(Vector3 t) { return {glm::translate(glm::mat4(1.0f), t.glm())}; }
Matrix4x4 Matrix4x4::Rotate(Quaternion q) { return {glm::mat4_cast(q.glm())}; }
Matrix4x4 Matrix4x4::Scale(Vector3 s) { return {glm::scale(glm::mat4(1.0f), s.glm())}; }

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
  glm::mat4 m = glm::mat4_cast(r.glm());
  // Scaling the rotation's columns gives the same result as multiplying by Scale on the right,
  // without the matrix products: s = (2, 1, 1) doubles the x axis alone.
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = glm::vec4(t.glm(), 1.0f);
  return {m};
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
  return {glm::lookAtLH(eye.glm(), target.glm(), up.glm())};
}

Matrix4x4 Matrix4x4::Perspective(float fov_degrees, float aspect, float near, float far) {
  return {glm::perspectiveLH_NO(fov_degrees * Mathf::Deg2Rad, aspect, near, far)};
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float near, float far) {
  return {glm::orthoLH_NO(left, right, bottom, top, near, far)};
}

Matrix4x4 Matrix4x4::inverse() const { return {glm::inverse(m)}; }
Matrix4x4 Matrix4x4::transpose() const { return {glm::transpose(m)}; }
float Matrix4x4::determinant() const { return glm::determinant(m); }

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  glm::vec4 v = m * glm::vec4(p.glm(), 1.0f);
  // An affine matrix leaves w at 1; under Perspective w is the point's depth z, so p must not lie
  // at depth 0.
  return Vector3::From(glm::vec3(v) / v.w);
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const { return Vector3::From(glm::vec3(m * glm::vec4(p.glm(), 1.0f))); }

// The upper 3x3 part holds only rotation and scale, so directions keep their scaling.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const { return Vector3::From(glm::mat3(m) * v.glm()); }

}  // namespace engine
