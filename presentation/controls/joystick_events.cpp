/*
 * Compares the active flag with the previous frame's to raise press and release once each, before
 * that frame's value.
 */
#include "presentation/controls/joystick_events.h"

namespace ts {

void JoystickEvents::Update() {
  if (!joystickValues) return;
  const bool active = joystickValues->active;
  if (active && !wasActive_) onPressed.Invoke();
  if (!active && wasActive_) onReleased.Invoke();
  onValueChanged.Invoke(joystickValues->axisValue);
  wasActive_ = active;
}

}  // namespace ts
