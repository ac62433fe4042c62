// Image: a sprite drawn whole (Simple), nine-sliced by the sprite's borders
// (Sliced: corners keep their size, edges and centre stretch), or partly
// (Filled, by `fillAmount` 0..1: along a line, or radially about a corner,
// an edge's middle or the centre). Without a sprite it is a plain colour.
#pragma once

#include <memory>

#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/sprite.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
 public:
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: the
  // corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right. Radial180
  // and Radial360: the edge 0 bottom, 1 left, 2 top, 3 right.
  int fillOrigin = 0;
  bool fillClockwise = true;

  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite);
  float fillAmount() const { return fill_amount_; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);

  void Populate(const Rect& rect, std::vector<UIQuad>& out) const override;
  Vector2 PreferredSize() const override;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("color", self.color_);
    v("raycastTarget", self.raycastTarget);
    v("imageType", self.type);  // "type" names the component in a template
    v("fillMethod", self.fillMethod);
    v("fillOrigin", self.fillOrigin);
    v("fillClockwise", self.fillClockwise);
    v("fillAmount", self.fill_amount_);
  }

 private:
  void PopulateSliced(const Rect& rect, std::vector<UIQuad>& out) const;
  void PopulateFilled(const Rect& rect, std::vector<UIQuad>& out) const;

  std::shared_ptr<const Sprite> sprite_;
  float fill_amount_ = 1;
};

}  // namespace engine
