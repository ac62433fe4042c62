/*
 * Holds a node's anchors, pivot, offset and size, and turns them into a rectangle and an object
 * position. Setters only store values and mark the layout stale; the layout pass then calls Place
 * or PlaceAsRoot, which fill rect_, and readers such as rect() bring the layout up to date first.
 * The object's own position can also be changed directly, so written_ remembers what Place last
 * wrote and SyncFromObject turns a difference into a change of the anchored position.
 */
#include "platform/engine/ui/rect_transform.h"

#include <cmath>

#include "platform/engine/object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/ui_runtime.h"

namespace engine {

// Does nothing until Place has run once. Placed at (10, 20) and then moved to (15, 20), the node
// gains (5, 0) on its anchored position; updating written_ keeps the same move from being added
// twice.
void RectTransform::SyncFromObject() const {
  if (!written_) return;
  Vector3 local = object().localPosition();
  Vector2 now{local.x, local.y};
  if (now == *written_) return;
  anchored_position_ += now - *written_;
  written_ = now;
  detail::MarkLayoutDirty();
}

Vector2 RectTransform::anchoredPosition() const {
  SyncFromObject();
  return anchored_position_;
}

void RectTransform::SetAnchorMin(Vector2 v) {
  anchor_min_ = v;
  detail::MarkLayoutDirty();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchor_max_ = v;
  detail::MarkLayoutDirty();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchor_min_ = min;
  anchor_max_ = max;
  detail::MarkLayoutDirty();
}
void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  detail::MarkLayoutDirty();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  // Takes in a direct move first; otherwise it would be added on top of v at the next sync.
  SyncFromObject();
  if (anchored_position_ == v) return;
  anchored_position_ = v;
  detail::MarkLayoutDirty();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  // Fit calls this during the layout pass, so a size that has not changed must not mark the layout
  // stale.
  if (size_delta_ == v) return;
  size_delta_ = v;
  detail::MarkLayoutDirty();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Object* parent = object().parent();
  RectTransform* parent_rect = parent ? parent->GetComponent<RectTransform>() : nullptr;
  // Without a parent rectangle the anchors span nothing and the delta is the size itself. Parent
  // 200 wide, anchors 0.25 to 0.75, size 80: the delta is 80 - 100 = -20.
  Vector2 parent_size = parent_rect ? parent_rect->rect().size() : Vector2{};
  Vector2 d = size_delta_;
  if (axis == 0) {
    d.x = size - parent_size.x * (anchor_max_.x - anchor_min_.x);
  } else {
    d.y = size - parent_size.y * (anchor_max_.y - anchor_min_.y);
  }
  SetSizeDelta(d);
}

Rect RectTransform::rect() const {
  detail::EnsureLayout();
  return rect_;
}

void RectTransform::Place(const Rect& parent_rect) {
  SyncFromObject();
  Vector2 span{parent_rect.width * (anchor_max_.x - anchor_min_.x), parent_rect.height * (anchor_max_.y - anchor_min_.y)};
  Vector2 size = span + size_delta_;
  // The pivot's point within the anchor rectangle, in the parent's local space; the anchored
  // position is the offset from there.
  Vector2 reference{parent_rect.x + parent_rect.width * (anchor_min_.x + (anchor_max_.x - anchor_min_.x) * pivot_.x),
                    parent_rect.y + parent_rect.height * (anchor_min_.y + (anchor_max_.y - anchor_min_.y) * pivot_.y)};
  Vector2 at = reference + anchored_position_;
  // Local space has its origin at the pivot: 100 x 50 with a centred pivot gives {-50, -25, 100,
  // 50}.
  rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  Vector3 local = object().localPosition();
  if (local.x != at.x || local.y != at.y) object().SetLocalPosition({at.x, at.y, local.z});
  written_ = at;
}

// A root has no parent rectangle, so its anchors play no part, sizeDelta is the size itself and
// the object is not moved.
void RectTransform::PlaceAsRoot() {
  SyncFromObject();
  rect_ = {-pivot_.x * size_delta_.x, -pivot_.y * size_delta_.y, size_delta_.x, size_delta_.y};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  const Object& o = object();
  return {o.TransformPoint({r.xMin(), r.yMin(), 0}), o.TransformPoint({r.xMin(), r.yMax(), 0}),
          o.TransformPoint({r.xMax(), r.yMax(), 0}), o.TransformPoint({r.xMax(), r.yMin(), 0})};
}

std::optional<Vector2> RectTransform::ScreenPointToLocal(Vector2 screen) const {
  detail::EnsureLayout();
  Canvas* c = canvas();
  // Outside world space, world x and y are screen pixels, so a ray straight along z from far in
  // front does.
  Ray ray({screen.x, screen.y, -1e6f}, Vector3::forward());
  if (c && c->renderMode == RenderMode::WorldSpace) {
    Canvas* root = c;
    while (Canvas* up = root->parentCanvas()) root = up;
    if (!root->screenRay) return std::nullopt;
    auto cast = root->screenRay(screen);
    if (!cast) return std::nullopt;
    ray = *cast;
  }
  const Matrix4x4& to_local = object().worldToLocalMatrix();
  Vector3 origin = to_local.MultiplyPoint3x4(ray.origin);
  Vector3 direction = to_local.MultiplyVector(ray.direction);
  if (std::fabs(direction.z) < 1e-9f) return std::nullopt;
  // Where the ray meets the node's own plane, local z = 0. A ray almost parallel to that plane was
  // turned away above.
  float t = -origin.z / direction.z;
  return Vector2{origin.x + direction.x * t, origin.y + direction.y * t};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  auto local = ScreenPointToLocal(screen);
  if (!local) return false;
  // rect_ is current here, as ScreenPointToLocal has just brought the layout up to date. Points on
  // the edges count as inside.
  Rect r = rect_;
  return local->x >= r.xMin() && local->x <= r.xMax() && local->y >= r.yMin() && local->y <= r.yMax();
}

Canvas* RectTransform::canvas() const {
  for (Object* o = &object(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

void RectTransform::OnEnable() { detail::MarkLayoutDirty(); }
void RectTransform::OnDisable() { detail::MarkLayoutDirty(); }

// The reference is to the cached member, so a call after a component change rewrites what earlier
// callers still hold.
const NodeParts& RectTransform::parts() const {
  if (parts_version_ != Object::componentsVersion()) {
    parts_.Find(object());
    parts_version_ = Object::componentsVersion();
  }
  return parts_;
}

RectTransform* RectOf(Object& object) {
  if (auto* r = object.GetComponent<RectTransform>()) return r;
  return object.AddComponent<RectTransform>();
}

}  // namespace engine
