// Interface costs on a 200-row scroll list (rows of an image and a label):
// an unchanged frame's layout and draw list (the aim: under 5 % of a full
// rebuild), a full rebuild of the layout and the draw list (under 5 % of a
// 60 Hz frame, 833 us), the same with every text laid out again too (new
// font metrics), and 1,000 hit tests.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/box_layout_group.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/content_size_fitter.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/font_metrics.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_rebuilder.h"
#include "platform/engine/ui/rect_mask_2d.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/screen.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/text.h"

namespace {

using namespace engine;

// Builds one fixed scene that every benchmark below shares: a 600 by 700 masked view holding a
// column of 200 rows, each with an image and a stretched label. It returns the content rectangle,
// the root that the rebuild benchmarks hand to the layout rebuilder. Objects are created in
// whichever engine is live, so callers construct their Engine first.
RectTransform* BuildList() {
  Screen::SetSize(1280, 720);
  Object::Create("EventSystem")->AddComponent<EventSystem>();
  Object* canvas = Object::Create("Canvas");
  canvas->AddComponent<Canvas>();
  Object* view = Object::Create("list", canvas);
  auto* view_rect = view->AddComponent<RectTransform>();
  view_rect->SetSizeDelta({600, 700});
  view->AddComponent<Image>();
  view->AddComponent<RectMask2D>();
  auto* scroll = view->AddComponent<ScrollRect>();
  Object* content = Object::Create("content", view);
  auto* content_rect = content->AddComponent<RectTransform>();
  // Anchored along the view's top edge with the pivot at its own top, the content takes its width
  // from the view and grows downwards as its height changes.
  content_rect->SetAnchors({0, 1}, {1, 1});
  content_rect->SetPivot({0.5f, 1});
  content_rect->SetSizeDelta({0, 0});
  scroll->content = content_rect;
  scroll->horizontal = false;
  auto* group = content->AddComponent<VerticalLayoutGroup>();
  group->spacing = 4;
  group->childControlHeight = true;
  group->childControlWidth = true;
  // Without forced expansion the rows keep their preferred 60 units instead of sharing out spare
  // height.
  group->childForceExpandHeight = false;
  // The content's height comes from its rows: 200 * 60 plus 199 gaps of 4 is 12,796 units before
  // any padding, against a view 700 high, so most rows lie outside the mask.
  content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  for (int i = 0; i < 200; ++i) {
    Object* row = Object::Create("row" + std::to_string(i), content);
    row->AddComponent<RectTransform>();
    row->AddComponent<Image>();
    row->AddComponent<LayoutElement>()->preferredHeight = 60;
    Object* label = Object::Create("label", row);
    auto* label_rect = label->AddComponent<RectTransform>();
    label_rect->SetAnchors({0, 0}, {1, 1});
    // With stretched anchors the size delta is relative to the parent, so the label is 20 units
    // narrower than its row and equally high.
    label_rect->SetSizeDelta({-20, 0});
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(24);
    text->SetAlignment(TextAlignment::Left);
    text->SetText("Player " + std::to_string(i) + " scored 3 goals");
  }
  // The result is dropped on purpose: this first call pays for the initial build here, outside the
  // callers' timed loops.
  UIDrawList::Current();
  return content_rect;
}

void BM_ScrollListUnchanged(benchmark::State& state) {
  Engine engine(EngineOptions{AudioOutput::Null});
  BuildList();
  for (auto _ : state) benchmark::DoNotOptimize(UIDrawList::Current().quads.size());
}
BENCHMARK(BM_ScrollListUnchanged);

void BM_ScrollListRebuild(benchmark::State& state) {
  Engine engine(EngineOptions{AudioOutput::Null});
  RectTransform* content = BuildList();
  for (auto _ : state) {
    // Only the layout is forced here; the draw list is brought up to date by the Current() call
    // that follows, so both belong to the timed work.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    benchmark::DoNotOptimize(UIDrawList::Current().quads.size());
  }
}
BENCHMARK(BM_ScrollListRebuild)->Unit(benchmark::kMicrosecond);

void BM_ScrollListRebuildWithTexts(benchmark::State& state) {
  Engine engine(EngineOptions{AudioOutput::Null});
  RectTransform* content = BuildList();
  // One metrics object serves all iterations, which keeps its allocation out of the measured time.
  auto metrics = std::make_shared<FixedFontMetrics>();
  for (auto _ : state) {
    SetFontMetrics(metrics);  // every text lays itself out again
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    benchmark::DoNotOptimize(UIDrawList::Current().quads.size());
  }
}
BENCHMARK(BM_ScrollListRebuildWithTexts)->Unit(benchmark::kMicrosecond);

void BM_1000HitTests(benchmark::State& state) {
  Engine engine(EngineOptions{AudioOutput::Null});
  BuildList();
  for (auto _ : state) {
    int hits = 0;
    // The points sweep x from 340 to 939 and y from 10 to 703 in steps of 7, the area of a 600 by
    // 700 rectangle centred on the 1280 by 720 screen. For example, i = 650 gives x = 390 and y =
    // 360.
    for (int i = 0; i < 1000; ++i)
      hits += EventSystem::RaycastTop({340.0f + (i % 600), 10.0f + (i * 7) % 700}) != nullptr;
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_1000HitTests)->Unit(benchmark::kMicrosecond);

}  // namespace
