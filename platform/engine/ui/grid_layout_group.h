// GridLayoutGroup: children in cells of one size, row by row from the top
// left; as many columns as fit, or a fixed count of columns or rows.
#pragma once

#include "platform/engine/ui/layout_group.h"
#include "platform/engine/vector.h"

namespace engine {

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public LayoutGroup {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  void Arrange(const Rect& rect) override;
  float Preferred(int axis) const override;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("padding", self.padding);
    v("childAlignment", self.childAlignment);
    v("cellSize", self.cellSize);
    v("spacing", self.spacing);
    v("constraint", self.constraint);
    v("constraintCount", self.constraintCount);
  }

 private:
  // Columns for `count` children in a group `width` wide.
  int Columns(int count, float width) const;
};

}  // namespace engine
