/*
 * Binds each control class, and the EventVerification registry, to the type name a template uses
 * to ask for it. Registration has to be finished before a template naming one of these types is
 * loaded.
 */
#include "presentation/controls/control_types.h"

#include "platform/engine/component_types.h"
#include "presentation/controls/auto_input.h"
#include "presentation/controls/button_joystick.h"
#include "presentation/controls/control_icon.h"
#include "presentation/controls/emote_wheel.h"
#include "presentation/controls/joystick.h"
#include "presentation/controls/joystick_button.h"
#include "presentation/controls/joystick_events.h"
#include "presentation/controls/nub.h"
#include "presentation/controls/slider_pad.h"
#include "presentation/controls/touch_button.h"
#include "presentation/core/event_verification.h"

namespace ts {

void RegisterControlTypes() {
  using engine::ComponentTypes;
  // The strings are part of the content format: a class may be renamed freely, but changing its
  // string breaks the templates that use it. A new control needs a line here before a template can
  // name it.
  ComponentTypes::Register<Joystick>("Joystick");
  ComponentTypes::Register<ButtonJoystick>("ButtonJoystick");
  ComponentTypes::Register<TouchButton>("TouchButton");
  ComponentTypes::Register<EmoteWheel>("EmoteWheel");
  ComponentTypes::Register<JoystickButton>("JoystickButton");
  ComponentTypes::Register<Nub>("Nub");
  ComponentTypes::Register<JoystickEvents>("JoystickEvents");
  ComponentTypes::Register<SliderPad>("SliderPad");
  ComponentTypes::Register<AutoInput>("AutoInput");
  ComponentTypes::Register<ControlIcon>("ControlIcon");
  ComponentTypes::Register<EventVerification>("EventVerification");
}

}  // namespace ts
