/*
 * Drives buttons, toggles, sliders and input fields as a user would, through injected pointer, key
 * and text input that a following Frame processes. Direct calls are mixed in to compare them with
 * real input. The screen is 800 x 600 with y upwards, so a widget at the canvas centre is hit at
 * (400, 300), and one at (0, 100) at (400, 400). Listeners record what was raised, and tests check
 * those records as well as the final state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/clipboard.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/input_injector.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/ui/ui_test_support.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

class WidgetTest : public testing::UiTest {
 protected:
  WidgetTest() {
    Object::Create("EventSystem")->AddComponent<EventSystem>();
    canvas_ = MakeCanvas();
  }
  Canvas* canvas_;
};

TEST_F(WidgetTest, ButtonsClickOnlyWhenActiveAndInteractableAndTint) {
  Image* image = Panel(canvas_->object(), "play", {0, 0}, {100, 100});
  auto* button = image->object().AddComponent<Button>();
  int clicks = 0;
  ListenerId id = button->onClick.Add([&] { ++clicks; });
  // The only click that counts. Each of the next three is blocked by a different condition, undone
  // before the next is tried: the button's own flag, a group's flag, an inactive object.
  button->Click();
  button->interactable = false;
  button->Click();
  button->interactable = true;
  button->object().AddComponent<CanvasGroup>()->SetInteractable(false);
  button->Click();
  button->GetComponent<CanvasGroup>()->SetInteractable(true);
  button->object().SetActive(false);
  button->Click();
  EXPECT_EQ(clicks, 1);
  button->object().SetActive(true);
  button->onClick.Remove(id);
  // The button is usable again here, so the unchanged count proves that the listener was removed.
  button->Click();
  EXPECT_EQ(clicks, 1);

  InputInjector::PointerDown(0, {400, 300});
  Frame();
  EXPECT_EQ(image->color(), button->colors.pressedColor);
  InputInjector::PointerUp(0, {400, 300});
  button->SetInteractable(false);
  Frame();
  EXPECT_EQ(image->color(), button->colors.disabledColor);
}

TEST_F(WidgetTest, SpriteSwapShowsThePressedSpriteWhileHeld) {
  Image* image = Panel(canvas_->object(), "play", {0, 0}, {100, 100});
  auto normal = std::make_shared<Sprite>();
  auto pressed = std::make_shared<Sprite>();
  image->SetSprite(normal);
  auto* button = image->object().AddComponent<Button>();
  button->transition = Transition::SpriteSwap;
  button->spriteState.pressedSprite = pressed;
  InputInjector::PointerDown(0, {400, 300});
  Frame();
  // Compares shared pointers, so it must be the very same sprite and not an equal one.
  EXPECT_EQ(image->sprite(), pressed);
  InputInjector::PointerUp(0, {400, 300});
  Frame();
  EXPECT_EQ(image->sprite(), normal);
}

TEST_F(WidgetTest, TogglesAndSliders) {
  auto* toggle = Panel(canvas_->object(), "toggle", {-200, 0}, {50, 50})->object().AddComponent<Toggle>();
  std::vector<bool> seen;
  toggle->onValueChanged.Add([&](bool on) { seen.push_back(on); });
  InputInjector::Tap({200, 300});
  Frame();
  // Turns the toggle off silently so that the next call is a real change. The two entries are the
  // tap and that call.
  toggle->SetIsOnWithoutNotify(false);
  toggle->SetIsOn(true);
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));

  auto* slider = Panel(canvas_->object(), "slider", {0, 0}, {200, 20})->object().AddComponent<Slider>();
  RectTransform* fill = Node(slider->object(), "fill", {0, 0}, {0, 0});
  slider->fillRect = fill;
  std::vector<float> values;
  slider->onValueChanged.Add([&](float v) { values.push_back(v); });
  slider->SetMaxValue(3.5f);
  // Clamped to the maximum of 3.5, which also stretches the fill to the full width.
  slider->SetValue(10);
  EXPECT_FLOAT_EQ(slider->value(), 3.5f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 1);
  // The slider spans 300 to 500 on screen, so 350 is 50 / 200 of the way and gives 0.875.
  InputInjector::Tap({350, 300});  // a quarter along
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 3.5f / 4);
  // Rounds the current 0.875 to 1 at once and reports it.
  slider->SetWholeNumbers(true);
  EXPECT_FLOAT_EQ(slider->value(), 1);
  slider->SetValueWithoutNotify(3);
  // The reports were 3.5, 0.875 and 1; the quiet set to 3 added none.
  EXPECT_EQ(values.size(), 3u);
  slider->SetMinValue(2);
  slider->SetMaxValue(2);  // a range of zero reads its minimum
  EXPECT_FLOAT_EQ(slider->value(), 2);
  // With minimum and maximum equal there is no span to divide by, and the result is 0.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);
}

class InputFieldTest : public WidgetTest {
 protected:
  // Builds an image with a child text as the field's display, and logs each begin, end and
  // deselect under the field's name, so one log shows the order of events across several fields.
  InputField* Field(const std::string& name, Vector2 pos) {
    Image* image = Panel(canvas_->object(), name, pos, {200, 40});
    auto* field = image->object().AddComponent<InputField>();
    Object* label = Object::Create("text", &image->object());
    label->AddComponent<RectTransform>();
    field->textComponent = label->AddComponent<Text>();
    // The log outlives the fixture: fields still end their edits as the engine goes.
    auto log = log_;
    field->onBeginEdit.Add([log, name](InputFieldReason r) { log->push_back(name + " begin " + ReasonName(r)); });
    field->onEndEdit.Add([log, name](const std::string& text, InputFieldReason r) {
      log->push_back(name + " end " + ReasonName(r) + " " + text);
    });
    field->onDeselect.Add([log, name](const std::string& text) { log->push_back(name + " deselect " + text); });
    return field;
  }
  std::shared_ptr<Log> log_ = std::make_shared<Log>();
};

TEST_F(InputFieldTest, TypingBackspaceAndQuietSets) {
  InputField* field = Field("name", {0, 0});
  int changes = 0, backspaces = 0;
  field->onValueChanged.Add([&](const std::string&) { ++changes; });
  field->onSpecialKey.Add([&](SpecialKey k) { backspaces += k == SpecialKey::BACKSPACE; });
  field->SetTextWithoutNotify("quiet");
  EXPECT_EQ(changes, 0);
  field->SetTextWithoutNotify("");
  field->ActivateInputField();
  InputInjector::Text("abc");
  // One character in two bytes; the backspace after it must remove both.
  InputInjector::Text("\xC3\xA9");
  InputInjector::KeyPress(KeyCode::Backspace);
  Frame();
  EXPECT_EQ(field->text(), "abc");
  EXPECT_EQ(field->textComponent->text(), "abc");
  // One change per input event, not per character: "abc", the accented letter and the backspace.
  EXPECT_EQ(changes, 3);
  field->SetTextWithoutNotify("");
  InputInjector::KeyPress(KeyCode::Backspace);
  Frame();
  // The key is reported even when the field is empty and there is nothing to delete.
  EXPECT_EQ(backspaces, 2);
  field->characterLimit = 4;
  // Cut to the first four characters; the field is then full, so the bad byte after it adds
  // nothing.
  InputInjector::Text("abcdef");
  InputInjector::Text("\xFF");
  Frame();
  EXPECT_EQ(field->text(), "abcd");
  field->SetTextWithoutNotify("");
  InputInjector::Text("\xFF");
  Frame();
  // With room available, the bad byte is stored as U+FFFD, three bytes in UTF-8.
  EXPECT_EQ(field->text(), "\xEF\xBF\xBD");
}

TEST_F(InputFieldTest, EditsBeginAndEndForTheirReasons) {
  InputField* a = Field("a", {0, 100});
  Field("b", {0, 0});
  InputInjector::Tap({400, 400});  // tap a
  Frame();
  InputInjector::Text("x");
  InputInjector::KeyPress(KeyCode::Tab);  // on to b
  Frame();
  InputInjector::KeyPress(KeyCode::Return);
  Frame();
  a->ActivateInputField();
  InputInjector::KeyPress(KeyCode::Escape);
  Frame();
  a->ActivateInputField();
  // Both fields cover x from 300 to 500, so this tap lands on neither.
  InputInjector::Tap({50, 50});  // the stage
  Frame();
  a->ActivateInputField();
  a->DeactivateInputField();
  a->ActivateInputField();
  // Deactivating the object ends the edit and logs the same reason as the explicit call above.
  a->object().SetActive(false);
  // Each edit logs begin, end and deselect in that order. Field b was left empty, hence the
  // trailing spaces in its entries, while the x typed into a stays through all its later edits.
  EXPECT_EQ(*log_, (Log{"a begin user_select",          "a end keyboard_next x",          "a deselect x",
                       "b begin keyboard_next",        "b end keyboard_done ",           "b deselect ",
                       "a begin programmatic_select",  "a end keyboard_cancel x",        "a deselect x",
                       "a begin programmatic_select",  "a end user_deselect x",          "a deselect x",
                       "a begin programmatic_select",  "a end programmatic_deselect x",  "a deselect x",
                       "a begin programmatic_select",  "a end programmatic_deselect x",  "a deselect x"}));
}

TEST_F(InputFieldTest, CompositionAndPaste) {
  InputField* field = Field("chat", {0, 0});
  field->ActivateInputField();
  InputInjector::Text("hi ");
  // Text still being composed appears in the label but is not yet part of the field's value.
  InputInjector::Composition("ni");
  Frame();
  EXPECT_EQ(field->text(), "hi ");
  EXPECT_EQ(field->textComponent->text(), "hi ni");
  // Committed text takes the place of the composition, so "ni" must vanish from the label.
  InputInjector::Text("\xE4\xBD\xA0");  // the commit
  Frame();
  EXPECT_EQ(field->text(), "hi \xE4\xBD\xA0");
  EXPECT_EQ(field->textComponent->text(), "hi \xE4\xBD\xA0");
  Clipboard::SetText("pasted\nline");
  InputInjector::Key(KeyCode::LeftControl, true);
  InputInjector::KeyPress(KeyCode::V);
  // Down, V and up are all queued before one frame, so the field must see control as held at the
  // moment of the V, not at the end of the frame.
  InputInjector::Key(KeyCode::LeftControl, false);
  Frame();
  // The line break in the pasted text is dropped and the two parts are joined.
  EXPECT_EQ(field->text(), "hi \xE4\xBD\xA0pastedline");
  field->contentType = ContentType::IntegerNumber;
  field->SetTextWithoutNotify("");
  InputInjector::Text("-1a2-");
  Frame();
  // The letter is refused, and so is the second minus, since a sign fits only at the front.
  EXPECT_EQ(field->text(), "-12");
}

}  // namespace
}  // namespace engine
