// BoxLayoutGroup: children in one column (vertical) or one row, with
// spacing. A group that controls the child size along an axis gives each
// child its preferred size, plus a share of the room left by flexible weight
// (or equally when forced to expand); otherwise children keep their size.
#pragma once

#include "platform/engine/ui/layout_group.h"

namespace engine {

class BoxLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  bool reverseArrangement = false;

  void Arrange(const Rect& rect) override;
  float Preferred(int axis) const override;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("padding", self.padding);
    v("childAlignment", self.childAlignment);
    v("spacing", self.spacing);
    v("childControlWidth", self.childControlWidth);
    v("childControlHeight", self.childControlHeight);
    v("childForceExpandWidth", self.childForceExpandWidth);
    v("childForceExpandHeight", self.childForceExpandHeight);
    v("reverseArrangement", self.reverseArrangement);
  }

 protected:
  explicit BoxLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class VerticalLayoutGroup : public BoxLayoutGroup {
 public:
  VerticalLayoutGroup() : BoxLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public BoxLayoutGroup {
 public:
  HorizontalLayoutGroup() : BoxLayoutGroup(false) {}
};

}  // namespace engine
