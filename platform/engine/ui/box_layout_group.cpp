/*
 * Lays out children in a single row or column: Preferred adds up what the run asks for along one
 * axis, and Arrange sizes and places the children inside a given rectangle. Both take their
 * children from LaidOutChildren and choose per axis between LayoutSizesOf, where the group
 * controls that axis, and the child's CurrentSize. Arrange settles the main-axis sizes first,
 * because the room left over depends on their sum, then goes through the children again to size
 * them across and place them.
 */
#include "platform/engine/ui/box_layout_group.h"

#include <algorithm>

#include "platform/engine/object.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine {

// Sizes add up along the run, while across it only the largest child counts. In a column, three
// children 20 high with spacing 5 ask for 70 plus the vertical padding; no children ask for the
// padding alone.
float BoxLayoutGroup::Preferred(int axis) const {
  const bool main = (axis == 1) == vertical_;
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  Vector2 own = object().GetComponent<RectTransform>()->cachedRect().size();
  float total = 0;
  auto children = LaidOutChildren();
  for (RectTransform* child : children) {
    float size = control ? LayoutSizesOf(*child, axis).preferred : CurrentSize(*child, axis, own);
    total = main ? total + size : std::max(total, size);
  }
  if (main && children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
  return total + (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom);
}

void BoxLayoutGroup::Arrange(const Rect& rect) {
  auto children = LaidOutChildren();
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  const int main_axis = vertical_ ? 1 : 0;
  const int cross_axis = 1 - main_axis;
  // Padding wider than the rectangle leaves zero room, not a negative size.
  const Vector2 inner{std::max(0.0f, rect.width - padding.left - padding.right),
                      std::max(0.0f, rect.height - padding.top - padding.bottom)};
  auto control = [&](int axis) { return axis == 0 ? childControlWidth : childControlHeight; };
  auto expand = [&](int axis) { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; };
  const float main_room = main_axis == 0 ? inner.x : inner.y;
  const float cross_room = cross_axis == 0 ? inner.x : inner.y;

  std::vector<float> sizes(children.size());
  std::vector<float> weights(children.size());
  float used = 0, weight = 0;
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (control(main_axis)) {
      LayoutSizes s = LayoutSizesOf(*children[i], main_axis);
      sizes[i] = s.preferred;
      // A child's own flexible weight wins over forced expansion, which counts as weight 1.
      // Children whose size is not controlled keep weight 0 and are never stretched.
      weights[i] = s.flexible > 0 ? s.flexible : expand(main_axis) ? 1.0f : 0.0f;
    } else {
      sizes[i] = CurrentSize(*children[i], main_axis, rect.size());
    }
    used += sizes[i];
    weight += weights[i];
  }
  if (children.size() > 1) used += spacing * static_cast<float>(children.size() - 1);
  float left = main_room - used;
  // With 100 of room, no spacing, sizes 20 and 30 and weights 1 and 3, the 50 left over makes them
  // 32.5 and 67.5. When the run is too long, left is negative and the preferred sizes stay as they
  // are.
  if (left > 0 && weight > 0) {
    for (std::size_t i = 0; i < children.size(); ++i) sizes[i] += left * weights[i] / weight;
    left = 0;
  }
  // Along the main axis the group's alignment places the run when it is short.
  float along = (main_axis == 0 ? padding.left : padding.top) + std::max(0.0f, left) * AlignmentAlong(main_axis);
  for (std::size_t i = 0; i < children.size(); ++i) {
    RectTransform& child = *children[i];
    float cross = 0;
    if (control(cross_axis)) {
      LayoutSizes s = LayoutSizesOf(child, cross_axis);
      cross = (expand(cross_axis) || s.flexible > 0) ? cross_room : std::min(s.preferred, cross_room);
    } else {
      cross = CurrentSize(child, cross_axis, rect.size());
    }
    float offset = (cross_axis == 0 ? padding.left : padding.top) + (cross_room - cross) * AlignmentAlong(cross_axis);
    if (vertical_) {
      Put(child, offset, along, cross, sizes[i]);
    } else {
      Put(child, along, offset, sizes[i], cross);
    }
    along += sizes[i] + spacing;
  }
}

}  // namespace engine
