// The layout pass: every root canvas takes the screen (or its own size),
// then each node, parents first, applies its fitters, is placed in its
// parent's rectangle, and arranges its children when it has a layout group.
#include <algorithm>
#include <cmath>

#include "platform/engine/object.h"
#include "platform/engine/ui/ratio_lock.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/content_size_fitter.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/layout_rebuilder.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/screen.h"
#include "platform/engine/ui/ui_runtime.h"

namespace engine {

namespace {

// Sizes are written as sizeDelta, because Place later computes size = anchor span + sizeDelta. The
// ratio lock comes second so that it works from the size the content fitter has just set.
void Fit(RectTransform& node, const Rect& parent) {
  const NodeParts& parts = node.parts();
  if (auto* fit = parts.sizeFitter; fit && fit->enabled()) {
    Vector2 d = node.sizeDelta();
    for (int axis = 0; axis < 2; ++axis) {
      FitMode mode = axis == 0 ? fit->horizontalFit : fit->verticalFit;
      if (mode == FitMode::Unconstrained) continue;
      LayoutSizes s = LayoutSizesOf(node, axis);
      float want = mode == FitMode::MinSize ? s.min : s.preferred;
      // The length the anchors alone give. Parent 200 wide, anchors 0 to 1, preferred 120: span is
      // 200 and sizeDelta becomes -80, which Place turns back into 120.
      float span = axis == 0 ? parent.width * (node.anchorMax().x - node.anchorMin().x)
                             : parent.height * (node.anchorMax().y - node.anchorMin().y);
      (axis == 0 ? d.x : d.y) = want - span;
    }
    node.SetSizeDelta(d);
  }
  if (auto* fit = parts.ratioLock; fit && fit->enabled() && fit->aspectRatio > 0) {
    const float ratio = fit->aspectRatio;
    Vector2 size{CurrentSize(node, 0, parent.size()), CurrentSize(node, 1, parent.size())};
    switch (fit->aspectMode) {
      case AspectMode::None:
        return;
      case AspectMode::WidthControlsHeight:
        node.SetSizeWithCurrentAnchors(1, size.x / ratio);
        return;
      case AspectMode::HeightControlsWidth:
        node.SetSizeWithCurrentAnchors(0, size.y * ratio);
        return;
      case AspectMode::FitInParent:
      case AspectMode::EnvelopeParent: {
        bool fit_in = fit->aspectMode == AspectMode::FitInParent;
        Vector2 want{parent.width, parent.width / ratio};
        // Starts from the parent's full width and changes to its full height when the mode calls
        // for it. Parent 200 x 100, ratio 1: 200 x 200 is too tall, so FitInParent takes 100 x 100
        // while EnvelopeParent keeps 200 x 200.
        if ((want.y > parent.height) == fit_in) want = {parent.height * ratio, parent.height};
        node.SetAnchors({0, 0}, {1, 1});
        node.SetAnchoredPosition({0, 0});
        node.SetSizeDelta({want.x - parent.width, want.y - parent.height});
        return;
      }
    }
  }
}

// Needs o to have a RectTransform that is already placed, since its rect is the parent rectangle
// of the children. An inactive child, or one without a RectTransform, ends the descent: nothing
// below it is laid out.
void LayOut(Object& o) {
  auto* rt = o.GetComponent<RectTransform>();
  Rect r = rt->cachedRect();
  // Runs before the loop, so that what the group sets on the children is there when Fit and Place
  // read it.
  if (auto* group = rt->parts().layout; group && group->enabled()) group->Arrange(r);
  for (Object* child : o.children()) {
    if (!child->activeSelf()) continue;
    auto* crt = child->GetComponent<RectTransform>();
    if (!crt) continue;
    Fit(*crt, r);
    crt->Place(r);
    LayOut(*child);
  }
}

void PlaceCanvas(Canvas& canvas) {
  auto* rt = RectOf(canvas.object());
  if (canvas.renderMode == RenderMode::ScreenSpaceOverlay) {
    float f = canvas.scaleFactor();
    rt->SetPivot({0.5f, 0.5f});
    // In canvas units: an 800 x 600 screen at scale 2 gives 400 x 300. With the object at the
    // screen's centre and scaled by f, world coordinates come out as screen pixels.
    rt->SetSizeDelta({Screen::width() / f, Screen::height() / f});
    Object& o = canvas.object();
    Vector3 at{Screen::width() / 2.0f, Screen::height() / 2.0f, 0};
    if (!(o.localPosition() == at)) o.SetLocalPosition(at);
    if (!(o.localScale() == Vector3{f, f, f})) o.SetLocalScale({f, f, f});
    if (!(o.localRotation() == Quaternion{})) o.SetLocalRotation(Quaternion{});
  }
  rt->PlaceAsRoot();
}

}  // namespace

void detail::RunLayoutPass(UiState& ui) {
  for (Canvas* canvas : ui.canvases) {
    if (!canvas->isRootCanvas() || !canvas->object().activeInHierarchy()) continue;
    PlaceCanvas(*canvas);
    LayOut(canvas->object());
  }
}

// The argument is not read: the whole interface is marked stale and laid out.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform&) {
  detail::MarkLayoutDirty();
  detail::EnsureLayout();
}

int LayoutRebuilder::passCount() { return detail::Ui().layout_passes; }

}  // namespace engine
