// RawImage: any texture, through a rectangle of texture coordinates.
#pragma once

#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/sprite.h"

namespace engine {

class RawImage : public Graphic {
 public:
  TextureRef texture;
  // In texture coordinates from 0 to 1, so the default shows the whole texture.
  Rect uvRect{0, 0, 1, 1};

  void Populate(const Rect& rect, std::vector<UIQuad>& out) const override {
    out.push_back(Quad(rect, uvRect, texture.id));
  }
  // The texture's full size, whatever part uvRect shows: a 256 x 128 texture prefers 256 x 128.
  Vector2 PreferredSize() const override {
    return {static_cast<float>(texture.width), static_cast<float>(texture.height)};
  }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("color", self.color_);
    v("raycastTarget", self.raycastTarget);
  }
};

}  // namespace engine
