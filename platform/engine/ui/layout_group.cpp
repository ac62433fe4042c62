/*
 * Shared helpers for layout groups: which children to place, how large each wants to be, and how
 * to write a placement. LayoutSizesOf asks a nested group for its preferred size, so sizes are
 * gathered up through the tree.
 */
#include "platform/engine/ui/layout_group.h"

#include <algorithm>

#include "platform/engine/object.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
  std::vector<RectTransform*> out;
  for (Object* child : object().children()) {
    if (!child->activeSelf()) continue;
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    auto* le = rt->parts().element;
    if (le && le->enabled() && le->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

void LayoutGroup::Put(RectTransform& child, float x, float y, float width, float height) {
  // Written without marking the layout stale: the pass that calls this is
  // the one that lays the child out.
  Vector2 pivot = child.pivot();
  child.SetAnchors({0, 1}, {0, 1});
  child.SetSizeDelta({width, height});
  // Anchored y grows upwards, hence the minus. A 100 by 40 child at (10, 20) with a centred pivot
  // gets (60, -40).
  child.SetAnchoredPosition({x + pivot.x * width, -(y + (1 - pivot.y) * height)});
}

float LayoutGroup::AlignmentAlong(int axis) const {
  int a = static_cast<int>(childAlignment);
  // MiddleRight is 5: 5 % 3 = 2 gives 1 across, and the integer 5 / 3 = 1 gives 0.5 down.
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float CurrentSize(const RectTransform& node, int axis, Vector2 parent_size) {
  // Anchors 0 to 1 in a 200 wide parent with sizeDelta -20 give 180; equal anchors leave just
  // sizeDelta.
  float span = axis == 0 ? parent_size.x * (node.anchorMax().x - node.anchorMin().x)
                         : parent_size.y * (node.anchorMax().y - node.anchorMin().y);
  return span + (axis == 0 ? node.sizeDelta().x : node.sizeDelta().y);
}

LayoutSizes LayoutSizesOf(const RectTransform& node, int axis) {
  LayoutSizes s;
  const NodeParts& parts = node.parts();
  // An enabled group decides alone; graphics count only without one.
  if (auto* group = parts.layout; group && group->enabled()) {
    s.preferred = group->Preferred(axis);
  } else {
    for (Graphic* g : parts.graphics) {
      if (!g->enabled()) continue;
      Vector2 p = g->PreferredSize();
      s.preferred = std::max(s.preferred, axis == 0 ? p.x : p.y);
    }
  }
  if (auto* le = parts.element; le && le->enabled()) {
    float min = axis == 0 ? le->minWidth : le->minHeight;
    float preferred = axis == 0 ? le->preferredWidth : le->preferredHeight;
    float flexible = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
    if (min >= 0) s.min = min;
    if (preferred >= 0) s.preferred = preferred;
    if (flexible >= 0) s.flexible = flexible;
  }
  // A minimum of 50 lifts a preferred 30 to 50.
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

}  // namespace engine
