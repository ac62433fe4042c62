/*
 * Checks the layout and the draw list built from it, end to end: the tests build small trees under
 * a canvas, run a frame or just read a result, and compare positions, sizes or quads with numbers
 * worked out by hand. The expected values take an 800 x 600 screen with its origin at the bottom
 * left, so a node anchored at the centre with no offset sits at (400, 300). Tests that need a
 * column of rows share MakeList.
 */
#include <gtest/gtest.h>

#include "platform/engine/scene.h"
#include "platform/engine/ui/box_layout_group.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/content_size_fitter.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/grid_layout_group.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_rebuilder.h"
#include "platform/engine/ui/rect_mask_2d.h"
#include "platform/engine/ui/ui_test_support.h"

namespace engine {
namespace {

using testing::UiTest;

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, AnchorsAndPivotsPlaceNodesInScreenPixels) {
  Canvas* canvas = MakeCanvas();
  canvas->SetScaleFactor(2);  // the canvas is 400 x 300 units
  // One case: the node's settings in canvas units and the rectangle expected from them. At scale 2
  // the stretched row is 400 - 20 = 380 units wide, hence 760 pixels starting at 20.
  struct Row {
    Vector2 anchor_min, anchor_max, pivot, pos, size;
    Rect world;  // in pixels
  } rows[] = {
      // Centred 100 x 50 units: 200 x 100 pixels about the screen's centre.
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {300, 250, 200, 100}},
      // Bottom-left corner, pivot at its own corner, 10 units in.
      {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}, {20, 20, 100, 100}},
      // Top-right, pivot top-right.
      {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 25}, {700, 550, 100, 50}},
      // Stretched across the bottom with 10 units of margin each side.
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-20, 40}, {20, 0, 760, 80}},
      // Whole canvas.
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 800, 600}},
      // Zero-sized.
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 300, 0, 0}},
  };
  int n = 0;
  for (const Row& row : rows) {
    RectTransform* rt = Node(canvas->object(), "n" + std::to_string(n), row.pos, row.size);
    rt->SetAnchors(row.anchor_min, row.anchor_max);
    rt->SetPivot(row.pivot);
    // No Frame is needed: GetWorldCorners goes through rect(), which brings the layout up to date
    // after the setters above.
    auto corners = rt->GetWorldCorners();
    // Corner 0 is the bottom left and corner 2 the top right, enough to describe a rectangle that
    // is not rotated.
    Rect world = Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
    EXPECT_NEAR(world.x, row.world.x, 1e-3f) << n;
    EXPECT_NEAR(world.y, row.world.y, 1e-3f) << n;
    EXPECT_NEAR(world.width, row.world.width, 1e-3f) << n;
    EXPECT_NEAR(world.height, row.world.height, 1e-3f) << n;
    ++n;
  }
}

TEST_F(LayoutTest, ReferenceResolutionScalesTheCanvas) {
  Canvas* canvas = MakeCanvas();
  canvas->scaleMode = ScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {400, 300};
  // 800 / 400 and 600 / 300 both give 2, so the two axes agree here.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
  Screen::SetSize(1600, 600);
  // 1600 / 400 is 4 and 600 / 300 is 2. Halfway is their geometric mean, the square root of 8, and
  // not the plain average of 3.
  canvas->matchWidthOrHeight = 0.5f;  // between 4 and 2
  EXPECT_NEAR(canvas->scaleFactor(), 2.828427f, 1e-4f);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
  Screen::SetSize(600, 1600);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
}

TEST_F(LayoutTest, MovingTheObjectMovesTheAnchoredPosition) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = Node(canvas->object(), "n", {10, 20}, {50, 50});
  // Needed before the move: Place records the position it wrote, and without that record a change
  // to the object's position is not read back as a move.
  Frame();
  Vector3 p = rt->object().localPosition();
  rt->object().SetLocalPosition({p.x + 5, p.y, p.z});
  // The local x went up by 5, so the anchored x goes from 10 to 15. The next frame has to keep
  // that and not put the node back at 10.
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{15, 20}));
  Frame();
  EXPECT_FLOAT_EQ(rt->object().position().x, 400 + 15);
}

// A list's content: rows in a vertical group, its height fitted to them,
// anchored along the top of its parent.
struct List {
  RectTransform* content;
  std::vector<RectTransform*> rows;
};

// Anchors along the top edge make the width follow the parent and leave the height to sizeDelta
// alone; the pivot at the top makes the content grow downwards. The fitted height is the rows, 10
// between neighbours and 10 of padding: 5 rows of 40 give 200 + 40 + 10 = 250.
List MakeList(Object& parent, int count, float row_height) {
  List list;
  list.content = UiTest::Node(parent, "content", {0, 0}, {0, 0});
  list.content->SetAnchors({0, 1}, {1, 1});
  list.content->SetPivot({0.5f, 1});
  auto* group = list.content->object().AddComponent<VerticalLayoutGroup>();
  group->spacing = 10;
  group->padding = {5, 5, 5, 5};
  group->childControlHeight = true;
  group->childForceExpandHeight = false;
  group->childControlWidth = true;
  list.content->object().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  for (int i = 0; i < count; ++i) {
    Object* row = Object::Create("row" + std::to_string(i), &list.content->object());
    auto* rt = row->AddComponent<RectTransform>();
    row->AddComponent<Image>();
    row->AddComponent<LayoutElement>()->preferredHeight = row_height;
    list.rows.push_back(rt);
  }
  return list;
}

TEST_F(LayoutTest, AGroupSkipsInactiveRowsAndTheFitterTakesTheirHeight) {
  Canvas* canvas = MakeCanvas();
  RectTransform* box = Node(canvas->object(), "box", {0, 0}, {200, 400});
  List list = MakeList(box->object(), 5, 40);
  list.rows[2]->object().SetActive(false);
  Frame();
  // Four rows of 40, three gaps of 10 and 5 of padding at each end.
  EXPECT_FLOAT_EQ(list.content->rect().height, 4 * 40 + 3 * 10 + 10);
  // The box is 400 high about the centre at 300, so its top is at 500. Each placed row starts 50
  // below the one before, its height and a gap: row 3 is third in line (k = 2), with its top at
  // 500 - 5 - 100 = 395.
  const float box_top = 300 + 200;
  const int placed[] = {0, 1, 3, 4};
  for (int k = 0; k < 4; ++k) {
    auto c = list.rows[placed[k]]->GetWorldCorners();
    EXPECT_FLOAT_EQ(c[1].y, box_top - 5 - k * 50) << k;  // top edge
    EXPECT_FLOAT_EQ(c[0].y, box_top - 5 - k * 50 - 40) << k;
    EXPECT_FLOAT_EQ(c[0].x, 300 + 5) << k;  // width controlled: the box less padding
    EXPECT_FLOAT_EQ(c[2].x, 500 - 5) << k;
  }
}

TEST_F(LayoutTest, ReadsInTheSameFrameSeeTheNewLayout) {
  Canvas* canvas = MakeCanvas();
  RectTransform* box = Node(canvas->object(), "box", {0, 0}, {200, 400});
  List list = MakeList(box->object(), 2, 40);
  Frame();
  // 2 * 40 + 10 + 10. A further row adds 50, its height and one gap, which explains the 150 below
  // and the return to 100 once a row is inactive.
  EXPECT_FLOAT_EQ(list.content->rect().height, 100);
  // A row added and read before any frame runs.
  Object* row = Object::Create("extra", &list.content->object());
  row->AddComponent<RectTransform>();
  row->AddComponent<LayoutElement>()->preferredHeight = 40;
  LayoutRebuilder::ForceRebuildLayoutImmediate(*list.content);
  EXPECT_FLOAT_EQ(list.content->rect().height, 150);
  // And without the forced rebuild, a read lays the stale tree out itself.
  list.rows[0]->object().SetActive(false);
  EXPECT_FLOAT_EQ(list.content->rect().height, 100);
}

TEST_F(LayoutTest, AnUnchangedTreeIsNotLaidOutAgain) {
  Canvas* canvas = MakeCanvas();
  MakeList(canvas->object(), 20, 30);
  Frame();
  // Both values are taken after the first frame, which has laid the new tree out. The idle frames
  // must then neither run a pass nor give the draw list a new version.
  int passes = LayoutRebuilder::passCount();
  std::uint64_t version = UIDrawList::Current().version;
  Frame(3);
  EXPECT_EQ(LayoutRebuilder::passCount(), passes);
  EXPECT_EQ(UIDrawList::Current().version, version);
}

TEST_F(LayoutTest, GridFillsRowsFromTheTopLeft) {
  Canvas* canvas = MakeCanvas();
  // 230 less 20 of padding leaves 210, exactly two cells of 100 and a gap of 10; one unit less and
  // the second column would not fit.
  RectTransform* box = Node(canvas->object(), "box", {0, 0}, {230, 400});
  auto* grid = box->object().AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 10};
  grid->padding = {10, 10, 10, 10};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 3; ++i) cells.push_back(Node(box->object(), "c", {0, 0}, {1, 1}));
  auto c2 = cells[2]->GetWorldCorners();  // two columns fit, so the third cell starts row two
  // The box's left edge is 400 - 115 = 285, written as 300 - 15. Row two starts below the padding,
  // one cell and one gap: 500 - 10 - 60 = 430.
  EXPECT_FLOAT_EQ(c2[1].x, 300 - 15 + 10);
  EXPECT_FLOAT_EQ(c2[1].y, 500 - 10 - 60);
  EXPECT_FLOAT_EQ(grid->Preferred(1), 10 + 50 + 10 + 50 + 10);
}

TEST_F(LayoutTest, GroupAlphaMultipliesDownTheTree) {
  Canvas* canvas = MakeCanvas();
  RectTransform* outer = Node(canvas->object(), "outer", {0, 0}, {100, 100});
  outer->object().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  RectTransform* inner = Node(outer->object(), "inner", {0, 0}, {50, 50});
  inner->object().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Image* image = inner->object().AddComponent<Image>();
  RectTransform* own = Node(inner->object(), "own", {0, 0}, {10, 10});
  auto* fresh = own->object().AddComponent<CanvasGroup>();
  fresh->SetIgnoreParentGroups(true);
  Image* alone = own->object().AddComponent<Image>();
  const UIDrawList& list = UIDrawList::Current();
  // The outer node has no graphic, so two quads come out, the parent's image before the child's.
  // The first gets 0.5 * 0.5; the second ignores the groups above it and keeps 1.
  ASSERT_EQ(list.quads.size(), 2u);
  EXPECT_EQ(list.quads[0].source, image);
  EXPECT_FLOAT_EQ(list.quads[0].colors[0].a, 0.25f);
  EXPECT_EQ(list.quads[1].source, alone);
  EXPECT_FLOAT_EQ(list.quads[1].colors[0].a, 1);
}

TEST_F(LayoutTest, AMaskDropsRowsOutsideItAndClipsTheRest) {
  Canvas* canvas = MakeCanvas();
  RectTransform* viewport = Node(canvas->object(), "viewport", {0, 0}, {200, 100});
  viewport->object().AddComponent<RectMask2D>();
  List list = MakeList(viewport->object(), 5, 40);  // rows at 5..45, 55..95, 105..145 from the top
  const UIDrawList& dl = UIDrawList::Current();
  std::vector<const Graphic*> drawn;
  for (const UIQuad& q : dl.quads) {
    drawn.push_back(q.source);
    EXPECT_TRUE(q.clipped);
    EXPECT_FLOAT_EQ(q.clip.yMin(), 250);
    EXPECT_FLOAT_EQ(q.clip.yMax(), 350);
  }
  // The viewport is 100 high and the third row starts 105 down, so only the first two are drawn.
  // They lie wholly inside, yet still carry the viewport's clip, 300 - 50 to 300 + 50 in y.
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1], list.rows[1]->object().GetComponent<Image>());
}

TEST_F(LayoutTest, OverlayCanvasesDrawBySortOrderAlsoAfterALoad) {
  // Made first although it draws third, so a list in creation order would fail the checks below.
  Canvas* kept = MakeCanvas(20, "kept");
  // Keeps this canvas through the load, so it has to be sorted in among those the new scene
  // creates.
  DontDestroyOnLoad(&kept->object());
  SceneManager::SetBuildList({SceneEntry{"next", 1, [] {
                                for (int order : {30, 0, 10}) {
                                  Object* o = Object::Create("c" + std::to_string(order));
                                  o->AddComponent<Canvas>()->sortingOrder = order;
                                }
                              }}});
  for (int order : {30, 10, 0}) MakeCanvas(order);
  auto orders = [] {
    std::vector<int> out;
    for (const UICanvasBatch& b : UIDrawList::Current().canvases) out.push_back(b.sortingOrder);
    return out;
  };
  EXPECT_EQ(orders(), (std::vector<int>{0, 10, 20, 30}));
  ASSERT_TRUE(SceneManager::LoadScene("next"));
  Frame();
  EXPECT_EQ(orders(), (std::vector<int>{0, 10, 20, 30}));
  // Index 2 is the batch with order 20. Comparing the pointer shows that it is the very canvas
  // made before the load.
  EXPECT_EQ(UIDrawList::Current().canvases[2].canvas, kept);
}

}  // namespace
}  // namespace engine
