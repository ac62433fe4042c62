/*
 * Turns an entity's fixed-point transform components into a float pose for the engine and blends
 * two such poses.
 */
#include "platform/view/pose.h"

#include "platform/sim/transform.h"

namespace view {

engine::Vector3 ToViewPosition(sim::FPVector2 position, sim::FP height) {
  return {ToFloat(position.x), ToFloat(height), ToFloat(position.y)};
}

engine::Quaternion ToViewRotation(sim::FP radians) {
  constexpr double kDegreesPerRadian = 57.29577951308232;
  // Raw 65536 is 1 radian and gives a yaw of about -57.3 degrees; the arithmetic stays in double
  // until the final cast.
  return engine::Quaternion::Euler(0, static_cast<float>(-static_cast<double>(radians.raw) / 65536.0 * kDegreesPerRadian), 0);
}

Pose PoseOf(const sim::Frame& frame, sim::EntityRef entity) {
  const auto* t = frame.TryGet<sim::Transform2D>(entity);
  const auto* v = frame.TryGet<sim::Transform2DVertical>(entity);
  const sim::FP height = v != nullptr ? v->position : sim::FP{};
  // An entity with only a vertical transform still shows at its height, above the origin.
  if (t == nullptr) return {ToViewPosition({}, height), engine::Quaternion::identity()};
  return {ToViewPosition(t->position, height), ToViewRotation(t->rotation)};
}

Pose Interpolate(const Pose& a, const Pose& b, float t) {
  // The position is not clamped: a t above 1 carries it past b.
  return {engine::Vector3::LerpUnclamped(a.position, b.position, t), engine::Quaternion::Slerp(a.rotation, b.rotation, t)};
}

}  // namespace view
