// The authored control panel (content/client/prefabs/control_panel.json):
// it loads, wires every part, and plays as the controls do.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/engine/object_template.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/ui_tweens.h"
#include "presentation/controls/auto_input.h"
#include "presentation/controls/control_icon.h"
#include "presentation/controls/control_types.h"
#include "presentation/controls/controls_test_fixture.h"
#include "presentation/controls/emote_wheel.h"
#include "presentation/controls/slider_pad.h"

namespace ts {
namespace {

using engine::InputInjector;
using engine::Vector2;

// Loads the real panel template under the test canvas and reads it back through AutoInput, the way
// a match does. If the template fails to load, the constructor returns early and panel_ and input_
// stay null, so each test asserts input_ before using anything else.
class ControlPanelTest : public test::ControlsTest {
 protected:
  ControlPanelTest() {
    // Both registrations come before the load, because the template names its components by type
    // and those names must already be known.
    engine::RegisterUiTypes();
    RegisterControlTypes();
    canvas_->scaleMode = engine::ScaleMode::ScaleWithScreenSize;
    auto loaded = engine::Resources::Load<engine::ObjectTemplate>("prefabs/control_panel");
    EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error().message);
    if (!loaded.ok()) return;
    panel_ = engine::Instantiate(*loaded.value(), &canvas_->object());
    input_ = panel_->GetComponent<AutoInput>();
    Frame();
  }
  // Goes through the wire format and back, so the tests see what the match would decode, including
  // any rounding of directions and strength. The record starts zeroed.
  Input Poll() const {
    std::array<uint8_t, sim::kMaxInputBytes> record{};
    input_->PollInput(0, record);
    return DecodeInputWire(record);
  }
  // The path is relative to the panel and must exist, as the result of Find is dereferenced
  // unchecked. A renamed object in the template breaks the touch test here.
  Vector2 At(const std::string& path) const { return WorldPivot(*engine::RectOf(*panel_->Find(path))); }

  engine::Object* panel_ = nullptr;
  AutoInput* input_ = nullptr;
};

TEST_F(ControlPanelTest, ThePanelWiresEveryPartWithItsTuning) {
  ASSERT_NE(input_, nullptr);
  ASSERT_NE(input_->kickJoystick.get(), nullptr);
  ASSERT_NE(input_->tackleRushButton.get(), nullptr);
  EXPECT_FLOAT_EQ(input_->moveJoystick->deadZoneValue, 0.05f);
  EXPECT_FLOAT_EQ(input_->kickJoystick->values().deadZoneValue, 0.3f);
  EXPECT_GT(input_->kickJoystick->displacementBeforeActivating, 0);
  EXPECT_EQ(input_->tackleRushButton->keyboardKey, engine::KeyCode::Space);
  // The kick button sits on the left and the dash button on the right; the flipped layout would
  // exchange the two positions.
  EXPECT_EQ(input_->button_kick_transform->anchoredPosition(), input_->button_left_position) << "not flipped";
  EXPECT_EQ(input_->button_dash_transform->anchoredPosition(), input_->button_right_position);
  EXPECT_FALSE(input_->ability1Joystick->values().active);
  EXPECT_FLOAT_EQ(input_->ability1Joystick->canvasGroup->alpha(), 0) << "the ability slots start hidden";
  EXPECT_EQ(input_->skillOneCooldownImage->type, engine::ImageType::Filled);
  EXPECT_FALSE(input_->dodgeImage->activeSelf());
  EXPECT_TRUE(input_->tackleRushImage->activeSelf());
  auto* wheel = panel_->GetComponentInChildren<EmoteWheel>();
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->emojiContainers.size(), 6u);
  // The loop runs over the wheel's own icon list, while the six containers are counted separately
  // above.
  for (const std::string& icon : wheel->emojiIcons()) EXPECT_FALSE(icon.empty()) << "every equipped emote's icon";
  EXPECT_NE(panel_->GetComponentInChildren<SliderPad>(true), nullptr);

  // An icon is stored as a path without extension, so a misspelt one would load quietly and show
  // up here as a missing .png under the content root.
  const std::filesystem::path root = engine::Resources::root();
  int icons = 0;
  for (auto* c : engine::FindObjectsOfType<ControlIcon>(true)) {
    EXPECT_TRUE(std::filesystem::exists(root / (c->icon + ".png"))) << c->icon << " on " << c->name();
    ++icons;
  }
  // Guards the loop above, which would pass without checking anything if no icon were found.
  EXPECT_GE(icons, 8);
}

TEST_F(ControlPanelTest, ATouchOnEachControlReachesThePoll) {
  ASSERT_NE(input_, nullptr);
  const Vector2 stick = At("MoveStick/Base");
  // Two pointer ids are held together, as two thumbs would be: 0 stays on the move stick while 1
  // works the kick button.
  InputInjector::PointerDown(0, stick);
  InputInjector::PointerMove(0, stick + Vector2{0, 100});
  const Vector2 kick = At("KickButton");
  InputInjector::PointerDown(1, kick);
  Frame();
  Input in = Poll();
  EXPECT_EQ(in.EncodedMoveDirection, 128) << "up";
  EXPECT_EQ(in.EncodedMoveStrength, 255);
  EXPECT_TRUE(in.IsDown(InputButtons::Kick));
  // Zero is kept for "no direction", which lets the match tell a tap from an aimed kick.
  EXPECT_EQ(in.EncodedKickDirection, 0) << "a tap has no direction";
  InputInjector::PointerMove(1, kick + Vector2{-60, 0});
  InputInjector::Key(engine::KeyCode::Space, true);
  Frame();
  in = Poll();
  EXPECT_NE(in.EncodedKickDirection, 0) << "dragged past the threshold";
  // The decoded direction is fixed point, so the sign of the raw value is enough to tell that it
  // points left.
  EXPECT_LT(in.KickDirection().x.raw, 0);
  EXPECT_TRUE(in.IsDown(InputButtons::Dash)) << "Space presses the tackle/rush button";
}

}  // namespace
}  // namespace ts
