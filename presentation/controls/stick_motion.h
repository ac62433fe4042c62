// What the move stick and the stick-button share: where the nub sits, what
// axis value that gives, and how a floating base chases the finger.
#pragma once

#include <optional>

#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/vector.h"
#include "presentation/controls/joystick_values.h"

namespace ts {

enum class DeadZoneShape {
  Square,    // both |x| and |y| below the dead zone read zero (the move stick)
  Circular,  // a length below the dead zone reads zero (the stick-buttons)
};

// The nub for this tick: following the pointer (clamped to `maxDisplacement`
// from the pivot) while active, else pulled home by snapBack.
void MoveNub(const JoystickValues& values, const engine::RectTransform& pivot, engine::RectTransform& nub,
             engine::Vector2 pointer, float maxDisplacement);

// The axis value of a nub offset: offset / maxDisplacement, then the
// sensitivity curve, or else the dead zone.
engine::Vector2 AxisValue(const JoystickValues& values, engine::Vector2 nubOffset, float maxDisplacement,
                          DeadZoneShape zone);

// How far a floating base moves toward the finger this frame: nothing while
// the finger is within the nub's reach, up to `speed` pixels per second at
// half a stick beyond it (growing with the square of the excess).
// `stickPixels` is the stick's size in pixels (its canvas units times the
// canvas's scale factor).
engine::Vector2 ChaseStep(engine::Vector2 pointer, engine::Vector2 nubWorld, float stickPixels, float speed,
                          float dt);

// One tick of a stick: the nub, then the axis value, then, for a floating
// stick while held, where its base's chase takes it (none when it stays).
std::optional<engine::Vector2> TickStick(JoystickValues& values, const engine::RectTransform& pivot,
                                         engine::RectTransform& nub, const engine::RectTransform& base,
                                         engine::Vector2 pointer, float maxDisplacement, DeadZoneShape zone,
                                         float chaseSpeed);

// Shown at `alpha`, taking touches; or invisible and letting them through.
void ShowStick(engine::CanvasGroup& group, bool shown, float alpha);

// The rectangle's pivot in world space (screen pixels on an overlay), laid out.
engine::Vector2 WorldPivot(const engine::RectTransform& rect);
// Moves the rectangle so its pivot sits at the world point (z 0).
void PlaceAt(engine::RectTransform& rect, engine::Vector2 world);
// The canvas scale factor above the rectangle (1 without a canvas).
float ScaleOf(const engine::RectTransform& rect);

}  // namespace ts
