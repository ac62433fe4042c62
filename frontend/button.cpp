/*
 * Turns pointer events into press, release and click, each with its notification, and keeps the
 * background colour in step. The pointer handlers check the state and then call the virtual Press,
 * Release or Click. Hiding or disabling a held button goes through the same Release, so each press
 * gets its matching release.
 */
#include "frontend/button.h"

namespace ts {

void Button::Awake() {
  // Only the colour channels are darkened; alpha is kept.
  pressedColor = {color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a};
  SetBackgroundColor(isInteractable_ ? color : disabledColor);
}

void Button::SetBackgroundColor(engine::Color c) {
  if (engine::Image* image = backgroundImage.get()) image->SetColor(c);
}

void Button::SetInteractable(bool value) {
  if (value == isInteractable_) return;
  // The flag changes before the hooks run, because Release reads it to choose the colour: a held
  // button that is disabled must end up in disabledColor.
  isInteractable_ = value;
  if (value) {
    OnInteractable();
  } else {
    OnNonInteractable();
  }
}

void Button::OnInteractable() { SetBackgroundColor(color); }

void Button::OnNonInteractable() {
  SetBackgroundColor(disabledColor);
  if (isPressed_) Release({0, 0});
}

void Button::OnHide() {
  if (isPressed_) Release({0, 0});
}

void Button::OnPointerClick(engine::PointerEventData& e) {
  // The click arrives after the pointer's up, when Release has already cleared isPressed_.
  if (isInteractable_ && !isPressed_) Click(e.position);
}

void Button::OnPointerDown(engine::PointerEventData& e) {
  if (isInteractable_ && !isPressed_) Press(e.position);
}

void Button::OnPointerUp(engine::PointerEventData& e) {
  if (isInteractable_ && isPressed_) Release(e.position);
}

bool Button::IsRaycastLocationValid(engine::Vector2, const engine::Component*) const { return isInteractable_; }

void Button::Click(engine::Vector2) { onClicked.Invoke(); }

void Button::Press(engine::Vector2) {
  isPressed_ = true;
  SetBackgroundColor(pressedColor);
  onPressed.Invoke();
}

void Button::Release(engine::Vector2) {
  // State and colour are settled before listeners run, so they see an idle button.
  isPressed_ = false;
  SetBackgroundColor(isInteractable_ ? color : disabledColor);
  onReleased.Invoke();
}

}  // namespace ts
