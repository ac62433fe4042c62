// RectTransform: an interface node's rectangle, placed in its parent's
// rectangle by anchors (fractions of the parent), a pivot (a fraction of its
// own size), an anchored position (the pivot's offset from the anchors'
// reference point) and a size delta (its size beyond the anchors' span).
//
// The layout writes the object's local position (the pivot, relative to the
// parent's pivot); moving the object directly (a tween on localPosition)
// moves the anchored position by as much, so both views agree. Reads of
// `rect` and of world corners lay out a stale tree first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/rect.h"
#include "platform/engine/ui/node_parts.h"
#include "platform/engine/vector.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 anchorMin() const { return anchor_min_; }
  Vector2 anchorMax() const { return anchor_max_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const;
  Vector2 sizeDelta() const { return size_delta_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  // The size along one axis (0 x, 1 y), keeping the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // In the node's own space: the pivot at the origin.
  Rect rect() const;
  // Bottom-left, top-left, top-right, bottom-right, in world space (screen
  // pixels on an overlay canvas).
  std::array<Vector3, 4> GetWorldCorners() const;

  // The screen point as a point of this rectangle's plane in its own space;
  // nullopt when the plane is seen edge-on. `camera` is the event camera of
  // a world-space canvas (nullptr for overlays).
  std::optional<Vector2> ScreenPointToLocal(Vector2 screen) const;
  // The screen point falls inside the rectangle (rotation included).
  bool ContainsScreenPoint(Vector2 screen) const;

  // The canvas whose tree holds this node (the nearest one up), or nullptr.
  Canvas* canvas() const;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("anchorMin", self.anchor_min_);
    v("anchorMax", self.anchor_max_);
    v("pivot", self.pivot_);
    v("anchoredPosition", self.anchored_position_);
    v("sizeDelta", self.size_delta_);
  }

  // For the layout: places the node in its parent's rectangle.
  void Place(const Rect& parent_rect);
  // The rectangle a node has without a parent rectangle: its size delta.
  void PlaceAsRoot();
  Rect cachedRect() const { return rect_; }
  // This node's interface components.
  const NodeParts& parts() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SyncFromObject() const;

  Vector2 anchor_min_{0.5f, 0.5f};
  Vector2 anchor_max_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  mutable Vector2 anchored_position_;
  Vector2 size_delta_{100, 100};
  Rect rect_{-50, -50, 100, 100};
  // The local position the layout last wrote.
  mutable std::optional<Vector2> written_;
  mutable NodeParts parts_;
  mutable std::uint64_t parts_version_ = ~std::uint64_t{0};
};

// The node's RectTransform, added when it has none.
RectTransform* RectOf(Object& object);

}  // namespace engine
