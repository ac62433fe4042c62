/*
 * Places a stick's knob inside its area from a value, using sizes measured once, on waking or at
 * the first placement.
 */
#include "presentation/controls/nub.h"

#include "platform/engine/object.h"

namespace ts {

void Nub::Awake() { Measure(); }

void Nub::Measure() {
  if (measured_) return;
  measured_ = true;
  if (areaTransform) areaSize_ = areaTransform->rect().width;
  if (stickTransform) stickSize_ = stickTransform->rect().width;
}

void Nub::SetStickPosition(engine::Vector2 value) {
  Measure();  // a press in the first frame comes before Start
  // An area 200 wide and a stick 80 wide put value (1, 0) at x 60.
  if (stickTransform) stickTransform->SetAnchoredPosition(value * ((areaSize_ - stickSize_) * 0.5f));
}

void Nub::EnableArea(bool on) {
  if (areaTransform) areaTransform->object().SetActive(on);
}

}  // namespace ts
