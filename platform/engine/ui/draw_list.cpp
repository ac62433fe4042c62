/*
 * Flattens the canvas trees into lists of quads and hit entries. BuildDrawList empties the lists
 * and walks each root canvas depth first; group state and clip go down by value, so siblings
 * cannot affect each other, while path_filters is one shared stack that each node winds back.
 * GroupStateOf reaches the group state of a single object by climbing to its ancestors instead.
 */
#include "platform/engine/ui/draw_list.h"

#include <algorithm>
#include <optional>

#include "platform/engine/object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/rect_mask_2d.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_runtime.h"

namespace engine {

namespace {

// Folds the groups of one object into the state inherited from above: 0.5 under 0.5 gives alpha
// 0.25. A group that ignores its parents also discards the groups before it in the same list.
GroupState Apply(GroupState g, const std::vector<CanvasGroup*>& groups) {
  for (CanvasGroup* cg : groups) {
    if (!cg->enabled()) continue;
    if (cg->ignoreParentGroups()) g = GroupState{};
    g.alpha *= cg->alpha();
    g.interactable = g.interactable && cg->interactable();
    g.blocksRaycasts = g.blocksRaycasts && cg->blocksRaycasts();
  }
  return g;
}

Rect Bounds(const std::array<Vector3, 4>& c) {
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Disjoint rectangles give an empty one, not a negative size: spans 0..10 and 20..30 become
// 20..20.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

struct Builder {
  UIDrawList& list;
  const Canvas* canvas = nullptr;
  std::vector<UIQuad> scratch;
  std::vector<const Component*> path_filters;  // on the objects from the root to here

  void Walk(const Object& o, GroupState group, std::optional<Rect> clip) {
    auto* rt = o.GetComponent<RectTransform>();
    // An object without a RectTransform ends the walk here, so nothing below it is drawn or hit.
    if (!rt) return;
    const NodeParts& parts = rt->parts();
    group = Apply(group, parts.groups);
    const std::size_t filters_before = path_filters.size();
    path_filters.insert(path_filters.end(), parts.filters.begin(), parts.filters.end());
    const Rect r = rt->cachedRect();
    const Matrix4x4& world = o.localToWorldMatrix();
    for (Graphic* g : parts.graphics) {
      if (!g->enabled()) continue;
      {
        // The hit entry is recorded before the quads are made, so a graphic that yields none, or
        // whose quads are all clipped away, still has one.
        UIHitEntry hit{g, canvas, group.blocksRaycasts, clip.has_value(), clip.value_or(Rect{}), false, 0, 0};
        // Bounds this wide keep a graphic on a world-space canvas from being ruled out by a screen
        // rectangle.
        Rect bounds{-1e30f, -1e30f, 2e30f, 2e30f};
        hit.first_filter = static_cast<std::uint32_t>(list.filters.size());
        hit.filter_count = static_cast<std::uint32_t>(path_filters.size());
        // Each graphic gets its own copy of the path, since path_filters changes as the walk moves
        // on.
        list.filters.insert(list.filters.end(), path_filters.begin(), path_filters.end());
        if (canvas->renderMode == RenderMode::ScreenSpaceOverlay) {
          hit.overlay = true;
          bounds = Bounds(rt->GetWorldCorners());
          if (clip) bounds = Intersect(bounds, *clip);
        }
        list.hits.push_back(hit);
        list.hitBounds.push_back(bounds);
      }
      scratch.clear();
      g->Populate(r, scratch);
      // Most interface nodes only scale and move: skip the full product then.
      const bool flat = world.m[0][1] == 0 && world.m[0][2] == 0 && world.m[1][0] == 0 && world.m[1][2] == 0 &&
                        world.m[2][0] == 0 && world.m[2][1] == 0;
      // The translation sits in m[3], so the diagonal and that row are all an unrotated, unskewed
      // node needs.
      const float sx = world.m[0][0], sy = world.m[1][1], sz = world.m[2][2];
      const float tx = world.m[3][0], ty = world.m[3][1], tz = world.m[3][2];
      for (UIQuad& q : scratch) {
        for (Vector3& c : q.corners) c = flat ? Vector3{c.x * sx + tx, c.y * sy + ty, c.z * sz + tz} : world.MultiplyPoint3x4(c);
        for (Color& c : q.colors) c.a *= group.alpha;
        if (clip) {
          // The corners are in world space by now, as is the clip. A quad that only touches the
          // clip's edge is dropped; one partly inside keeps its full corners and carries the clip
          // along.
          Rect b = Bounds(q.corners);
          // Wholly outside its mask: nothing to draw.
          if (b.xMin() >= clip->xMax() || b.xMax() <= clip->xMin() || b.yMin() >= clip->yMax() ||
              b.yMax() <= clip->yMin())
            continue;
          q.clipped = true;
          q.clip = *clip;
        }
        list.quads.push_back(q);
      }
    }
    if (parts.mask && parts.mask->enabled()) {
      // The mask takes effect after the node's own graphics, so it clips the descendants but not
      // the node itself. Nested masks narrow to their overlap.
      Rect b = Bounds(rt->GetWorldCorners());
      clip = clip ? Intersect(*clip, b) : b;
    }
    for (const Object* child : o.children())
      if (child->activeSelf()) Walk(*child, group, clip);
    // Drops this node's filters so that its next sibling does not inherit them.
    path_filters.resize(filters_before);
  }
};

}  // namespace

GroupState GroupStateOf(const Object& object) {
  std::vector<const Object*> chain;
  for (const Object* o = &object; o; o = o->parent()) {
    chain.push_back(o);
    bool stop = false;
    for (CanvasGroup* cg : o->GetComponents<CanvasGroup>())
      if (cg->enabled() && cg->ignoreParentGroups()) stop = true;
    // Objects above an ignoring group cannot matter, because Apply resets the state there.
    if (stop) break;
  }
  GroupState g;
  // The chain was gathered from the object upwards and is applied from the top down, as in Walk.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) g = Apply(g, (*it)->GetComponents<CanvasGroup>());
  return g;
}

void detail::BuildDrawList(UiState& ui) {
  UIDrawList& list = ui.draw_list;
  list.canvases.clear();
  list.quads.clear();
  list.hits.clear();
  list.filters.clear();
  list.hitBounds.clear();
  ++list.version;
  Builder b{list, nullptr, {}, {}};
  for (Canvas* canvas : Canvas::RootsInDrawOrder()) {
    UICanvasBatch batch{canvas, canvas->sortingOrder, canvas->renderMode == RenderMode::WorldSpace, list.quads.size(), 0};
    b.canvas = canvas;
    GroupState above;
    // The walk starts at the canvas object, so groups on plain objects above it have to be
    // gathered first.
    if (Object* parent = canvas->object().parent()) above = GroupStateOf(*parent);
    b.Walk(canvas->object(), above, std::nullopt);
    // Quads are only appended during a walk, so each canvas owns one unbroken range: a start at 12
    // and an end at 20 give a count of 8.
    batch.count = list.quads.size() - batch.first;
    list.canvases.push_back(batch);
  }
}

const UIDrawList& UIDrawList::Current() {
  detail::EnsureDrawList();
  return detail::Ui().draw_list;
}

}  // namespace engine
