/*
 * Drives a button with injected touches and keys, and checks its state, its colour and the events
 * it raises. The fixture places one button on a panel, gives it the Space key and logs each press
 * and release into heard_, so a test can compare the order and number of notifications. The last
 * test builds a second, labelled button of its own.
 */
#include "presentation/controls/touch_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/controls/controls_test_fixture.h"

namespace ts {
namespace {

using engine::Color;
using engine::InputInjector;
using engine::KeyCode;

class TouchButtonTest : public test::ControlsTest {
 protected:
  TouchButtonTest() {
    image_ = Panel(canvas_->object(), "Tackle", {600, -300}, {160, 160});
    button_ = image_->object().AddComponent<TouchButton>();
    button_->keyboardKey = KeyCode::Space;
    button_->onPressed.Add([this](TouchButton&) { heard_.push_back("pressed"); });
    button_->onReleased.Add([this](TouchButton&) { heard_.push_back("released"); });
    Frame();
  }
  engine::Image* image_;
  TouchButton* button_;
  std::vector<std::string> heard_;
  // Initialized before the constructor's body but after the base class, so the canvas is already
  // set up.
  const engine::Vector2 at_ = Px({600, -300});
};

TEST_F(TouchButtonTest, ATouchAndItsKeyMakeOnePressAndTheKeysReleaseEndsIt) {
  EXPECT_EQ(image_->color(), button_->backgroundColor) << "found its image as it woke";
  InputInjector::PointerDown(0, at_);
  Frame();
  // The button is already held by the finger, so the key must add no second "pressed".
  InputInjector::Key(KeyCode::Space, true);
  Frame();
  EXPECT_TRUE(button_->isPressed);
  EXPECT_EQ(image_->color(), button_->backgroundColorHeld);
  EXPECT_EQ(heard_, (std::vector<std::string>{"pressed"}));
  InputInjector::Key(KeyCode::Space, false);
  Frame();
  EXPECT_FALSE(button_->isPressed);
  // The key's release has already ended the press, so lifting the finger must add no second
  // "released".
  InputInjector::PointerUp(0, at_);
  Frame();
  EXPECT_EQ(heard_, (std::vector<std::string>{"pressed", "released"}));
  EXPECT_EQ(image_->color(), button_->backgroundColor);

  // Down and up arrive together, adding two entries to the two already heard.
  InputInjector::KeyPress(KeyCode::Space);
  Frame();
  EXPECT_EQ(heard_.size(), 4u) << "the key alone presses and releases";
}

TEST_F(TouchButtonTest, ALockedButtonRecordsItsPressWithoutColoursOrNotifications) {
  button_->SetButtonLocked(true);
  EXPECT_EQ(image_->color(), button_->backgroundColorLocked);
  InputInjector::PointerDown(0, at_);
  Frame();
  EXPECT_TRUE(button_->isPressed);
  EXPECT_TRUE(heard_.empty());
  EXPECT_EQ(image_->color(), button_->backgroundColorLocked);
  // Both colours are stored while locked but not painted; the checks below see them appear one by
  // one.
  button_->SetBackgroundColorHeld(Color::red());
  button_->SetBackgroundColor(Color::blue());
  EXPECT_EQ(image_->color(), button_->backgroundColorLocked) << "a locked button keeps its colour";
  // The finger has not gone up, so isPressed still holds and unlocking paints the new held colour.
  button_->SetButtonLocked(false);
  EXPECT_EQ(image_->color(), Color::red()) << "held";

  // Clears the press while the finger is down, so the normal colour, now blue, is painted rather
  // than the held one.
  button_->ChangeButtonActiveState(false);
  EXPECT_FALSE(button_->isPressed);
  EXPECT_FALSE(button_->IsButtonActive());
  EXPECT_EQ(image_->color(), Color::blue());
  button_->SetButtonActive(true);
  EXPECT_TRUE(button_->IsActive());
}

TEST_F(TouchButtonTest, ItsTextComesFromAChildWhenNotSet) {
  EXPECT_EQ(button_->GetText(), "") << "no text widget";
  engine::Object* o = engine::Object::Create("Labelled", &canvas_->object());
  // Kept inactive until the label exists and the button is added, so that Awake's search among the
  // children finds the text.
  o->SetActive(false);
  engine::Object* label = engine::Object::Create("Label", o);
  label->AddComponent<engine::RectTransform>();
  label->AddComponent<engine::Text>()->SetText("RUSH");
  auto* labelled = o->AddComponent<TouchButton>();
  o->SetActive(true);
  EXPECT_EQ(labelled->GetText(), "RUSH");
  labelled->SetText("DODGE");
  // Read from the child itself, to show that SetText writes through to the widget that was found.
  EXPECT_EQ(label->GetComponent<engine::Text>()->text(), "DODGE");
}

}  // namespace
}  // namespace ts
