/*
 * Checks the slider's arithmetic on its own, then the whole component under injected touches. The
 * first two tests call the static functions with plain numbers and need no scene. The last builds
 * a pad, track and handle, and follows one finger through press, glide, drag past the end and
 * release, reading results from the shared config and the handle's transform.
 */
#include "presentation/controls/slider_pad.h"

#include <gtest/gtest.h>

#include "presentation/controls/controls_test_fixture.h"

namespace ts {
namespace {

using engine::InputInjector;
using engine::Vector2;

TEST(SliderPadValue, ByHandlePlaceAndAZeroWidthTrack) {
  struct Case {
    float handleX, halfWidth, expected;
  };
  // Places 300 and -300 lie off the track and clamp to 1 and 0; the last case has no width and
  // must read 0 without dividing.
  for (Case c : {Case{0, 200, 0.5f}, Case{-200, 200, 0}, Case{200, 200, 1}, Case{100, 200, 0.75f}, Case{300, 200, 1},
                 Case{-300, 200, 0}, Case{5, 0, 0}})
    EXPECT_FLOAT_EQ(SliderPad::ValueOf(c.handleX, c.halfWidth), c.expected) << c.handleX << " on " << c.halfWidth;
}

TEST(SliderPadValue, TheHandleStepsAtMostTheGapLeft) {
  SliderPadConfig c;
  c.Width = 400;
  c.slidingSpeed = 1000;
  EXPECT_FLOAT_EQ(SliderPad::Step(c, 0, 100, 0.05f), 50) << "speed x time";
  EXPECT_FLOAT_EQ(SliderPad::Step(c, 0, -100, 0.05f), -50);
  // The full step would be 50, but only 10 are left.
  EXPECT_FLOAT_EQ(SliderPad::Step(c, 90, 100, 0.05f), 10) << "no overshoot";
  EXPECT_FLOAT_EQ(SliderPad::Step(c, 100, 100, 0.05f), 0);
  // The gap of 200 is half the width, so the linear curve gives 0.5 and the step is 1000 * 0.05 *
  // 0.5 = 25.
  c.slidingSpeedCurve = engine::Curve::Linear(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(SliderPad::Step(c, 0, 200, 0.05f), 25) << "the curve over distance / width";
}

class SliderPadTest : public test::ControlsTest {};

TEST_F(SliderPadTest, TheHandleGlidesToTheFingerAndSettlesOnIt) {
  auto config = std::make_shared<SliderPadConfig>();
  config->Width = 400;
  config->slidingSpeed = 1000;
  engine::Image* pad = Panel(canvas_->object(), "Zoom", {0, -400}, {500, 120});
  engine::Object& o = pad->object();
  o.AddComponent<engine::CanvasGroup>();
  engine::RectTransform* track = Node(o, "Track", {0, 0}, {10, 10});
  track->object().AddComponent<engine::Image>()->raycastTarget = false;
  engine::RectTransform* handle = Node(track->object(), "Handle", {0, 0}, {60, 60});
  handle->object().AddComponent<engine::Image>()->raycastTarget = false;
  // Inactive while the slider is added and bound, so that Awake finds its config, track and
  // handle.
  o.SetActive(false);
  auto* slider = o.AddComponent<SliderPad>();
  slider->config.asset = config;
  test::Bind(slider->backing, track);
  test::Bind(slider->handler, handle);
  o.SetActive(true);
  Frame();
  // The track was made 10 by 10; waking sizes it from the config, 80 being the default Height.
  EXPECT_EQ(track->sizeDelta(), (Vector2{400, 80}));
  EXPECT_FLOAT_EQ(config->Value, 0.5f);
  EXPECT_FLOAT_EQ(o.GetComponent<engine::CanvasGroup>()->alpha(), config->alphaNormal);

  const Vector2 target = Px({150, -400});
  InputInjector::PointerDown(0, target);
  Frame();
  EXPECT_TRUE(config->Active);
  EXPECT_FLOAT_EQ(handle->object().localScale().x, config->HandlerSizeActive);
  // At 1000 units per second the 150 units take 0.15 s of frame time, after which the handle must
  // rest on the finger.
  for (int i = 0; i < 30; ++i) {
    const float before = handle->anchoredPosition().x;
    Frame();
    EXPECT_LE(handle->anchoredPosition().x, 150 + 1e-3f) << "never past the finger";
    EXPECT_GE(handle->anchoredPosition().x, before);
  }
  EXPECT_NEAR(handle->anchoredPosition().x, 150, 1e-3f);
  // The handle is 150 right of centre on a half-width of 200: (200 + 150) / 400.
  EXPECT_NEAR(config->Value, 350.0f / 400, 1e-5f);
  // The finger is far beyond the right end, so the target clamps to 200.
  InputInjector::PointerMove(0, Px({900, -400}));
  Frame(30);
  EXPECT_NEAR(config->Value, 1, 1e-5f) << "the target keeps to the track";
  InputInjector::PointerUp(0, Px({900, -400}));
  Frame();
  EXPECT_FALSE(config->Active);
  EXPECT_FLOAT_EQ(handle->object().localScale().x, config->HandlerSizeNormal);
}

}  // namespace
}  // namespace ts
