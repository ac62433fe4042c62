// ScrollRect: a content rectangle dragged (and wheeled) inside a masked
// viewport, along the axes allowed. Past its edges the content is held
// (Clamped), springs back (Elastic) or roams (Unrestricted); released, it
// glides on with inertia.
//
// Normalised positions: vertical 1 shows the top, 0 the bottom; horizontal
// 0 shows the left edge. Content that fits the viewport reads 0 and ignores
// writes along that axis.
#pragma once

#include "platform/engine/event.h"
#include "platform/engine/rect.h"
#include "platform/engine/ui/event_handlers.h"
#include "platform/engine/component.h"

namespace engine {

class RectTransform;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler,
                   public IScrollHandler {
 public:
  RectTransform* content = nullptr;
  // Without one, this node's own rectangle is the viewport.
  RectTransform* viewport = nullptr;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  // The share of velocity kept after one second.
  float decelerationRate = 0.135f;
  // Canvas units per wheel step.
  float scrollSensitivity = 20;
  Event<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("horizontal", self.horizontal);
    v("vertical", self.vertical);
    v("movementType", self.movementType);
    v("elasticity", self.elasticity);
    v("inertia", self.inertia);
    v("decelerationRate", self.decelerationRate);
    v("scrollSensitivity", self.scrollSensitivity);
  }

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  RectTransform& View() const;
  // The content's and the view's bounds in the view's space.
  Rect ContentBounds() const;
  Rect ViewBounds() const;
  // How far the content must move to sit within the view (zero when it does).
  Vector2 Offset(Vector2 delta) const;
  void SetNormalized(int axis, float value);
  void MoveContent(Vector2 to);

  bool dragging_ = false;
  Vector2 pointer_start_;   // in the view's space
  Vector2 content_start_;   // anchored position
  Vector2 previous_;        // the content's anchored position last frame
  Vector2 velocity_;
  Vector2 spring_;          // SmoothDamp's velocity while springing back
};

}  // namespace engine
