/*
 * Drives a ButtonJoystick with injected touches and checks what a poller and the screen would see:
 * the shared JoystickValues, the callbacks, the colour and the draw order. The fixture builds one
 * button on the canvas and records its four events in heard_, in the order they arrive. Each test
 * injects pointer events and then runs a frame, because the assertions read the state after the
 * button has handled the input. Setters such as SetJoystickLocked are checked without a frame,
 * since they take effect at once.
 */
#include "presentation/controls/button_joystick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/controls/controls_test_fixture.h"

namespace ts {
namespace {

using engine::Color;
using engine::InputInjector;
using engine::Vector2;

class ButtonJoystickTest : public test::ControlsTest {
 protected:
  ButtonJoystickTest() {
    values_ = Values(200, 0.3f);
    button_ = MakeButtonJoystick(values_);
    // In canvas units, and half of the 80 units the nub can travel, so the first axis value a drag
    // can give is 0.5.
    button_->displacementBeforeActivating = 40;
    // A sibling drawn after it, to see the draw order change.
    Panel(canvas_->object(), "Other", {0, 0}, {10, 10});
    // The plain callbacks are added before the bindings, so the recorded order comes from the
    // button and not from the order of registration.
    button_->onPressed.Add([this](ButtonJoystick&) { heard_.push_back("pressed"); });
    button_->onPressedBinding.Add([this](ButtonJoystick&) { heard_.push_back("pressed binding"); });
    button_->onReleased.Add([this](ButtonJoystick&) { heard_.push_back("released"); });
    button_->onReleasedBinding.Add([this](ButtonJoystick&) { heard_.push_back("released binding"); });
    Frame();
  }
  Color Shown() const { return button_->buttonImage->color(); }
  // The button and its sibling are the canvas's two children, so index 1 is on top and index 0 at
  // the bottom. Without the sibling the button would be first and last at once and the check would
  // prove nothing.
  bool OnTop() const { return button_->object().GetSiblingIndex() == canvas_->object().childCount() - 1; }

  std::shared_ptr<JoystickValues> values_;
  ButtonJoystick* button_;
  std::vector<std::string> heard_;
  // Must match the position MakeButtonJoystick uses by default, or the presses miss the button.
  const Vector2 centre_ = Px({600, -200});
};

TEST_F(ButtonJoystickTest, ATapIsAPressAndADragPastTheThresholdMakesAStick) {
  EXPECT_FLOAT_EQ(button_->maxNubDisplacement(), 80) << "a stick of 200 over 2.5";
  InputInjector::PointerDown(0, centre_);
  Frame();
  EXPECT_TRUE(values_->active);
  EXPECT_EQ(heard_, (std::vector<std::string>{"pressed binding", "pressed"}));
  EXPECT_EQ(Shown(), button_->buttonColorHeld);
  EXPECT_TRUE(OnTop()) << "drawn last while pressed";

  InputInjector::PointerMove(0, centre_ + Vector2{39, 0});
  Frame();
  EXPECT_FALSE(button_->isJoystick()) << "below the threshold nothing changes";
  EXPECT_EQ(values_->axisValue, (Vector2{0, 0}));
  // The threshold is inclusive: 40 of 80 units gives an axis of 40 / 80 = 0.5.
  InputInjector::PointerMove(0, centre_ + Vector2{40, 0});
  Frame();
  EXPECT_TRUE(button_->isJoystick()) << "at the threshold the press becomes a stick";
  EXPECT_NEAR(values_->axisValue.x, 0.5f, 1e-4f);
  // The offset counts from the initial press, not from the last move: 20 / 80 = 0.25, under the
  // dead zone of 0.3, so the axis returns to zero.
  InputInjector::PointerMove(0, centre_ + Vector2{0, 20});
  Frame();
  EXPECT_EQ(values_->axisValue, (Vector2{0, 0})) << "a quarter lies inside the circular dead zone of 0.3";

  InputInjector::PointerUp(0, centre_ + Vector2{0, 20});
  Frame();
  EXPECT_FALSE(values_->active);
  EXPECT_EQ(heard_.back(), "released");
  EXPECT_EQ(heard_[heard_.size() - 2], "released binding");
  EXPECT_EQ(Shown(), button_->buttonColor);
  EXPECT_EQ(button_->object().GetSiblingIndex(), 0) << "drawn first once released";
}

TEST_F(ButtonJoystickTest, ALockHeldButtonIgnoresDragsAndTheReleaseUntilDisabled) {
  InputInjector::PointerDown(0, centre_);
  Frame();
  button_->SetJoystickLocked(true);
  EXPECT_EQ(Shown(), button_->buttonColorLocked);
  InputInjector::PointerMove(0, centre_ + Vector2{100, 0});
  Frame();
  EXPECT_FALSE(button_->isJoystick());
  InputInjector::PointerUp(0, centre_ + Vector2{100, 0});
  // A second pointer shows that the lock blocks new presses too, not just the events of the finger
  // that was already down.
  InputInjector::PointerDown(1, centre_);
  Frame();
  EXPECT_TRUE(values_->active) << "the release is ignored";
  EXPECT_EQ(heard_, (std::vector<std::string>{"pressed binding", "pressed"})) << "and so is another press";
  button_->SetEnabled(false);
  EXPECT_FALSE(values_->active);
  EXPECT_EQ(heard_.size(), 2u) << "disabling sends no release";

  button_->SetEnabled(true);
  // Nothing is pressed any more, so unlocking paints the normal colour rather than the held one.
  button_->SetJoystickLocked(false);
  EXPECT_EQ(Shown(), button_->buttonColor);
  button_->SetButtonColorHeld(Color::red());
  EXPECT_EQ(Shown(), button_->buttonColor) << "the held colour waits for a press";
  button_->SetButtonColor(Color::blue());
  EXPECT_EQ(Shown(), Color::blue());
}

TEST_F(ButtonJoystickTest, TheTouchZoneGrowsWhilePressedAndTheHighlightFollowsItsValues) {
  button_->changeTouchZoneOnPressed = true;
  button_->touchZoneSize = 400;
  button_->touchZoneSizeHeight = 300;
  // Bound after the button has been enabled, so the button has to look the image up when its
  // values change, not when it wakes.
  auto* highlight = Panel(button_->object(), "Highlight", {0, 0}, {10, 10});
  test::Bind(button_->highlightImage, highlight);
  values_->SetHighlight(true);
  EXPECT_TRUE(highlight->enabled());
  values_->SetHighlight(false);
  EXPECT_FALSE(highlight->enabled());

  InputInjector::PointerDown(0, centre_);
  Frame();
  EXPECT_EQ(button_->object().GetComponent<engine::RectTransform>()->sizeDelta(), (Vector2{400, 300}));
  InputInjector::PointerUp(0, centre_);
  Frame();
  // The released size is the stick's joystickSize of 200 in both directions.
  EXPECT_EQ(button_->object().GetComponent<engine::RectTransform>()->sizeDelta(), (Vector2{200, 200}));

  button_->SetEnabled(false);
  values_->SetHighlight(true);
  EXPECT_FALSE(highlight->enabled()) << "a disabled button no longer hears its values";
}

}  // namespace
}  // namespace ts
