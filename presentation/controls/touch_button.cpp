/*
 * Merges touch and keyboard into a single pressed state. Both inputs go through Pressed and
 * Released, guarded by isPressed so that a second source cannot press or release again. Those two
 * update the state, then, unless the button is locked, paint it and raise the events.
 */
#include "presentation/controls/touch_button.h"

#include "platform/engine/object.h"
#include "platform/engine/ui/input.h"

namespace ts {

void TouchButton::Awake() {
  // The references are filled in before Paint, which does nothing without an image.
  if (!textWidget) textWidget.target = engine::Weak<engine::Text>(object().GetComponentInChildren<engine::Text>(true));
  if (!backgroundImage) backgroundImage.target = engine::Weak<engine::Image>(object().GetComponent<engine::Image>());
  Paint(backgroundColor);
}

void TouchButton::Paint(engine::Color c) {
  if (backgroundImage) backgroundImage->SetColor(c);
}

void TouchButton::OnPointerDown(engine::PointerEventData&) {
  if (!isPressed) Pressed();
}

void TouchButton::OnPointerUp(engine::PointerEventData&) {
  if (isPressed) Released();
}

void TouchButton::Update() {
  if (keyboardKey == engine::KeyCode::None) return;
  // Down is tested before up, so a key tapped within one frame gives both a press and a release.
  if (engine::Input::GetKeyDown(keyboardKey) && !isPressed) Pressed();
  if (engine::Input::GetKeyUp(keyboardKey) && isPressed) Released();
}

void TouchButton::Pressed() {
  // Set before the lock check and the events, so a locked press is recorded and listeners already
  // see the new state.
  isPressed = true;
  if (isLocked) return;
  Paint(backgroundColorHeld);
  onPressedBinding.Invoke(*this);
  onPressed.Invoke(*this);
}

void TouchButton::Released() {
  isPressed = false;
  if (isLocked) return;
  Paint(backgroundColor);
  onReleasedBinding.Invoke(*this);
  onReleased.Invoke(*this);
}

void TouchButton::SetButtonLocked(bool locked) {
  isLocked = locked;
  // Unlocking a button that is still held shows the held colour, but raises no event.
  Paint(locked ? backgroundColorLocked : (isPressed ? backgroundColorHeld : backgroundColor));
}

bool TouchButton::IsButtonActive() const { return object().activeSelf(); }
void TouchButton::SetButtonActive(bool active) { object().SetActive(active); }

void TouchButton::ChangeButtonActiveState(bool active) {
  object().SetActive(active);
  // Cleared without a release event; the finger or key going up later finds nothing to release.
  isPressed = false;
  Paint(isLocked ? backgroundColorLocked : backgroundColor);
}

std::string TouchButton::GetText() const { return textWidget ? textWidget->text() : std::string(); }

void TouchButton::SetText(const std::string& text) {
  if (textWidget) textWidget->SetText(text);
}

void TouchButton::SetBackgroundColor(engine::Color c) {
  backgroundColor = c;
  if (!isPressed && !isLocked) Paint(c);
}

void TouchButton::SetBackgroundColorHeld(engine::Color c) {
  backgroundColorHeld = c;
  if (isPressed && !isLocked) Paint(c);
}

}  // namespace ts
