/*
 * Holds the per-tick arithmetic of an on-screen stick. TickStick runs it in order: MoveNub places
 * the nub, AxisValue reads the axis from that place, and ChaseStep measures how far the finger has
 * got away from the nub. The new base position is returned rather than applied, so the caller has
 * to move the base. The remaining functions convert between canvas and world space and show or
 * hide a stick.
 */
#include "presentation/controls/stick_motion.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas.h"

namespace ts {

void MoveNub(const JoystickValues& values, const engine::RectTransform& pivot, engine::RectTransform& nub,
             engine::Vector2 pointer, float maxDisplacement) {
  if (!values.active) {
    // With snapBack 0.1 an offset of 100 becomes 10, then 1, so the axis fades over several ticks
    // after a release.
    nub.SetAnchoredPosition(nub.anchoredPosition() * values.snapBack);
    return;
  }
  const auto local = pivot.ScreenPointToLocal(pointer);
  if (!local) return;
  engine::Vector2 offset = *local - pivot.anchoredPosition();
  // Keeps the direction and cuts the length: (30, 40) with a limit of 25 becomes (15, 20).
  if (offset.sqrMagnitude() > maxDisplacement * maxDisplacement) offset = offset.normalized() * maxDisplacement;
  nub.SetAnchoredPosition(offset);
}

engine::Vector2 AxisValue(const JoystickValues& values, engine::Vector2 nubOffset, float maxDisplacement,
                          DeadZoneShape zone) {
  const engine::Vector2 axis = maxDisplacement > 0 ? nubOffset / maxDisplacement : engine::Vector2{};
  // The curve replaces the dead zone, which is not applied on this path. If the curve gives 0.8 at
  // magnitude 0.5, the result has length 0.8 with the output flag and 0.5 * 0.8 = 0.4 without it.
  if (values.useSensitivityCurve) {
    const float m = axis.magnitude();
    engine::Vector2 direction = axis;
    if (values.useSensitivityCurveAsOutput) direction = m <= 0.00001f ? engine::Vector2{} : axis / m;
    return direction * values.sensitivityCurve.Evaluate(m);
  }
  const float dz = values.deadZoneValue;
  // With a dead zone of 0.2, (0.15, 0.15) reads zero here but passes the circular test, its length
  // being about 0.21. Values outside the zone are returned unscaled.
  if (zone == DeadZoneShape::Square) {
    if (std::fabs(axis.x) < dz && std::fabs(axis.y) < dz) return {};
  } else if (axis.sqrMagnitude() < dz * dz) {
    return {};
  }
  return axis;
}

engine::Vector2 ChaseStep(engine::Vector2 pointer, engine::Vector2 nubWorld, float stickPixels, float speed,
                          float dt) {
  const engine::Vector2 d = pointer - nubWorld;
  const float dist = d.magnitude();
  if (dist <= 0.00001f || stickPixels <= 0) return {};
  // For a stick of 200 pixels and a finger 50 away, t is 0.5; at speed 1000 and dt 0.02 the base
  // moves 0.25 * 1000 * 0.02 = 5 pixels.
  const float t = std::clamp(dist / (stickPixels * 0.5f), 0.0f, 1.0f);
  return d / dist * (t * t * speed * dt);
}

std::optional<engine::Vector2> TickStick(JoystickValues& values, const engine::RectTransform& pivot,
                                         engine::RectTransform& nub, const engine::RectTransform& base,
                                         engine::Vector2 pointer, float maxDisplacement, DeadZoneShape zone,
                                         float chaseSpeed) {
  // Must come first: both the axis and the chase below read the nub's new place.
  MoveNub(values, pivot, nub, pointer, maxDisplacement);
  values.axisValue = AxisValue(values, nub.anchoredPosition(), maxDisplacement, zone);
  if (values.isFixed || !values.active) return std::nullopt;
  const engine::Vector2 step = ChaseStep(pointer, WorldPivot(nub), values.joystickSize * ScaleOf(base), chaseSpeed,
                                         engine::Time::deltaTime());
  if (step.x == 0 && step.y == 0) return std::nullopt;
  return WorldPivot(base) + step;
}

void ShowStick(engine::CanvasGroup& group, bool shown, float alpha) {
  group.SetAlpha(shown ? alpha : 0);
  // Alpha 0 alone would leave an invisible stick still catching touches.
  group.SetInteractable(shown);
  group.SetBlocksRaycasts(shown);
}

engine::Vector2 WorldPivot(const engine::RectTransform& rect) {
  rect.rect();  // lays a stale tree out
  const engine::Vector3 p = rect.object().position();
  return {p.x, p.y};
}

void PlaceAt(engine::RectTransform& rect, engine::Vector2 world) {
  rect.rect();
  rect.object().SetPosition({world.x, world.y, 0});
}

float ScaleOf(const engine::RectTransform& rect) {
  const engine::Canvas* canvas = rect.canvas();
  return canvas != nullptr ? canvas->scaleFactor() : 1.0f;
}

}  // namespace ts
