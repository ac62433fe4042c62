#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/ui_test_support.h"

namespace engine {
namespace {

class ImageTest : public testing::UiTest {};

float Area(const UIQuad& q) {
  // A quad as two triangles (a repeated corner makes one of them empty).
  auto tri = [](Vector3 a, Vector3 b, Vector3 c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  };
  return tri(q.corners[0], q.corners[1], q.corners[2]) + tri(q.corners[0], q.corners[2], q.corners[3]);
}

TEST_F(ImageTest, NineSlicesKeepTheirCorners) {
  Canvas* canvas = MakeCanvas();
  Image* image = Panel(canvas->object(), "frame", {0, 0}, {200, 100});
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = TextureRef{7, 64, 64};
  sprite->rect = {0, 0, 64, 64};
  sprite->border = {16, 16, 16, 16};
  image->SetSprite(sprite);
  image->type = ImageType::Sliced;
  const UIDrawList& list = UIDrawList::Current();
  ASSERT_EQ(list.quads.size(), 9u);
  const UIQuad& corner = list.quads[0];
  EXPECT_FLOAT_EQ(corner.corners[2].x - corner.corners[0].x, 16);
  EXPECT_FLOAT_EQ(corner.uvs[2].x, 0.25f);
  const UIQuad& centre = list.quads[4];
  EXPECT_FLOAT_EQ(centre.corners[2].x - centre.corners[0].x, 200 - 32);
  EXPECT_EQ(centre.texture, sprite->texture.id);
}

TEST_F(ImageTest, FillsCoverTheirShare) {
  Canvas* canvas = MakeCanvas();
  Image* image = Panel(canvas->object(), "fill", {0, 0}, {200, 100});
  image->type = ImageType::Filled;
  struct Row {
    FillMethod method;
    int origin;
    float amount;
  } rows[] = {{FillMethod::Radial360, 0, 0.25f}, {FillMethod::Radial360, 2, 0.75f}, {FillMethod::Radial90, 0, 0.5f},
              {FillMethod::Radial180, 1, 0.5f},  {FillMethod::Horizontal, 1, 0.4f}, {FillMethod::Vertical, 0, 1}};
  for (const Row& row : rows) {
    image->fillMethod = row.method;
    image->fillOrigin = row.origin;
    image->SetFillAmount(row.amount);
    detail::MarkDrawDirty();
    float area = 0;
    for (const UIQuad& q : UIDrawList::Current().quads) area += Area(q);
    // A radial share is a share of the sweep; it matches the area where the
    // sweep ends on a corner or an edge's middle, as in these rows.
    EXPECT_NEAR(area, 200 * 100 * row.amount, 1) << static_cast<int>(row.method) << " " << row.amount;
  }
  image->fillMethod = FillMethod::Radial360;
  image->fillOrigin = 0;
  image->SetFillAmount(0.25f);
  // A quarter from the bottom, clockwise: the bottom-left quadrant.
  for (const UIQuad& q : UIDrawList::Current().quads)
    for (const Vector3& c : q.corners) {
      EXPECT_LE(c.x, 400 + 1e-3f);
      EXPECT_LE(c.y, 300 + 1e-3f);
    }
}

}  // namespace
}  // namespace engine
