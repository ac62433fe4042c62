/*
 * Runs a control that is a button when tapped and a stick when dragged, publishing its state in a
 * JoystickValues that other code reads. OnPointerDown marks it active, OnDrag turns the press into
 * a stick once the pointer has moved far enough, and Tick then computes the axis on drags and on
 * each Update. OnPointerUp records the last direction and ends the press. While isLocked is set,
 * pointer events and Update do nothing.
 */
#include "presentation/controls/button_joystick.h"

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "presentation/controls/stick_motion.h"

namespace ts {

void ButtonJoystick::Awake() {
  // The other methods use values() without a check, so a missing asset is replaced here before
  // they run.
  if (!joystickValues) {
    engine::Log::Error("[ButtonJoystick] no JoystickValues; a stick of its own stands in", this);
    joystickValues.asset = std::make_shared<JoystickValues>();
  }
}

void ButtonJoystick::Start() {
  ResizeStick();
  if (values().isHidden) {
    HideJoystick();
  } else {
    ShowJoystick();
  }
  Paint(buttonColor);
  SetHighlighted(false);
}

void ButtonJoystick::OnEnable() {
  if (nubRect) nubRect->SetAnchoredPosition({0, 0});
  highlightListener_ = values().highlightedChanged().Add([this](bool on) { SetHighlighted(on); });
}

void ButtonJoystick::OnDisable() {
  // Cleared so that a control disabled in mid-press does not go on reading as held.
  values().active = false;
  values().axisValue = {};
  values().highlightedChanged().Remove(highlightListener_);
  highlightListener_ = 0;
}

void ButtonJoystick::OnApplicationFocus(bool) { DropDirection(); }
void ButtonJoystick::OnApplicationPause(bool) { DropDirection(); }

void ButtonJoystick::DropDirection() {
  // Only the direction is dropped; active is left for the pointer events to end.
  if (isLocked) return;
  values().axisValue = {};
  if (nubRect) nubRect->SetAnchoredPosition({0, 0});
}

void ButtonJoystick::Paint(engine::Color c) {
  if (buttonImage) buttonImage->SetColor(c);
}

void ButtonJoystick::ResizeStick() {
  const float s = values().joystickSize;
  if (bgRect) bgRect->SetSizeDelta({s, s});
  // nubSize and nubDisplacement are divisors, so larger values give a smaller nub and a shorter
  // reach: a size of 200 with nubSize 2 makes a nub of 100.
  if (nubRect) nubRect->SetSizeDelta({s / nubSize, s / nubSize});
  maxNubDisplacement_ = s / nubDisplacement;
}

void ButtonJoystick::HideJoystick() {
  if (canvasGroup) ShowStick(*canvasGroup.get(), false, 0);
}

void ButtonJoystick::ShowJoystick() {
  if (canvasGroup) ShowStick(*canvasGroup.get(), true, 1);
}

void ButtonJoystick::SetHighlighted(bool on) {
  if (highlightImage) highlightImage->SetEnabled(on);
}

void ButtonJoystick::SetJoystickLocked(bool locked) {
  isLocked = locked;
  Paint(locked ? buttonColorLocked : (values().active ? buttonColorHeld : buttonColor));
}

void ButtonJoystick::SetButtonColor(engine::Color c) {
  buttonColor = c;
  if (!values().active) Paint(c);
}

void ButtonJoystick::SetButtonColorHeld(engine::Color c) {
  buttonColorHeld = c;
  if (values().active) Paint(c);
}

void ButtonJoystick::OnPointerDown(engine::PointerEventData& e) {
  JoystickValues& v = values();
  // A second finger landing during a press is ignored, so it cannot restart the hold time or move
  // the base.
  if (isLocked || v.active) return;
  v.active = true;
  isJoystick_ = false;
  if (!v.isFixed && bgRect) PlaceAt(*bgRect.get(), e.position);
  pointerPos_ = e.position;
  // Kept in the pivot's local space, where OnDrag measures, and taken after PlaceAt so that any
  // shift this gives the pivot is not counted as a drag.
  if (nubPivotRect)
    if (auto local = nubPivotRect->ScreenPointToLocal(e.position)) transformedPointerPosInitial_ = *local;
  v.holdTime = 0;
  Pressed();
}

void ButtonJoystick::Pressed() {
  if (changeTouchZoneOnPressed) engine::RectOf(object())->SetSizeDelta({touchZoneSize, touchZoneSizeHeight});
  Paint(isLocked ? buttonColorLocked : buttonColorHeld);
  object().SetAsLastSibling();
  onPressedBinding.Invoke(*this);
  onPressed.Invoke(*this);
}

void ButtonJoystick::OnDrag(engine::PointerEventData& e) {
  if (isLocked || !values().active) return;
  pointerPos_ = e.position;
  if (!isJoystick_) {
    if (!nubPivotRect) return;
    const auto local = nubPivotRect->ScreenPointToLocal(e.position);
    if (!local) return;
    // Squared lengths avoid a root. With a threshold of 20, a move of (12, 16) gives 400 against
    // 400 and already counts as a drag.
    if ((*local - transformedPointerPosInitial_).sqrMagnitude() <
        displacementBeforeActivating * displacementBeforeActivating)
      return;
    isJoystick_ = true;
  }
  Tick();
}

void ButtonJoystick::OnPointerUp(engine::PointerEventData&) {
  if (isLocked || !values().active) return;
  // Saved, and active cleared, before Released, so its handlers see the finished press and can
  // still read its direction.
  values().lastAxisValue = values().axisValue;
  values().active = false;
  Released();
}

void ButtonJoystick::Released() {
  if (changeTouchZoneOnPressed) {
    const float s = values().joystickSize;
    engine::RectOf(object())->SetSizeDelta({s, s});
  }
  Paint(isLocked ? buttonColorLocked : buttonColor);
  object().SetAsFirstSibling();
  onReleasedBinding.Invoke(*this);
  onReleased.Invoke(*this);
}

void ButtonJoystick::Update() {
  if (isLocked) return;
  // isJoystick_ is reset by the next press and not by the release, so after a drag Tick keeps
  // running with active false.
  if (isJoystick_) Tick();
  if (values().active) values().holdTime += engine::Time::deltaTime();
}

void ButtonJoystick::Tick() {
  if (!nubPivotRect || !nubRect || !bgRect) return;
  // The stick-button's base chases unclamped.
  const auto chased = TickStick(values(), *nubPivotRect.get(), *nubRect.get(), *bgRect.get(), pointerPos_,
                                maxNubDisplacement_, DeadZoneShape::Circular, fingerChaseSpeed);
  if (chased) PlaceAt(*bgRect.get(), *chased);
}

}  // namespace ts
