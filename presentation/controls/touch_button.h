// TouchButton: a press-and-hold button with normal, held and locked colours
// and an optional keyboard key that presses it too (the tackle/rush button,
// Space on a desktop). A touch and the key together make one press; the
// first of them to go up releases it.
//
// Locking changes only the colour and the notifications: a locked button
// still records isPressed. The button keeps isPressed when its object is
// deactivated; whoever hides it releases it (the input poller, the HUD).
#pragma once

#include <string>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/template_refs.h"
#include "platform/engine/ui/event_handlers.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/key_code.h"
#include "platform/engine/ui/text.h"

namespace ts {

class TouchButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  engine::ComponentRef<engine::Text> textWidget;        // found among the children when not set
  engine::ComponentRef<engine::Image> backgroundImage;  // found on the object when not set
  // The bindings are raised before the callbacks.
  engine::Event<TouchButton&> onPressedBinding, onReleasedBinding, onPressed, onReleased;
  bool isPressed = false;
  bool isLocked = false;
  engine::Color backgroundColor = engine::Color::white();
  engine::Color backgroundColorHeld{0.5f, 0.5f, 0.5f, 1};
  engine::Color backgroundColorLocked = engine::Color::black();
  engine::KeyCode keyboardKey = engine::KeyCode::None;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  void SetButtonLocked(bool locked);
  bool IsButtonActive() const;
  bool IsActive() const { return IsButtonActive(); }
  void SetButtonActive(bool active);
  void SetActive(bool active) { SetButtonActive(active); }
  // Sets the object's flag, clears isPressed and shows the locked or normal colour.
  void ChangeButtonActiveState(bool active);
  std::string GetText() const;
  void SetText(const std::string& text);
  engine::Color GetBackgroundColor() const { return backgroundColor; }
  // Repaints only while neither pressed nor locked.
  void SetBackgroundColor(engine::Color c);
  engine::Color GetBackgroundColorHeld() const { return backgroundColorHeld; }
  // Repaints only while pressed and not locked.
  void SetBackgroundColorHeld(engine::Color c);

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("textWidget", self.textWidget);
    v("backgroundImage", self.backgroundImage);
    v("backgroundColor", self.backgroundColor);
    v("backgroundColorHeld", self.backgroundColorHeld);
    v("backgroundColorLocked", self.backgroundColorLocked);
    v("keyboardKey", self.keyboardKey);
  }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Pressed();
  void Released();
  void Paint(engine::Color c);
};

}  // namespace ts
