/*
 * Drives one JoystickButton through a press, a drag and a release with injected pointer events.
 * The fixture builds the button with its nub and pointer area, and collects each raised value in
 * values_ for the test to compare.
 */
#include "presentation/controls/joystick_button.h"

#include <gtest/gtest.h>

#include <vector>

#include "presentation/controls/controls_test_fixture.h"

namespace ts {
namespace {

using engine::InputInjector;
using engine::Vector2;

class JoystickButtonTest : public test::ControlsTest {
 protected:
  JoystickButtonTest() {
    engine::Image* image = Panel(canvas_->object(), "Look", {0, 0}, {800, 800});
    engine::Object& o = image->object();
    engine::RectTransform* area = Node(o, "Area", {0, 0}, {200, 200});
    engine::RectTransform* knob = Node(area->object(), "Stick", {0, 0}, {80, 80});
    engine::Object* pointerArea = engine::Object::Create("PointerArea", &o);
    // The object stays inactive while components are added and bound, so that
    // JoystickButton::Awake finds its nub when the object is activated below.
    o.SetActive(false);
    nub_ = o.AddComponent<Nub>();
    test::Bind(nub_->areaTransform, area);
    test::Bind(nub_->stickTransform, knob);
    button_ = o.AddComponent<JoystickButton>();
    test::Bind(button_->backgroundImage, image);
    test::Bind(button_->pivotTransform, &image->rectTransform());
    test::Bind(button_->nub, nub_);
    button_->pointerArea.target = engine::Weak<engine::Object>(pointerArea);
    o.SetActive(true);
    button_->onJoystickValueChanged.Add([this](Vector2 v) { values_.push_back(v); });
    Frame();
  }
  Nub* nub_;
  JoystickButton* button_;
  std::vector<Vector2> values_;
};

TEST_F(JoystickButtonTest, APressAtTwiceTheAreaGivesLengthOneAndTheReleaseZero) {
  EXPECT_FALSE(nub_->areaTransform->object().activeSelf()) << "the nub's area hides as it wakes";
  const Vector2 centre = Px({0, 0});
  InputInjector::PointerDown(0, centre + Vector2{0, 400});
  Frame();
  // A press without a move raises the event exactly once.
  ASSERT_EQ(values_.size(), 1u);
  test::ExpectNear(values_[0], {0, 1}, "twice the area size, up");
  EXPECT_TRUE(button_->IsPressed());
  EXPECT_TRUE(nub_->areaTransform->object().activeSelf());
  EXPECT_TRUE(button_->pointerArea->activeSelf());
  // The area is 200 wide and the stick 80, so full deflection moves it (200 - 80) / 2 = 60.
  test::ExpectNear(nub_->stickTransform->anchoredPosition(), {0, 60}, "value x (area - stick) / 2");

  // The pivot is the panel's centre and joystickAreaSize keeps its default of 200, so -100 gives
  // -0.5.
  InputInjector::PointerMove(0, centre + Vector2{-100, 0});
  Frame();
  test::ExpectNear(button_->GetStickPosition(), {-0.5f, 0}, "half the area, left");
  InputInjector::PointerUp(0, centre + Vector2{-100, 0});
  Frame();
  // Only the last value is checked, since the drag has added its own before it.
  test::ExpectNear(values_.back(), {0, 0}, "the release");
  EXPECT_FALSE(button_->IsPressed());
  EXPECT_FALSE(button_->pointerArea->activeSelf());
  EXPECT_EQ(button_->backgroundImage->color(), button_->color);
}

}  // namespace
}  // namespace ts
