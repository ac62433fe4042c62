/*
 * Moves a content rectangle within a view by changing its anchored position. Drags, the wheel,
 * normalised writes and the per-frame glide or spring all end in MoveContent, which applies the
 * axis locks and reports the change. Offset is the shared measure of how far a planned move would
 * leave the content out of place, and the movement types differ in what they do with it. During a
 * drag, LateUpdate only measures the velocity; after the release it uses that velocity to glide,
 * or springs back from an edge.
 */
#include "platform/engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/mathf.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine {

namespace {

// Where a point of `from`'s space lies in `to`'s.
Vector2 Into(const RectTransform& to, const RectTransform& from, Vector2 p) {
  Vector3 world = from.object().TransformPoint({p.x, p.y, 0});
  Vector3 local = to.object().InverseTransformPoint(world);
  return {local.x, local.y};
}

// Shrinks an overshoot, keeping its sign: 60 past the edge of a 100 high view gives (1 - 1 / 1.33)
// * 100, about 24.8. However far the drag goes, the result stays below the view's size.
float RubberDelta(float over, float view_size) {
  return (1 - 1 / (std::fabs(over) * 0.55f / view_size + 1)) * view_size * (over < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform& ScrollRect::View() const { return viewport ? *viewport : *RectOf(object()); }

Rect ScrollRect::ViewBounds() const { return View().rect(); }

// Maps two opposite corners and sorts them, since a mirrored content swaps its least and greatest.
Rect ScrollRect::ContentBounds() const {
  if (!content) return {};
  Rect r = content->rect();
  Vector2 a = Into(View(), *content, r.min());
  Vector2 b = Into(View(), *content, r.max());
  return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// Judges the content as if already moved by delta. With a view from -50 to 50 and a taller content
// whose top would be at 20, y comes out as 30. A locked axis is not measured.
Vector2 ScrollRect::Offset(Vector2 delta) const {
  Rect view = ViewBounds();
  Rect c = ContentBounds();
  c.x += delta.x;
  c.y += delta.y;
  Vector2 offset;
  // Content that fits keeps to the view's left (or top) edge.
  auto axis = [](float cmin, float cmax, float vmin, float vmax, bool from_max) {
    if (cmax - cmin <= vmax - vmin) return from_max ? vmax - cmax : vmin - cmin;
    if (cmin > vmin) return vmin - cmin;
    if (cmax < vmax) return vmax - cmax;
    return 0.0f;
  };
  if (horizontal) offset.x = axis(c.xMin(), c.xMax(), view.xMin(), view.xMax(), false);
  if (vertical) offset.y = axis(c.yMin(), c.yMax(), view.yMin(), view.yMax(), true);
  return offset;
}

float ScrollRect::horizontalNormalizedPosition() const {
  Rect view = ViewBounds(), c = ContentBounds();
  if (c.width <= view.width) return 0;
  return (view.xMin() - c.xMin()) / (c.width - view.width);
}

float ScrollRect::verticalNormalizedPosition() const {
  Rect view = ViewBounds(), c = ContentBounds();
  // Leaves early also because the division below would be by zero when the sizes match.
  if (c.height <= view.height) return 0;
  return (view.yMin() - c.yMin()) / (c.height - view.height);
}

void ScrollRect::SetNormalized(int axis, float value) {
  if (!content) return;
  Rect view = ViewBounds(), c = ContentBounds();
  float csize = axis == 0 ? c.width : c.height;
  float vsize = axis == 0 ? view.width : view.height;
  if (csize <= vsize) return;
  // For a view from -50 to 50, a content 300 high and a value of 0.5, the content's bottom belongs
  // at -50 - 0.5 * 200 = -150.
  float want_min = (axis == 0 ? view.xMin() : view.yMin()) - value * (csize - vsize);
  float shift = want_min - (axis == 0 ? c.xMin() : c.yMin());
  Vector2 p = content->anchoredPosition();
  (axis == 0 ? p.x : p.y) += shift;
  MoveContent(p);
}

void ScrollRect::MoveContent(Vector2 to) {
  if (!content) return;
  Vector2 from = content->anchoredPosition();
  if (!horizontal) to.x = from.x;
  if (!vertical) to.y = from.y;
  // Listeners hear of real moves only, although LateUpdate calls this on idle frames too.
  if (to == from) return;
  content->SetAnchoredPosition(to);
  onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!content || !IsActiveAndEnabled()) return;
  // From where the finger went down, so a swipe taken over from a row
  // keeps the distance it travelled before.
  auto local = View().ScreenPointToLocal(e.pressPosition);
  if (!local) return;
  dragging_ = true;
  velocity_ = {};
  pointer_start_ = *local;
  content_start_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !content) return;
  auto local = View().ScreenPointToLocal(e.position);
  if (!local) return;
  // The view's units are the content's parent's when the content sits in
  // the view, as it does in every list this serves.
  Vector2 to = content_start_ + (*local - pointer_start_);
  Vector2 offset = Offset(to - content->anchoredPosition());
  if (movementType == MovementType::Clamped) {
    to += offset;
  } else if (movementType == MovementType::Elastic) {
    Rect view = ViewBounds();
    // Adding the offset lands on the edge, and the shrunken overshoot is then taken off again, so
    // the content trails the finger past the edge.
    if (offset.x != 0) to.x = to.x + offset.x - RubberDelta(offset.x, view.width);
    if (offset.y != 0) to.y = to.y + offset.y - RubberDelta(offset.y, view.height);
  }
  MoveContent(to);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!content || !IsActiveAndEnabled()) return;
  Vector2 delta = e.scrollDelta;
  // A wheel scrolls the one axis a list has.
  if (vertical && !horizontal) delta = {0, delta.y != 0 ? delta.y : delta.x};
  if (horizontal && !vertical) delta = {delta.x != 0 ? delta.x : delta.y, 0};
  // Wheel up shows what is above: the content moves down.
  Vector2 to = content->anchoredPosition() + Vector2{delta.x, -delta.y} * scrollSensitivity;
  if (movementType == MovementType::Clamped) to += Offset(to - content->anchoredPosition());
  MoveContent(to);
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  const float dt = Time::unscaledDeltaTime();
  Vector2 pos = content->anchoredPosition();
  if (!dragging_ && dt > 0) {
    Vector2 offset = Offset({});
    if (movementType == MovementType::Elastic && (offset.x != 0 || offset.y != 0)) {
      float vx = spring_.x, vy = spring_.y;
      Vector2 target = pos + offset;
      pos.x = Mathf::SmoothDamp(pos.x, target.x, vx, elasticity, 1e9f, dt);
      pos.y = Mathf::SmoothDamp(pos.y, target.y, vy, elasticity, 1e9f, dt);
      spring_ = {vx, vy};
      if (std::fabs(pos.x - target.x) < 0.01f) pos.x = target.x;
      if (std::fabs(pos.y - target.y) < 0.01f) pos.y = target.y;
      // Drops the glide, so that it does not resume once the spring has settled.
      velocity_ = {};
    } else if (inertia && (velocity_.x != 0 || velocity_.y != 0)) {
      // Raising the rate to the power of dt makes the loss over a second the same at any frame
      // rate.
      velocity_ = velocity_ * std::pow(decelerationRate, dt);
      if (velocity_.magnitude() < 1) velocity_ = {};
      pos += velocity_ * dt;
      if (movementType == MovementType::Clamped) {
        Vector2 o = Offset(pos - content->anchoredPosition());
        pos += o;
        if (o.x != 0) velocity_.x = 0;
        if (o.y != 0) velocity_.y = 0;
      }
    } else {
      velocity_ = {};
    }
    if (movementType == MovementType::Clamped) pos += Offset(pos - content->anchoredPosition());
    MoveContent(pos);
  }
  if (dragging_ && inertia && dt > 0) {
    Vector2 now = (pos - previous_) / dt;
    // Blends towards the latest speed so one jerky frame does not decide the glide: a sixth of the
    // way at 60 frames a second, all of it from 0.1 s up.
    velocity_ = velocity_ + (now - velocity_) * std::min(1.0f, dt * 10);
  }
  // Taken on frames without a drag as well, so a new drag's first measurement covers one frame's
  // travel.
  previous_ = content->anchoredPosition();
}

void ScrollRect::OnDisable() {
  // If the drag's end never arrives, a flag left set would keep LateUpdate from gliding or
  // springing back.
  dragging_ = false;
  velocity_ = {};
}

}  // namespace engine
