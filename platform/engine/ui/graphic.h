// Graphic: anything the interface draws, with a colour and a flag for
// whether it takes pointer hits. Each kind fills quads in its own space.
//
// RaycastFilter: a component beside a graphic may refuse a hit at a point
// (a non-interactable kit button lets input through this way).
#pragma once

#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/rect.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/ui_runtime.h"

namespace engine {

class RectTransform;

class RaycastFilter {
 public:
  virtual ~RaycastFilter() = default;
  // `camera` is the event camera of a world-space canvas, nullptr for overlays.
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Component* camera) const = 0;
};

class Graphic : public Component {
 public:
  bool raycastTarget = true;

  Color color() const { return color_; }
  void SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    detail::MarkDrawDirty();
  }
  RectTransform& rectTransform() const;

  // Quads in the node's own space, before the groups' alpha.
  virtual void Populate(const Rect& rect, std::vector<UIQuad>& out) const = 0;
  // What a layout asks of it when nothing else says (a sprite's size, a text's extent).
  virtual Vector2 PreferredSize() const { return {0, 0}; }

 protected:
  void Awake() override;
  void OnEnable() override { detail::MarkLayoutDirty(); }
  void OnDisable() override { detail::MarkLayoutDirty(); }
  // One quad over `r` with uvs `uv` in this graphic's colour.
  UIQuad Quad(const Rect& r, const Rect& uv, TextureId texture) const;

  Color color_ = Color::white();
};

}  // namespace engine
