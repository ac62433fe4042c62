// JoystickButton: a kit button that also reports a stick position while
// held: the press point's offset from the pivot over joystickAreaSize,
// at most length 1, shown by its nub and raised through
// onJoystickValueChanged. The release reports (0, 0).
#pragma once

#include "frontend/button.h"
#include "platform/engine/event.h"
#include "platform/engine/template_refs.h"
#include "platform/engine/ui/event_handlers.h"
#include "platform/engine/ui/rect_transform.h"
#include "presentation/controls/nub.h"

namespace ts {

class JoystickButton : public Button, public engine::IDragHandler {
 public:
  JoystickButton() { color = engine::Color::white(); }

  engine::Event<engine::Vector2> onJoystickValueChanged;
  float joystickAreaSize = 200;
  engine::ComponentRef<engine::RectTransform> pivotTransform;
  engine::ObjectRef pointerArea;  // shown while pressed
  engine::ComponentRef<Nub> nub;

  engine::Vector2 GetStickPosition() const { return stickPosition_; }

  void Press(engine::Vector2 position) override;
  void Release(engine::Vector2 position) override;
  void Move(engine::Vector2 position);
  // A pressed pointer's moves come as drags.
  void OnDrag(engine::PointerEventData& e) override;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    Button::Fields(self, v);
    v("joystickAreaSize", self.joystickAreaSize);
    v("pivotTransform", self.pivotTransform);
    v("pointerArea", self.pointerArea);
    v("nub", self.nub);
  }

 protected:
  void Awake() override;

 private:
  void SetStick(engine::Vector2 value);
  engine::Vector2 ValueAt(engine::Vector2 screen) const;

  engine::Vector2 stickPosition_;
};

}  // namespace ts
