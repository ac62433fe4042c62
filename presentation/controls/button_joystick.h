// ButtonJoystick: a button that becomes a stick once the finger has dragged
// past a threshold: the kick button and the two ability slot buttons. A tap
// is a plain press (its JoystickValues is active, the axis untouched); a
// drag of at least displacementBeforeActivating (canvas units) turns the
// press into a stick whose axis the poller reads as the kick direction.
//
// While pressed it is coloured held (or locked), drawn last among its
// siblings and, when asked, given a larger touch zone. A locked button
// ignores presses, drags and releases: one locked while held stays active
// until it is disabled. Disabling drops the press without a release
// notification; a focus loss or pause zeroes the direction of an unlocked one.
#pragma once

#include <functional>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/template_refs.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_handlers.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "presentation/controls/joystick_values.h"

namespace ts {

class ButtonJoystick : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IDragHandler,
                       public engine::IPointerUpHandler {
 public:
  engine::AssetPath<JoystickValues> joystickValues;
  engine::ComponentRef<engine::RectTransform> nubPivotRect, nubRect, bgRect;
  engine::ComponentRef<engine::CanvasGroup> canvasGroup;
  engine::ComponentRef<engine::Image> nubRenderer, bgRenderer, buttonImage, highlightImage;

  bool changeTouchZoneOnPressed = false;
  float touchZoneSize = 0, touchZoneSizeHeight = 0;

  // The bindings are raised before the callbacks.
  engine::Event<ButtonJoystick&> onPressedBinding, onReleasedBinding, onPressed, onReleased;

  float nubSize = 2.5f;          // the nub is the stick's size divided by this
  float nubDisplacement = 2.5f;  // so is the nub's reach
  float displacementBeforeActivating = 0;
  float fingerChaseSpeed = 400;

  engine::Color buttonColor = engine::Color::white();
  engine::Color buttonColorHeld{0.5f, 0.5f, 0.5f, 1};
  engine::Color buttonColorLocked = engine::Color::black();

  // Set directly by the ability slots (the colour follows at the next press or release).
  bool isLocked = false;

  JoystickValues& values() const { return *joystickValues.asset; }
  bool isJoystick() const { return isJoystick_; }
  float maxNubDisplacement() const { return maxNubDisplacement_; }

  void ResizeStick();
  void HideJoystick();
  void ShowJoystick();
  void SetHighlighted(bool on);
  void SetJoystickLocked(bool locked);
  engine::Color GetButtonColor() const { return buttonColor; }
  void SetButtonColor(engine::Color c);
  engine::Color GetButtonColorHeld() const { return buttonColorHeld; }
  void SetButtonColorHeld(engine::Color c);

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("joystickValues", self.joystickValues);
    v("nubPivotRect", self.nubPivotRect);
    v("nubRect", self.nubRect);
    v("bgRect", self.bgRect);
    v("canvasGroup", self.canvasGroup);
    v("nubRenderer", self.nubRenderer);
    v("bgRenderer", self.bgRenderer);
    v("buttonImage", self.buttonImage);
    v("highlightImage", self.highlightImage);
    v("changeTouchZoneOnPressed", self.changeTouchZoneOnPressed);
    v("touchZoneSize", self.touchZoneSize);
    v("touchZoneSizeHeight", self.touchZoneSizeHeight);
    v("nubSize", self.nubSize);
    v("nubDisplacement", self.nubDisplacement);
    v("displacementBeforeActivating", self.displacementBeforeActivating);
    v("fingerChaseSpeed", self.fingerChaseSpeed);
    v("buttonColor", self.buttonColor);
    v("buttonColorHeld", self.buttonColorHeld);
    v("buttonColorLocked", self.buttonColorLocked);
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

 private:
  // Focus or pause: the cancelled press is released by its pointer's up;
  // the stick's direction goes at once, so no stale kick direction is polled.
  void DropDirection();
  void Tick();
  void Pressed();
  void Released();
  void Paint(engine::Color c);

  float maxNubDisplacement_ = 0;
  bool isJoystick_ = false;
  engine::Vector2 transformedPointerPosInitial_;
  engine::Vector2 pointerPos_;
  engine::ListenerId highlightListener_ = 0;
};

}  // namespace ts
