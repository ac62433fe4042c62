// Nub: the knob of a JoystickButton inside its area: the stick's place is
// its value times half the room the area leaves it.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/template_refs.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/vector.h"

namespace ts {

class Nub : public engine::Component {
 public:
  engine::ComponentRef<engine::RectTransform> areaTransform, stickTransform;

  // value in the unit disc.
  void SetStickPosition(engine::Vector2 value);
  void EnableArea(bool on);
  float areaSize() const { return areaSize_; }
  float stickSize() const { return stickSize_; }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("areaTransform", self.areaTransform);
    v("stickTransform", self.stickTransform);
  }

 protected:
  // Reads the sizes while the area is still shown (its button hides it as it wakes).
  void Awake() override;

 private:
  float areaSize_ = 0, stickSize_ = 0;
  bool measured_ = false;
  void Measure();
};

}  // namespace ts
