/*
 * Turns pointer events into the axis, active flag and hold time of a shared JoystickValues. The
 * handlers record the finger's position, and Tick passes it with the rects to TickStick, moving
 * the base if a position comes back. Awake makes sure a values object exists, because values()
 * dereferences it unchecked. Update keeps ticking after the release, so the axis can settle.
 */
#include "presentation/controls/joystick.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/screen.h"
#include "presentation/controls/stick_motion.h"

namespace ts {

void Joystick::Awake() {
  if (!joystickValues) {
    engine::Log::Error("[Joystick] no JoystickValues; a stick of its own stands in", this);
    joystickValues.asset = std::make_shared<JoystickValues>();
  }
}

void Joystick::Start() {
  // Must come before HideJoystick, which sets the alpha to 0; ShowJoystick would otherwise restore
  // 0.
  if (canvasGroup) defaultAlpha_ = canvasGroup->alpha();
  ResizeStick();
  if (values().isHidden) {
    HideJoystick();
  } else {
    ShowJoystick();
  }
  ResetPosition();
}

void Joystick::OnEnable() {
  if (nubRect) nubRect->SetAnchoredPosition({0, 0});
}

void Joystick::OnDisable() { Drop(); }
void Joystick::OnApplicationFocus(bool) { Drop(); }
void Joystick::OnApplicationPause(bool) { Drop(); }

void Joystick::Drop() {
  if (!joystickValues) return;
  values().active = false;
  values().axisValue = {};
  if (nubRect) nubRect->SetAnchoredPosition({0, 0});
}

// A size of 200 gives a nub of 100 and a reach of 50, where the nub's edge meets the base's.
void Joystick::ResizeStick() {
  const float s = values().joystickSize;
  if (bgRect) bgRect->SetSizeDelta({s, s});
  if (nubRect) nubRect->SetSizeDelta({s / 2, s / 2});
  maxNubDisplacement_ = s / 4;
}

void Joystick::HideJoystick() {
  if (canvasGroup) ShowStick(*canvasGroup.get(), false, 0);
}

void Joystick::ShowJoystick() {
  if (canvasGroup) ShowStick(*canvasGroup.get(), true, defaultAlpha_);
}

void Joystick::ResetPosition() {
  if (defaultJoystickPosRect && bgRect) PlaceAt(*bgRect.get(), WorldPivot(*defaultJoystickPosRect.get()));
}

// Without a limits rectangle, a 1920 by 1080 screen and a margin of 100 allow x from 100 to 860
// and y from 100 to 602. With one, the emote stick ignores the margin.
engine::Vector2 Joystick::GetClampedFloatingJoystickPos(engine::Vector2 position, float margin) const {
  float minX, maxX, minY, maxY;
  if (isEmoteJoystick && floatingJoystickLimitsRect) {
    const auto corners = floatingJoystickLimitsRect->GetWorldCorners();
    minX = corners[0].x;
    maxX = corners[2].x;
    minY = corners[0].y;
    maxY = corners[2].y;
  } else {
    minX = margin;
    maxX = static_cast<float>(engine::Screen::width()) * 0.5f - margin;
    minY = margin;
    maxY = static_cast<float>(engine::Screen::height()) * 0.65f - margin;
  }
  // Below the lower bound takes it; otherwise above the upper bound takes that.
  const auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
  return {clamp(position.x, minX, maxX), clamp(position.y, minY, maxY)};
}

void Joystick::OnPointerDown(engine::PointerEventData& e) {
  values().active = true;
  // A floating base jumps at every press, a fixed emote stick only while pointerWasDown_ is clear,
  // which OnPointerUp sees to.
  if (bgRect && (!values().isFixed || (isEmoteJoystick && !pointerWasDown_))) {
    PlaceAt(*bgRect.get(), e.position);
    pointerWasDown_ = true;
  }
  pointerPos_ = e.position;
  Tick();
  values().holdTime = 0;
}

void Joystick::OnDrag(engine::PointerEventData& e) {
  // After Drop, a finger still on the screen is ignored until it presses again.
  if (!values().active) return;
  pointerPos_ = e.position;
  Tick();
}

void Joystick::OnPointerUp(engine::PointerEventData&) {
  // Saved now because later ticks change axisValue once the stick is inactive.
  values().lastAxisValue = values().axisValue;
  values().active = false;
  pointerWasDown_ = false;
  if (isEmoteJoystick && defaultJoystickPosRect) {
    const engine::Vector2 rest = WorldPivot(*defaultJoystickPosRect.get());
    if (bgRect) PlaceAt(*bgRect.get(), rest);
    pointerPos_ = rest;
  }
}

void Joystick::Update() {
  Tick();
  if (values().active) values().holdTime += engine::Time::deltaTime();
}

void Joystick::Tick() {
  if (!nubPivotRect || !nubRect || !bgRect) return;
  const auto chased = TickStick(values(), *nubPivotRect.get(), *nubRect.get(), *bgRect.get(), pointerPos_,
                                maxNubDisplacement_, DeadZoneShape::Square, fingerChaseSpeed);
  if (chased) PlaceAt(*bgRect.get(), GetClampedFloatingJoystickPos(*chased, kFloatingMargin));
}

}  // namespace ts
