// Joystick: the move stick (and, with isEmoteJoystick, the emote stick). A
// finger on its touch zone drives the nub; the nub's offset becomes the
// axis value of its JoystickValues, which the input poller and the other
// readers poll. The widget never talks to the match.
//
// A fixed stick keeps its base where it rests; a floating one jumps under
// the finger at the press and then chases a finger that leaves the nub's
// reach, kept to the left half and the lower 65 % of the screen (100 pixels
// from the edges); the emote stick re-centres under its first press, keeps
// to its limits rectangle and returns to rest on release. A released nub
// snaps home by snapBack a frame, so the axis decays rather than dropping.
//
// Losing focus, pausing or disabling drops the press at once: no stale
// press reaches the next poll.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/template_refs.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_handlers.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "presentation/controls/joystick_values.h"

namespace ts {

class Joystick : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
 public:
  static constexpr float kFloatingMargin = 100;

  engine::AssetPath<JoystickValues> joystickValues;
  bool isEmoteJoystick = false;
  engine::ComponentRef<engine::RectTransform> nubPivotRect, nubRect, bgRect, floatingJoystickLimitsRect,
      defaultJoystickPosRect;
  engine::ComponentRef<engine::CanvasGroup> canvasGroup;
  engine::ComponentRef<engine::Image> nubRenderer, bgRenderer;
  float fingerChaseSpeed = 400;  // pixels per second

  JoystickValues& values() const { return *joystickValues.asset; }
  float maxNubDisplacement() const { return maxNubDisplacement_; }
  engine::Vector2 pointerPos() const { return pointerPos_; }

  void ResizeStick();
  void HideJoystick();
  void ShowJoystick();
  // Moves the base to the rest position (after a switch between fixed and floating).
  void ResetPosition();
  // The floating base's bounds for a screen position.
  engine::Vector2 GetClampedFloatingJoystickPos(engine::Vector2 position, float margin) const;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("joystickValues", self.joystickValues);
    v("isEmoteJoystick", self.isEmoteJoystick);
    v("nubPivotRect", self.nubPivotRect);
    v("nubRect", self.nubRect);
    v("bgRect", self.bgRect);
    v("floatingJoystickLimitsRect", self.floatingJoystickLimitsRect);
    v("defaultJoystickPosRect", self.defaultJoystickPosRect);
    v("canvasGroup", self.canvasGroup);
    v("nubRenderer", self.nubRenderer);
    v("bgRenderer", self.bgRenderer);
    v("fingerChaseSpeed", self.fingerChaseSpeed);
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
  void Tick();
  void Drop();

  float maxNubDisplacement_ = 0;
  engine::Vector2 pointerPos_;
  float defaultAlpha_ = 1;
  bool pointerWasDown_ = false;
};

}  // namespace ts
