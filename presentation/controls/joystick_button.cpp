/*
 * Reports a held pointer as a vector of at most length 1. Press and Move compute it with ValueAt
 * and pass it to SetStick, which stores it, moves the nub and raises the event; Release sends zero
 * the same way.
 */
#include "presentation/controls/joystick_button.h"

#include "platform/engine/object.h"

namespace ts {

void JoystickButton::Awake() {
  Button::Awake();
  if (nub) nub->EnableArea(false);
}

// An offset of (0, 400) over an area of 200 gives (0, 2), shortened to (0, 1). A missing pivot, a
// non-positive area size or a failed conversion gives zero.
engine::Vector2 JoystickButton::ValueAt(engine::Vector2 screen) const {
  if (!pivotTransform || joystickAreaSize <= 0) return {};
  const auto local = pivotTransform->ScreenPointToLocal(screen);
  if (!local) return {};
  engine::Vector2 value = *local / joystickAreaSize;
  if (value.sqrMagnitude() > 1) value = value.normalized();
  return value;
}

void JoystickButton::SetStick(engine::Vector2 value) {
  stickPosition_ = value;
  if (nub) nub->SetStickPosition(value);
  onJoystickValueChanged.Invoke(value);
}

void JoystickButton::Press(engine::Vector2 position) {
  Button::Press(position);
  SetStick(ValueAt(position));
  if (pointerArea) pointerArea->SetActive(true);
  if (nub) nub->EnableArea(true);
}

void JoystickButton::Move(engine::Vector2 position) { SetStick(ValueAt(position)); }

void JoystickButton::OnDrag(engine::PointerEventData& e) {
  if (isInteractable_ && isPressed_) Move(e.position);
}

void JoystickButton::Release(engine::Vector2 position) {
  SetStick({0, 0});
  if (pointerArea) pointerArea->SetActive(false);
  if (nub) nub->EnableArea(false);
  Button::Release(position);
}

}  // namespace ts
