// JoystickEvents: a stick's JoystickValues as notifications for authored
// listeners: pressed when it becomes active, released when it stops, and
// its axis value every frame.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/template_refs.h"
#include "platform/engine/vector.h"
#include "presentation/controls/joystick_values.h"

namespace ts {

class JoystickEvents : public engine::Component {
 public:
  engine::AssetPath<JoystickValues> joystickValues;
  engine::Event<> onPressed, onReleased;
  engine::Event<engine::Vector2> onValueChanged;

  bool isActive() const { return joystickValues && joystickValues->active; }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("joystickValues", self.joystickValues);
  }

 protected:
  void Update() override;

 private:
  bool wasActive_ = false;
};

}  // namespace ts
