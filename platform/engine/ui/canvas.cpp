/*
 * Works out the scale of a canvas and maintains the shared list of enabled canvases. Enabling and
 * disabling edit that list and mark the layout dirty; RootsInDrawOrder filters and sorts a copy on
 * each call, so a changed sortingOrder needs no registration.
 */
#include "platform/engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/object.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/screen.h"
#include "platform/engine/ui/ui_runtime.h"

namespace engine {

// A nested canvas takes the factor of the nearest enabled canvas above it, so its own settings
// count only while it is a root.
float Canvas::scaleFactor() const {
  if (const Canvas* up = parentCanvas()) return up->scaleFactor();
  float factor = scale_factor_;
  if (renderMode == RenderMode::ScreenSpaceOverlay && scaleMode == ScaleMode::ScaleWithScreenSize &&
      referenceResolution.x > 0 && referenceResolution.y > 0 && Screen::width() > 0 && Screen::height() > 0) {
    // A 3840x1080 screen against 1920x1080 gives w = 1 and h = 0; a match of 0.5 then yields
    // 2^0.5, about 1.41.
    float w = std::log2(Screen::width() / referenceResolution.x);
    float h = std::log2(Screen::height() / referenceResolution.y);
    factor = std::exp2(w + (h - w) * matchWidthOrHeight);
  }
  // A zero or negative factor would divide the screen by nothing.
  return factor > 1e-4f ? factor : 1e-4f;
}

void Canvas::SetScaleFactor(float factor) {
  scale_factor_ = factor;
  detail::MarkLayoutDirty();
}

Canvas* Canvas::parentCanvas() const {
  for (Object* o = object().parent(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

std::vector<Canvas*> Canvas::RootsInDrawOrder() {
  std::vector<Canvas*> roots;
  for (Canvas* c : detail::Ui().canvases)
    if (c->isRootCanvas() && c->IsActiveAndEnabled()) roots.push_back(c);
  // The sort must be stable, or canvases with equal sortingOrder would lose the order of the list.
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

void Canvas::Awake() { RectOf(object()); }

void Canvas::OnEnable() {
  auto& list = detail::Ui().canvases;
  // A second entry would make the canvas come out twice among the roots.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  detail::MarkLayoutDirty();
}

void Canvas::OnDisable() {
  auto& list = detail::Ui().canvases;
  std::erase(list, this);
  detail::MarkLayoutDirty();
}

}  // namespace engine
