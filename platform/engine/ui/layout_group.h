// LayoutGroup: places a node's active children (those with a RectTransform
// and no ignoring LayoutElement) inside its padding. A placed child is
// anchored at the top-left corner with its size in `sizeDelta`.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/rect.h"
#include "platform/engine/ui/ui_runtime.h"

namespace engine {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("left", self.left);
    v("right", self.right);
    v("top", self.top);
    v("bottom", self.bottom);
  }
};

// Where children sit when they fill less than the group: rows top, middle,
// bottom; columns left, centre, right.
enum class TextAnchor {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Places the children inside `rect` (this node's own rectangle).
  virtual void Arrange(const Rect& rect) = 0;
  // The size the children need along an axis (0 x, 1 y), padding included.
  virtual float Preferred(int axis) const = 0;

  // After changing a field.
  void SetDirty() { detail::MarkLayoutDirty(); }

 protected:
  void OnEnable() override { detail::MarkLayoutDirty(); }
  void OnDisable() override { detail::MarkLayoutDirty(); }
  std::vector<RectTransform*> LaidOutChildren() const;
  // Puts a child's top-left corner at (x, y) below and right of this rect's
  // top-left corner, with the given size.
  static void Put(RectTransform& child, float x, float y, float width, float height);
  // Alignment as fractions: 0 left/top, 0.5 centre, 1 right/bottom.
  float AlignmentAlong(int axis) const;
};

// Sizes a node asks for along one axis (0 x, 1 y).
struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};
LayoutSizes LayoutSizesOf(const RectTransform& node, int axis);
// The node's current size along an axis within a parent of the given size.
float CurrentSize(const RectTransform& node, int axis, Vector2 parent_size);

}  // namespace engine
