/*
 * Runs tweens, named clip values, templates and the glyph wave against real interface trees. Time
 * advances only through Frame, in steps of 1/60 second, so expected values follow from the number
 * of frames. Results are read from the components and, where drawing matters, from the current
 * draw list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/animated_properties.h"
#include "platform/engine/object_template.h"
#include "platform/engine/ui/box_layout_group.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/text_wave.h"
#include "platform/engine/ui/ui_test_support.h"
#include "platform/engine/ui/ui_tweens.h"

namespace engine {
namespace {

class UiTweensTest : public testing::UiTest {
 protected:
  // Runs for every test, so the names are registered repeatedly within one process; clips and
  // templates below cannot resolve them otherwise.
  UiTweensTest() { RegisterUiTypes(); }
};

TEST_F(UiTweensTest, ShortcutsDriveTheTreesValues) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = Node(canvas->object(), "panel", {0, 0}, {100, 100});
  auto* group = panel->object().AddComponent<CanvasGroup>();
  Image* image = panel->object().AddComponent<Image>();
  UiTweens::DoFade(group, 0, 0.5f).SetEase(Ease::Linear);
  UiTweens::DoColor(image, Color::red(), 0.5f).SetEase(Ease::Linear);
  // Lasts twice as long as the others and ends on an odd number. After a quarter second the plain
  // value would be 25.25, which snapping must make whole.
  UiTweens::DoAnchorPosX(panel, 101, 1.0f, true).SetEase(Ease::Linear);
  UiTweens::DoSizeDelta(panel, {200, 50}, 0.5f).SetEase(Ease::Linear);
  UiTweens::DoAnchorMax(panel, {1, 1}, 0.5f).SetEase(Ease::Linear);
  Frame(15);  // a quarter second
  EXPECT_NEAR(group->alpha(), 0.5f, 0.02f);
  // Halfway from white to red: green falls from 1 to 0 while red stays at 1.
  EXPECT_NEAR(image->color().g, 0.5f, 0.02f);
  float x = panel->anchoredPosition().x;
  EXPECT_EQ(x, std::round(x));  // snapping
  EXPECT_NEAR(x, 25, 1);
  // Sixty frames in all, one second, which completes the longest tween.
  Frame(45);
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  EXPECT_EQ(panel->sizeDelta(), (Vector2{200, 50}));
  EXPECT_EQ(panel->anchorMax(), (Vector2{1, 1}));
  EXPECT_FLOAT_EQ(panel->anchoredPosition().x, 101);
  // The group's alpha reaches the vertices: the panel still has a quad, but a fully transparent
  // one.
  EXPECT_FLOAT_EQ(UIDrawList::Current().quads[0].colors[0].a, 0);
}

TEST_F(UiTweensTest, ClipsReachTheTreeByName) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = Node(canvas->object(), "panel", {0, 0}, {100, 100});
  auto* group = panel->object().AddComponent<CanvasGroup>();
  const char* names[] = {"alpha", "anchoredPosition.y", "sizeDelta.x", "anchorMin.x"};
  for (const char* name : names) {
    // Goes from name to id to setter, the path by which a value is found without knowing its
    // component.
    const auto* set = AnimatedProperties::SetterOf(AnimatedProperties::Id(name));
    ASSERT_NE(set, nullptr) << name;
    (*set)(panel->object(), 0.25f);
  }
  EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
  EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 0.25f);
  EXPECT_FLOAT_EQ(panel->sizeDelta().x, 0.25f);
  EXPECT_FLOAT_EQ(panel->anchorMin().x, 0.25f);
}

TEST_F(UiTweensTest, TemplatesBuildInterfaceTrees) {
  auto parsed = ObjectTemplate::Parse(R"({
    "name": "Row",
    "components": [{"type": "RectTransform", "sizeDelta": {"x": 300, "y": 40}},
                   {"type": "HorizontalLayoutGroup", "spacing": 4, "padding": {"left": 2, "right": 2, "top": 0, "bottom": 0}},
                   {"type": "CanvasGroup", "alpha": 0.5}],
    "children": [{"name": "Label", "components": [{"type": "RectTransform"},
                  {"type": "Text", "text": "<b>Ann</b>", "markup": true, "fontSize": 20, "alignment": 513, "color": "#ff0000"}]}]
  })",
                                      "row.json");
  ASSERT_TRUE(parsed.ok()) << parsed.error().message;
  Canvas* canvas = MakeCanvas();
  Object* row = Instantiate(parsed.value(), &canvas->object());
  auto* text = row->Find("Label")->GetComponent<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->alignment(), TextAlignment::Left);
  // Three glyphs for "Ann" show that the markup flag was applied, as the tags would otherwise be
  // drawn too.
  ASSERT_EQ(text->geometry().glyphs.size(), 3u);
  EXPECT_TRUE(text->geometry().glyphs[0].bold);
  EXPECT_FLOAT_EQ(row->GetComponent<CanvasGroup>()->alpha(), 0.5f);
  EXPECT_FLOAT_EQ(row->GetComponent<HorizontalLayoutGroup>()->spacing, 4);
  const UIDrawList& list = UIDrawList::Current();
  // Only the label's glyphs make quads; the row has no graphic of its own.
  ASSERT_EQ(list.quads.size(), 3u);
  // The row's group alpha of 0.5 multiplies the text's opaque red.
  EXPECT_FLOAT_EQ(list.quads[0].colors[0].a, 0.5f);
  EXPECT_FLOAT_EQ(list.quads[0].colors[0].r, 1);
}

TEST_F(UiTweensTest, AWaveMovesGlyphsWithoutANewLayoutAndStopRestoresThem) {
  Canvas* canvas = MakeCanvas();
  RectTransform* node = Node(canvas->object(), "banner", {0, 0}, {300, 50});
  auto* text = node->object().AddComponent<Text>();
  text->SetText("GOAL");
  auto* wave = node->object().AddComponent<TextWave>();
  Frame();
  // Copied as a number before playing, because the wave overwrites these positions in place.
  const float rest = text->geometry().glyphs[1].positions[0].y;
  int layouts = text->layoutCount();
  wave->Play();
  // At 7/60 second with the default settings the first glyph is about 3.98 up and the second about
  // 3.29, so the two are clearly apart.
  Frame(7);
  auto& g = text->geometry().glyphs;
  EXPECT_NE(g[0].positions[0].y, g[1].positions[0].y);  // each glyph on its own phase
  EXPECT_EQ(text->layoutCount(), layouts);
  wave->Stop();
  // The stop takes effect at once, with no further frame.
  EXPECT_FLOAT_EQ(text->geometry().glyphs[1].positions[0].y, rest);
}

}  // namespace
}  // namespace engine
