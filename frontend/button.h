// Button: the interface kit's press-and-release button (not the engine's
// click widget, engine::Button), with its own colours and notifications;
// the base of the in-match stick button.
//
// Idle -> pressed (Press) -> idle (Release, also forced by becoming
// non-interactable or hidden). A click comes only from the idle state (the
// pointer's click follows its up). A non-interactable button refuses
// pointer hits (its ray filter), so input passes to what lies behind it.
#pragma once

#include "frontend/widget.h"
#include "platform/engine/color.h"
#include "platform/engine/event.h"
#include "platform/engine/template_refs.h"
#include "platform/engine/ui/event_handlers.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/vector.h"

namespace ts {

class Button : public Widget,
               public engine::IPointerClickHandler,
               public engine::IPointerDownHandler,
               public engine::IPointerUpHandler,
               public engine::RaycastFilter {
 public:
  engine::Color color = engine::Color::white();
  engine::Color pressedColor = engine::Color::white();  // derived when the button wakes
  engine::Color disabledColor{0.5f, 0.5f, 0.5f, 1};
  engine::ComponentRef<engine::Image> backgroundImage;
  engine::Event<> onClicked, onPressed, onReleased;

  bool IsInteractable() const { return isInteractable_; }
  bool IsPressed() const { return isPressed_; }
  // Nothing when unchanged; otherwise the colour follows, and a held button
  // made non-interactable is released at (0, 0).
  void SetInteractable(bool value);
  void SetBackgroundColor(engine::Color c);

  void OnPointerClick(engine::PointerEventData& e) override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  bool IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Component* camera) const override;

  virtual void Click(engine::Vector2 position);
  virtual void Press(engine::Vector2 position);
  virtual void Release(engine::Vector2 position);

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("color", self.color);
    v("disabledColor", self.disabledColor);
    v("backgroundImage", self.backgroundImage);
    v("isInteractable", self.isInteractable_);
  }

 protected:
  // The wake-up step: the pressed colour from `color`, the background shown.
  void Awake() override;
  void OnHide() override;
  virtual void OnInteractable();
  virtual void OnNonInteractable();

  bool isInteractable_ = true;
  bool isPressed_ = false;
};

}  // namespace ts
