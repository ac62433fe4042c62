/*
 * Drives the button with injected pointer input on a canvas and records its notifications in
 * order. A larger engine button lies behind it, so input that the button refuses is heard from
 * there. Injected events take effect when Frame runs, so each expectation about pointer input
 * follows a Frame call. Direct calls such as SetInteractable, Press and Hide act at once. A small
 * panel records the show and hide hooks of the shared Widget base.
 */
#include "frontend/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/input_injector.h"
#include "platform/engine/ui/ui_test_support.h"

namespace ts {
namespace {

using engine::Color;
using engine::InputInjector;

class HookedPanel : public Widget {
 public:
  // Has to be set before the first Show or Hide, since the hooks write through it unchecked.
  std::vector<std::string>* heard = nullptr;
  void OnShow() override { heard->push_back("show"); }
  void OnHide() override { heard->push_back("hide"); }
};

class KitButtonTest : public engine::testing::UiTest {
 protected:
  KitButtonTest() {
    engine::Object::Create("EventSystem")->AddComponent<engine::EventSystem>();
    canvas_ = MakeCanvas();
    behind_ = Panel(canvas_->object(), "Behind", {0, 0}, {200, 200});
    behind_->object().AddComponent<engine::Button>()->onClick.Add([this] { heard_.push_back("behind"); });
    engine::Image* image = Panel(canvas_->object(), "Play", {0, 0}, {100, 100});
    // Kept inactive while the button is added and configured, because waking derives pressedColor
    // from color and paints the background. Activating it afterwards makes it wake with these
    // values instead of the defaults.
    image->object().SetActive(false);
    button_ = image->object().AddComponent<Button>();
    button_->color = {1, 0.5f, 0, 1};
    button_->backgroundImage.target = engine::Weak<engine::Image>(image);
    image->object().SetActive(true);
    button_->onPressed.Add([this] { heard_.push_back("pressed"); });
    button_->onReleased.Add([this] { heard_.push_back("released"); });
    button_->onClicked.Add([this] { heard_.push_back("clicked"); });
    image_ = image;
  }
  engine::Canvas* canvas_;
  engine::Image* behind_;
  engine::Image* image_;
  Button* button_;
  std::vector<std::string> heard_;
};

TEST_F(KitButtonTest, PressReleaseAndClickWithTheirColours) {
  // Each colour channel is multiplied by 0.7, so green goes from 0.5 to 0.35 and alpha stays 1.
  EXPECT_EQ(button_->pressedColor, (Color{0.7f, 0.35f, 0, 1})) << "derived as it wakes";
  EXPECT_EQ(image_->color(), button_->color);
  InputInjector::PointerDown(0, {400, 300});
  Frame();
  EXPECT_TRUE(button_->IsPressed());
  EXPECT_EQ(image_->color(), button_->pressedColor);
  InputInjector::PointerUp(0, {400, 300});
  Frame();
  EXPECT_EQ(heard_, (std::vector<std::string>{"pressed", "released", "clicked"}));
  EXPECT_EQ(image_->color(), button_->color);
}

TEST_F(KitButtonTest, ANonInteractableButtonReleasesOnceAndLetsInputThrough) {
  InputInjector::PointerDown(0, {400, 300});
  Frame();
  button_->SetInteractable(false);
  // The repeated call changes nothing, so no second release is heard.
  button_->SetInteractable(false);
  EXPECT_EQ(heard_, (std::vector<std::string>{"pressed", "released"}));
  EXPECT_EQ(image_->color(), button_->disabledColor);
  InputInjector::PointerUp(0, {400, 300});
  Frame();
  // The pointer held since the start has gone up by now; clearing the list leaves only what the
  // tap causes.
  heard_.clear();
  InputInjector::Tap(engine::Vector2{400, 300});
  Frame();
  EXPECT_EQ(heard_, (std::vector<std::string>{"behind"})) << "the ray filter lets the tap through";
  button_->SetInteractable(true);
  EXPECT_EQ(image_->color(), button_->color);
}

TEST_F(KitButtonTest, HidingAHeldButtonReleasesItAndShowAndHideRunTheirHooksOnce) {
  // Pressed by a direct call, so no pointer is involved and the release can come only from hiding.
  button_->Press({0, 0});
  button_->Hide();
  EXPECT_FALSE(button_->IsPressed());
  EXPECT_EQ(heard_, (std::vector<std::string>{"pressed", "released"}));

  std::vector<std::string> hooks;
  auto* panel = engine::Object::Create("panel", &canvas_->object())->AddComponent<HookedPanel>();
  panel->heard = &hooks;
  // The panel starts visible, so Show adds nothing. The first Hide is heard, the second is not,
  // and Toggle shows the panel again.
  panel->Show();
  panel->Hide();
  panel->Hide();
  panel->Toggle();
  EXPECT_EQ(hooks, (std::vector<std::string>{"hide", "show"}));
  EXPECT_TRUE(panel->IsVisible());
}

}  // namespace
}  // namespace ts
