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

GroupState Apply(GroupState g, const Object& o) {
  for (CanvasGroup* cg : o.GetComponents<CanvasGroup>()) {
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

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

struct Builder {
  UIDrawList& list;
  const Canvas* canvas = nullptr;
  std::vector<UIQuad> scratch;

  void Walk(const Object& o, GroupState group, std::optional<Rect> clip) {
    group = Apply(group, o);
    auto* rt = o.GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->cachedRect();
    const Matrix4x4& world = o.localToWorldMatrix();
    for (Graphic* g : o.GetComponents<Graphic>()) {
      if (!g->enabled()) continue;
      list.hits.push_back({g, canvas, group.blocksRaycasts, clip.has_value(), clip.value_or(Rect{})});
      scratch.clear();
      g->Populate(r, scratch);
      for (UIQuad& q : scratch) {
        for (Vector3& c : q.corners) c = world.MultiplyPoint3x4(c);
        for (Color& c : q.colors) c.a *= group.alpha;
        if (clip) {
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
    if (auto* mask = o.GetComponent<RectMask2D>(); mask && mask->enabled()) {
      Rect b = Bounds(rt->GetWorldCorners());
      clip = clip ? Intersect(*clip, b) : b;
    }
    for (const Object* child : o.children())
      if (child->activeSelf()) Walk(*child, group, clip);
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
    if (stop) break;
  }
  GroupState g;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) g = Apply(g, **it);
  return g;
}

void detail::BuildDrawList(UiState& ui) {
  UIDrawList& list = ui.draw_list;
  list.canvases.clear();
  list.quads.clear();
  list.hits.clear();
  ++list.version;
  Builder b{list, nullptr, {}};
  for (Canvas* canvas : Canvas::RootsInDrawOrder()) {
    UICanvasBatch batch{canvas, canvas->sortingOrder, canvas->renderMode == RenderMode::WorldSpace, list.quads.size(), 0};
    b.canvas = canvas;
    GroupState above;
    if (Object* parent = canvas->object().parent()) above = GroupStateOf(*parent);
    b.Walk(canvas->object(), above, std::nullopt);
    batch.count = list.quads.size() - batch.first;
    list.canvases.push_back(batch);
  }
}

const UIDrawList& UIDrawList::Current() {
  detail::EnsureDrawList();
  return detail::Ui().draw_list;
}

}  // namespace engine
