/*
 * Checks the stick at two levels. The StickMotion tests call AxisValue and ChaseStep directly with
 * plain numbers, while the JoystickTest cases build a whole widget, inject pointer events and step
 * frames to see the values object, the nub and the base change together. Expected positions are in
 * screen pixels, so several cases repeat or finish at a canvas scale of 2 to show that units and
 * pixels are not mixed up.
 */
#include "presentation/controls/joystick.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/curve.h"
#include "presentation/controls/controls_test_fixture.h"
#include "presentation/controls/stick_motion.h"

namespace ts {
namespace {

using engine::InputInjector;
using engine::Vector2;

TEST(StickMotion, AxisValueByDeadZoneAndCurve) {
  struct Case {
    const char* what;
    DeadZoneShape zone;
    float deadZone;
    int curve;  // 0 none, 1 as a scale, 2 as the output length
    Vector2 axis;
    Vector2 expected;
  };
  // The circular rows compare lengths: (0.25, 0.25) is about 0.354 long and passes 0.3, while
  // (0.2, 0.2) is about 0.283 and does not. In the curve rows the axis is 0.5 long and the linear
  // curve gives 0.25 there: as a scale that makes (0.075, 0.1), as a length along (0.6, 0.8) it
  // makes (0.15, 0.2). Their dead zone of 0.9 would swallow the axis if it applied together with a
  // curve.
  const Case cases[] = {
      {"square zeroes inside on both axes", DeadZoneShape::Square, 0.3f, 0, {0.29f, 0.29f}, {0, 0}},
      {"square passes one axis outside", DeadZoneShape::Square, 0.3f, 0, {0.31f, 0}, {0.31f, 0}},
      {"circular passes a long diagonal", DeadZoneShape::Circular, 0.3f, 0, {0.25f, 0.25f}, {0.25f, 0.25f}},
      {"circular zeroes a short one", DeadZoneShape::Circular, 0.3f, 0, {0.2f, 0.2f}, {0, 0}},
      {"a curve scales the axis", DeadZoneShape::Square, 0.9f, 1, {0.3f, 0.4f}, {0.075f, 0.1f}},
      {"a curve as output sets the length", DeadZoneShape::Square, 0.9f, 2, {0.3f, 0.4f}, {0.15f, 0.2f}},
      {"as output, a vanishing axis has no direction", DeadZoneShape::Square, 0, 3, {0.000001f, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    JoystickValues v;
    v.deadZoneValue = c.deadZone;
    if (c.curve > 0) {
      v.useSensitivityCurve = true;
      v.useSensitivityCurveAsOutput = c.curve >= 2;
      // Curve 3 is a constant 0.5 used as output, so a near-zero axis would jump to half length if
      // it were given a direction.
      v.sensitivityCurve = c.curve == 3 ? engine::Curve::Constant(0, 1, 0.5f) : engine::Curve::Linear(0, 0, 1, 0.5f);
    }
    // The axis goes in as a nub offset in pixels with a reach of 50, so 0.3 is passed as 15.
    const Vector2 got = AxisValue(v, c.axis * 50, 50, c.zone);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << c.what;
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << c.what;
  }
}

TEST(StickMotion, TheChaseReachesItsSpeedAtHalfAStickBeyondTheNub) {
  // Pixels against pixels: the stick's size is its units times the canvas's scale.
  for (float scale : {1.0f, 2.0f}) {
    const float stickPixels = 200 * scale;
    // Speed follows the square of the excess relative to half a stick: 0.25 / 0.5 squared is 0.25,
    // giving 100 of 400. Two sticks beyond is capped at 400.
    for (auto [beyond, speed] : {std::pair{0.5f, 400.0f}, std::pair{0.25f, 100.0f}, std::pair{2.0f, 400.0f}}) {
      // The last argument is half a second, so a speed of 400 gives a step of 200.
      const Vector2 step = ChaseStep({100 + beyond * stickPixels, 100}, {100, 100}, stickPixels, 400, 0.5f);
      EXPECT_NEAR(step.x, speed * 0.5f, 1e-3f) << "scale " << scale << ", " << beyond << " of a stick beyond";
      EXPECT_EQ(step.y, 0);
    }
  }
  EXPECT_EQ(ChaseStep({100, 100}, {100, 100}, 200, 400, 1).x, 0) << "no direction, no move";
}

class JoystickTest : public test::ControlsTest {};

TEST_F(JoystickTest, TheNubFollowsTheFingerUpToItsReachAndDecaysAfterTheRelease) {
  auto values = Values(200, 0.05f);
  Joystick* stick = MakeJoystick(values);
  Frame();
  EXPECT_FLOAT_EQ(stick->maxNubDisplacement(), 50);
  EXPECT_EQ(stick->bgRect->sizeDelta(), (Vector2{200, 200}));
  EXPECT_EQ(stick->nubRect->sizeDelta(), (Vector2{100, 100}));
  const Vector2 centre = Px({-500, -200});
  InputInjector::PointerDown(0, centre);
  // With a reach of 50, an offset of (20, 10) reads as (0.4, 0.2).
  InputInjector::PointerMove(0, centre + Vector2{20, 10});
  Frame();
  EXPECT_TRUE(values->active);
  EXPECT_NEAR(values->axisValue.x, 0.4f, 1e-4f);
  EXPECT_NEAR(values->axisValue.y, 0.2f, 1e-4f);
  EXPECT_TRUE(values->HasInput());

  InputInjector::PointerMove(0, centre + Vector2{300, 0});
  Frame();
  EXPECT_NEAR(stick->nubRect->anchoredPosition().x, 50, 1e-3f) << "the nub stops at its reach";
  EXPECT_NEAR(values->axisValue.x, 1, 1e-5f);
  EXPECT_GT(values->holdTime, 0);

  InputInjector::PointerUp(0, centre + Vector2{300, 0});
  Frame();
  EXPECT_FALSE(values->active);
  EXPECT_NEAR(values->lastAxisValue.x, 1, 1e-5f);
  // The axis goes from 1 to 0.1 in this frame and would be 0.01 in the next, which the dead zone
  // turns into exactly 0.
  EXPECT_NEAR(values->axisValue.x, 0.1f, 1e-5f) << "the first frame after the release keeps a tenth";
  Frame();
  EXPECT_EQ(values->axisValue, (Vector2{0, 0})) << "0.01 lies inside the dead zone of 0.05";
}

TEST_F(JoystickTest, FocusLossDropsTheHeldStickAtOnce) {
  for (bool pause : {false, true}) {
    auto values = Values(200, 0.05f);
    Joystick* stick = MakeJoystick(values);
    Frame();
    const Vector2 centre = Px({-500, -200});
    InputInjector::PointerDown(0, centre);
    // 80 pixels exceed the reach of 50, so the stick is fully deflected when the press is dropped.
    InputInjector::PointerMove(0, centre + Vector2{0, 80});
    Frame();
    ASSERT_TRUE(values->HasInput());
    if (pause) {
      InputInjector::Pause(true);
    } else {
      InputInjector::Focus(false);
    }
    Frame();
    EXPECT_FALSE(values->active) << (pause ? "pause" : "focus");
    // Exactly zero after one frame, where an ordinary release would still leave a tenth.
    EXPECT_EQ(values->axisValue, (Vector2{0, 0}));
    EXPECT_EQ(stick->nubRect->anchoredPosition(), (Vector2{0, 0}));
    // Both states are restored whichever was changed, and the stick is destroyed, so the second
    // pass starts fresh.
    InputInjector::Focus(true);
    InputInjector::Pause(false);
    engine::Destroy(&stick->object());
    Frame();
  }
}

TEST_F(JoystickTest, AFloatingBaseChasesAtTheSpeedOfItsSquaredExcessAtEveryCanvasScale) {
  struct Case {
    float scale;
    float beyond;  // stick sizes beyond the nub
    float speed;   // pixels per second
  };
  for (Case c : {Case{1, 0.5f, 400}, Case{1, 0.25f, 100}, Case{2, 0.5f, 400}, Case{2, 0.25f, 100}}) {
    canvas_->SetScaleFactor(c.scale);
    auto values = Values(200, 0.05f, false);
    // Dividing by the scale keeps the stick at the same pixels: on a 1920 by 1080 screen its
    // centre is (960 - 250, 540 - 100) = (710, 440), the press point below.
    Joystick* stick = MakeJoystick(values, {-250 / c.scale, -100 / c.scale}, {300, 300});
    // Steps this short settle the state with almost no chase: even 400 pixels per second covers
    // only 0.04 pixels.
    engine_.Step(0.0001f);
    const Vector2 press{710, 440};
    InputInjector::PointerDown(0, press);
    engine_.Step(0.0001f);
    EXPECT_NEAR(WorldPivot(*stick->bgRect.get()).x, press.x, 1e-3f) << "a floating base jumps under the finger";
    // The nub reaches a quarter stick; the finger is `beyond` sticks further.
    const float reach = 50 * c.scale, stickPx = 200 * c.scale;
    // At scale 2 the reach is 100 pixels and the stick 400, so half a stick beyond puts the finger
    // 300 pixels from the press.
    InputInjector::PointerMove(0, press + Vector2{reach + c.beyond * stickPx, 0});
    engine_.Step(0.0001f);
    const float before = WorldPivot(*stick->bgRect.get()).x;
    engine_.Step(0.01f);
    const float moved = WorldPivot(*stick->bgRect.get()).x - before;
    // The excess shrinks slightly as the base catches up, hence a tolerance of one per cent.
    EXPECT_NEAR(moved / 0.01f, c.speed, c.speed * 0.01f) << "scale " << c.scale << ", " << c.beyond;
    InputInjector::PointerUp(0, press);
    engine::Destroy(&stick->object());
    Frame();
  }
}

TEST_F(JoystickTest, AFloatingMoveStickKeepsToTheLowerLeftOfTheScreen) {
  auto values = Values(200, 0.05f, false);
  Joystick* stick = MakeJoystick(values, {-500, -200}, {900, 1000});
  Frame();
  struct Case {
    Vector2 finger;
    Vector2 expected;
  };
  // The bounds are 1920 * 0.5 - 100 = 860 and 1080 * 0.65 - 100 = 602 at the top, and 100 at the
  // bottom. The third finger breaks the upper bound in x and the lower one in y.
  for (Case c : {Case{{1900, 1070}, {860, 602}}, Case{{5, 5}, {100, 100}}, Case{{1900, 20}, {860, 100}}}) {
    InputInjector::PointerDown(0, {460, 340});
    Frame();
    InputInjector::PointerMove(0, c.finger);
    // The chase has a limited speed, so many frames are needed for the base to arrive at its
    // bound.
    Frame(400);
    const Vector2 base = WorldPivot(*stick->bgRect.get());
    EXPECT_NEAR(base.x, c.expected.x, 1e-3f) << c.finger.x << ", " << c.finger.y;
    EXPECT_NEAR(base.y, c.expected.y, 1e-3f) << c.finger.x << ", " << c.finger.y;
    InputInjector::PointerUp(0, c.finger);
    Frame();
  }
  EXPECT_EQ(stick->GetClampedFloatingJoystickPos({500, 400}, 100), (Vector2{500, 400})) << "inside stays";
}

TEST_F(JoystickTest, TheEmoteStickRecentresOnItsFirstPressAndReturnsToRestOnRelease) {
  auto values = Values(200, 0.3f);
  Joystick* stick = MakeJoystick(values, {500, -200}, {600, 600});
  stick->isEmoteJoystick = true;
  engine::RectTransform* limits = Node(stick->object(), "Limits", {0, 0}, {200, 100});
  test::Bind(stick->floatingJoystickLimitsRect, limits);
  Frame();
  const Vector2 rest = Px({500, -200});
  test::ExpectNear(WorldPivot(*stick->bgRect.get()), rest, "");
  const Vector2 press = rest + Vector2{-150, 120};
  InputInjector::PointerDown(0, press);
  Frame();
  test::ExpectNear(WorldPivot(*stick->bgRect.get()), press, "re-centred under the finger");
  // The base moved to the press point, so the finger is at its centre and the axis is zero despite
  // the distance from rest.
  EXPECT_EQ(values->axisValue, (Vector2{0, 0}));
  // 60 pixels pass the reach of 50, giving a full axis and a chance for the base to chase, which
  // it must not take.
  InputInjector::PointerMove(0, press + Vector2{0, 60});
  Frame();
  EXPECT_NEAR(values->axisValue.y, 1, 1e-5f);
  test::ExpectNear(WorldPivot(*stick->bgRect.get()), press, "a fixed emote stick does not chase");
  InputInjector::PointerUp(0, press + Vector2{0, 60});
  Frame();
  test::ExpectNear(WorldPivot(*stick->bgRect.get()), rest, "");
  test::ExpectNear(stick->pointerPos(), rest, "");
  // Its floating bounds are the limits rectangle in pixels, whatever the canvas's scale.
  canvas_->SetScaleFactor(2);
  // Measured after the scale change, because the rectangle's place on the screen moves with it.
  const Vector2 centre = WorldPivot(*limits);
  // Half of 200 by 100 at scale 2 is 200 by 100 pixels, so (500, -500) is cut to (200, -100). The
  // margin of 100 plays no part here.
  test::ExpectNear(stick->GetClampedFloatingJoystickPos(centre + Vector2{500, -500}, 100), centre + Vector2{200, -100}, "");
}

TEST_F(JoystickTest, HiddenSticksLetTouchesThroughAndShowBringsTheAuthoredAlphaBack) {
  auto values = Values(200, 0.05f);
  values->isHidden = true;
  Joystick* stick = MakeJoystick(values);
  // Set before the first frame, because Start records this alpha and then hides the stick.
  stick->canvasGroup->SetAlpha(0.6f);
  Frame();
  EXPECT_EQ(stick->canvasGroup->alpha(), 0);
  EXPECT_FALSE(stick->canvasGroup->blocksRaycasts());
  // The hidden group does not block raycasts, so this press never reaches the stick.
  InputInjector::PointerDown(0, Px({-500, -200}));
  Frame();
  EXPECT_FALSE(values->active);
  InputInjector::PointerUp(0, Px({-500, -200}));
  stick->ShowJoystick();
  EXPECT_FLOAT_EQ(stick->canvasGroup->alpha(), 0.6f);
  EXPECT_TRUE(stick->canvasGroup->interactable());
  Frame();
  InputInjector::PointerDown(0, Px({-500, -200}));
  Frame();
  EXPECT_TRUE(values->active);
}

}  // namespace
}  // namespace ts
