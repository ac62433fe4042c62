// JoystickValues: the shared state of one on-screen stick, a client asset
// (content/client/controls/<name>.json: move, kick, ability1, ability2,
// emote) loaded once and shared, so the stick widget that writes it and
// every reader (the input poller each tick, the emote wheel, the kick
// indicator, the spectator camera, the settings that switch fixed and
// floating) see the same values.
//
// Authored: isHidden, deadZoneValue, the sensitivity curve and its two
// flags, joystickSize (the base's side in canvas units), isFixed, snapBack.
// The rest is written by the widget while the match runs.
#pragma once

#include <memory>

#include "platform/engine/curve.h"
#include "platform/engine/event.h"
#include "platform/engine/vector.h"

namespace ts {

struct JoystickValues {
  static constexpr bool kStrictContent = true;

  bool isHidden = false;
  float deadZoneValue = 0;
  bool useSensitivityCurve = false;
  // The curve maps the magnitude to the output length along the stick's
  // direction; without this flag it scales the raw axis instead.
  bool useSensitivityCurveAsOutput = false;
  engine::Curve sensitivityCurve;
  float joystickSize = 200;
  bool isFixed = true;
  // Per frame, the released nub keeps this share of its offset.
  float snapBack = 0.1f;

  engine::Vector2 axisValue;
  engine::Vector2 lastAxisValue;  // at the last release
  bool active = false;            // a finger holds the stick
  float holdTime = 0;             // seconds since the press, while active

  // Highlight requests for the stick's button.
  engine::Event<bool>& highlightedChanged() { return *highlightedChanged_; }
  void SetHighlight(bool on) {
    if (highlightedChanged_->size() > 0) highlightedChanged_->Invoke(on);
  }
  bool HasInput() const { return active && (axisValue.x != 0 || axisValue.y != 0); }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("isHidden", self.isHidden);
    v("deadZoneValue", self.deadZoneValue);
    v("useSensitivityCurve", self.useSensitivityCurve);
    v("useSensitivityCurveAsOutput", self.useSensitivityCurveAsOutput);
    v("sensitivityCurve", self.sensitivityCurve);
    v("joystickSize", self.joystickSize);
    v("isFixed", self.isFixed);
    v("snapBack", self.snapBack);
  }

 private:
  std::unique_ptr<engine::Event<bool>> highlightedChanged_ = std::make_unique<engine::Event<bool>>();
};

}  // namespace ts
