/*
 * Places children in equal cells and reports the size they need. Preferred and Arrange both take
 * their column count from Columns, so measuring and placing agree when given the same width.
 */
#include "platform/engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/object.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine {

int GridLayoutGroup::Columns(int count, float width) const {
  int n = std::max(1, constraintCount);
  if (constraint == GridConstraint::FixedColumnCount) return n;
  // Rounds up: 7 children in 2 rows need (7 + 1) / 2 = 4 columns.
  if (constraint == GridConstraint::FixedRowCount) return std::max(1, (count + n - 1) / n);
  float step = cellSize.x + spacing.x;
  // The last column has no spacing after it, so one is added to the width: 320 wide with cells of
  // 100 and spacing 10 gives 330 / 110 = 3.
  int fit = step > 0 ? static_cast<int>(std::floor((width - padding.left - padding.right + spacing.x) / step)) : 1;
  return std::max(1, fit);
}

float GridLayoutGroup::Preferred(int axis) const {
  int count = static_cast<int>(LaidOutChildren().size());
  // The preferred height depends on the current width, so the width has to be settled first.
  float width = object().GetComponent<RectTransform>()->cachedRect().width;
  int columns = Columns(count, width);
  int rows = count > 0 ? (count + columns - 1) / columns : 0;
  if (axis == 0) {
    // Counts only the columns in use, but at least one, so an empty group still asks for one
    // cell's width.
    int c = std::min(columns, std::max(count, 1));
    return padding.left + padding.right + c * cellSize.x + std::max(0, c - 1) * spacing.x;
  }
  return padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::Arrange(const Rect& rect) {
  auto children = LaidOutChildren();
  int count = static_cast<int>(children.size());
  int columns = Columns(count, rect.width);
  int rows = count > 0 ? (count + columns - 1) / columns : 0;
  float used_x = columns * cellSize.x + std::max(0, columns - 1) * spacing.x;
  float used_y = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
  float room_x = rect.width - padding.left - padding.right - used_x;
  float room_y = rect.height - padding.top - padding.bottom - used_y;
  // Cells too large for the group start at the padding instead of being shifted out past it.
  float x0 = padding.left + std::max(0.0f, room_x) * AlignmentAlong(0);
  float y0 = padding.top + std::max(0.0f, room_y) * AlignmentAlong(1);
  for (int i = 0; i < count; ++i) {
    int col = i % columns, row = i / columns;
    Put(*children[i], x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y), cellSize.x,
        cellSize.y);
  }
}

}  // namespace engine
