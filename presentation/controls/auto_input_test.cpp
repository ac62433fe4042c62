/*
 * Tests AutoInput with real widgets on a test canvas, driving them with injected pointers and keys
 * or by writing their state directly, and mostly checking the record that PollInput fills. A test
 * calls Build first, which wires the panel and steps one frame so that Start has run. Injected
 * events are followed by a Frame before the poll that should show them. The remaining tests call
 * the event and ability methods directly and look at the objects they switch, so they need no
 * running match.
 */
#include "presentation/controls/auto_input.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/sim/session/allocation_counter.h"
#include "presentation/controls/controls_test_fixture.h"
#include "profile/user_profile_manager.h"

namespace ts {
namespace {

using engine::InputInjector;
using engine::Vector2;

// The control panel as the template lays it out: the move stick on the
// left, the kick stick-button and the tackle/rush button in the two button
// places, the icons and an ability slot.
class AutoInputTest : public test::ControlsTest {
 protected:
  void Build(bool withScoreboardButton = true) {
    move_ = Values(200, 0.05f);
    kick_ = Values(200, 0.3f);
    stick_ = MakeJoystick(move_);
    kickButton_ = MakeButtonJoystick(kick_, {300, -300});
    // A press turns into a stick only after moving this far; the kick drags below move 80 and 100,
    // well past it.
    kickButton_->displacementBeforeActivating = 20;
    engine::Image* tackle = Panel(canvas_->object(), "TackleRush", {700, -300}, {160, 160});
    tackleButton_ = tackle->object().AddComponent<TouchButton>();
    tackleButton_->keyboardKey = engine::KeyCode::Space;
    engine::Object& o = *engine::Object::Create("Controls", &canvas_->object());
    // The object stays inactive while its references are bound, so that Start, which places the
    // buttons from these fields, finds them set.
    o.SetActive(false);
    input_ = o.AddComponent<AutoInput>();
    input_->moveJoystick.asset = move_;
    test::Bind(input_->kickJoystick, kickButton_);
    // Slot 1 shares the kick stick-button, which lets the lock test check kickButton_ instead of
    // building another stick. Slot 2 stays unbound.
    test::Bind(input_->ability1Joystick, kickButton_);
    test::Bind(input_->tackleRushButton, tackleButton_);
    test::Bind(input_->button_kick_transform, engine::RectOf(kickButton_->object()));
    test::Bind(input_->button_dash_transform, engine::RectOf(tackle->object()));
    input_->button_left_position = {300, -300};
    input_->button_right_position = {700, -300};
    tackleIcon_ = engine::Object::Create("TackleIcon", &tackle->object());
    dodgeIcon_ = engine::Object::Create("DodgeIcon", &tackle->object());
    input_->tackleRushImage.target = engine::Weak<engine::Object>(tackleIcon_);
    input_->dodgeImage.target = engine::Weak<engine::Object>(dodgeIcon_);
    // Without the button the reference is left unbound, the case
    // AMissingOpenScoreboardButtonIsSkipped needs.
    if (withScoreboardButton) {
      scoreboard_ = engine::Object::Create("OpenScoreboard", &canvas_->object());
      input_->_OpenScoreboardButton.target = engine::Weak<engine::Object>(scoreboard_);
    }
    skillIcon_ = Panel(canvas_->object(), "Skill", {0, 300}, {80, 80});
    skillCooldown_ = Panel(skillIcon_->object(), "Cooldown", {0, 0}, {80, 80});
    engine::Object* text = engine::Object::Create("CooldownText", &skillIcon_->object());
    text->AddComponent<engine::RectTransform>();
    skillText_ = text->AddComponent<engine::Text>();
    test::Bind(input_->skillOneImage, skillIcon_);
    test::Bind(input_->skillOneCooldownImage, skillCooldown_);
    test::Bind(input_->skillOneCooldownText, skillText_);
    o.SetActive(true);
    Frame();
  }

  // Goes through the wire form and back, so the tests see what survives the encoding and not just
  // what ReadInput returned.
  Input Poll() const {
    std::array<uint8_t, sim::kMaxInputBytes> record{};
    input_->PollInput(0, record);
    return DecodeInputWire(record);
  }

  // Shared with the widgets and, for the move stick, with AutoInput, so a test can set an axis
  // here and poll it without any pointer.
  std::shared_ptr<JoystickValues> move_, kick_;
  Joystick* stick_ = nullptr;
  ButtonJoystick* kickButton_ = nullptr;
  TouchButton* tackleButton_ = nullptr;
  AutoInput* input_ = nullptr;
  engine::Object* tackleIcon_ = nullptr;
  engine::Object* dodgeIcon_ = nullptr;
  engine::Object* scoreboard_ = nullptr;
  engine::Image* skillIcon_ = nullptr;
  engine::Image* skillCooldown_ = nullptr;
  engine::Text* skillText_ = nullptr;
};

TEST_F(AutoInputTest, TheButtonsTakeTheChosenSidesAndTheStickItsType) {
  struct Case {
    bool flipped;
    int32_t joystickType;
  };
  for (Case c : {Case{false, 0}, Case{false, 1}, Case{true, 0}, Case{true, 1}}) {
    auto* profile = engine::Object::Create("Profile")->AddComponent<UserProfileManager>();
    ASSERT_NE(UserProfileManager::Settings(), nullptr);
    // The settings must be in place before Build, because Start reads them once and a later change
    // would not move the buttons.
    UserProfileManager::Settings()->controlSchemeFlipped = c.flipped;
    UserProfileManager::Settings()->joystickType = c.joystickType;
    Build();
    const std::string what = std::string(c.flipped ? "flipped" : "plain") + ", type " + std::to_string(c.joystickType);
    const Vector2 left{300, -300}, right{700, -300};
    EXPECT_EQ(input_->button_kick_transform->anchoredPosition(), c.flipped ? right : left) << what;
    EXPECT_EQ(input_->button_dash_transform->anchoredPosition(), c.flipped ? left : right) << what;
    EXPECT_EQ(move_->isFixed, c.joystickType == 0) << what;
    engine::Destroy(&profile->object());
    // The child list is copied first, so the loop does not walk the canvas's own list while its
    // objects are being destroyed. Clearing the canvas and the profile lets the next case build
    // from nothing.
    for (engine::Object* o : std::vector<engine::Object*>(canvas_->object().children())) engine::Destroy(o);
    Frame();
  }
}

TEST_F(AutoInputTest, ThePollWritesTheControlsInTheMatchsEncodings) {
  Build();
  move_->axisValue = {0, 1};
  Input in = Poll();
  EXPECT_EQ(in.EncodedMoveDirection, 128) << "up";
  EXPECT_EQ(in.EncodedMoveStrength, 255);
  EXPECT_FALSE(in.IsDown(InputButtons::Kick));
  EXPECT_FALSE(in.IsDown(InputButtons::Dash));
  // Puts the move stick back at rest, so the zero strength checked after the tap is not left over
  // from this part.
  move_->axisValue = {};

  // A tap on the kick button: Kick down, no direction.
  InputInjector::PointerDown(0, Px({300, -300}));
  Frame();
  in = Poll();
  EXPECT_TRUE(in.IsDown(InputButtons::Kick));
  // A press without a drag does not become a stick, so its axis is not computed and stays zero
  // while the button is down.
  EXPECT_EQ(in.EncodedKickDirection, 0);
  EXPECT_EQ(in.EncodedMoveStrength, 0);
  // Dragged: a stick, its direction right.
  InputInjector::PointerMove(0, Px({380, -300}));
  Frame();
  in = Poll();
  EXPECT_TRUE(in.IsDown(InputButtons::Kick));
  EXPECT_EQ(in.KickDirection().x.raw > 0, true);
  EXPECT_NE(in.EncodedKickDirection, 0);
  // No frame is stepped here: the next one carries both this release and the Space press, and a
  // single poll then shows Kick up and Dash down.
  InputInjector::PointerUp(0, Px({380, -300}));

  InputInjector::Key(engine::KeyCode::Space, true);
  Frame();
  in = Poll();
  EXPECT_TRUE(in.IsDown(InputButtons::Dash));
  EXPECT_FALSE(in.IsDown(InputButtons::Kick));
  InputInjector::Key(engine::KeyCode::Space, false);
  Frame();
  EXPECT_FALSE(Poll().IsDown(InputButtons::Dash));
}

TEST_F(AutoInputTest, ACurvePeakingAboveOneGivesFullStrength) {
  Build();
  move_->useSensitivityCurve = true;
  move_->useSensitivityCurveAsOutput = true;
  // The curve ends at 1.5, so a stick pushed all the way outputs an axis longer than 1.
  move_->sensitivityCurve = engine::Curve::Linear(0, 0, 1, 1.5f);
  InputInjector::PointerDown(0, Px({-500, -200}));
  InputInjector::PointerMove(0, Px({-300, -200}));
  Frame();
  // Confirms that the setup really exceeds 1; with an axis of exactly 1 the strength check below
  // would pass without testing the limit.
  ASSERT_NEAR(move_->axisValue.x, 1.5f, 1e-4f);
  const Input in = Poll();
  EXPECT_EQ(in.EncodedMoveStrength, 255) << "longer than 1 counts as 1, not a wrapped zero";
  EXPECT_GT(in.MoveDirection().x.raw, 0) << "right";
}

TEST_F(AutoInputTest, FocusLossWithEverythingHeldLeavesTheNextPollAtRest) {
  Build();
  // Three pointers hold the three controls at once: 0 drags the move stick, 1 drags the kick
  // stick-button 100 up, and 2 presses tackle/rush.
  InputInjector::PointerDown(0, Px({-500, -200}));
  InputInjector::PointerMove(0, Px({-400, -150}));
  InputInjector::PointerDown(1, Px({300, -300}));
  InputInjector::PointerMove(1, Px({300, -200}));
  InputInjector::PointerDown(2, Px({700, -300}));
  Frame();
  Input in = Poll();
  // These are assertions rather than expectations because the zeros checked after the focus loss
  // mean nothing unless everything was held before it.
  ASSERT_TRUE(in.IsDown(InputButtons::Kick));
  ASSERT_TRUE(in.IsDown(InputButtons::Dash));
  ASSERT_NE(in.EncodedMoveStrength, 0);
  ASSERT_NE(in.EncodedKickDirection, 0);

  InputInjector::Focus(false);
  Frame();
  in = Poll();
  EXPECT_FALSE(in.IsDown(InputButtons::Kick));
  EXPECT_FALSE(in.IsDown(InputButtons::Dash));
  EXPECT_EQ(in.EncodedMoveStrength, 0);
  EXPECT_EQ(in.EncodedMoveDirection, 0);
  EXPECT_EQ(in.EncodedKickDirection, 0);

  // The tackle/rush button is let go even where no pointer up reaches it.
  InputInjector::Focus(true);
  Frame();
  tackleButton_->isPressed = true;
  InputInjector::Pause(true);
  Frame();
  EXPECT_FALSE(Poll().IsDown(InputButtons::Dash));
}

TEST_F(AutoInputTest, PollingAllocatesNothing) {
  Build();
  move_->axisValue = {0.3f, -0.7f};
  // Gives the kick stick a press and a direction, so the measured polls convert and encode real
  // values for both sticks.
  kick_->active = true;
  kick_->axisValue = {-1, 0};
  std::array<uint8_t, sim::kMaxInputBytes> record{};
  // One poll runs before counting starts, so any one-time setup it triggers is not charged to the
  // loop.
  input_->PollInput(0, record);
  sim::allocations::count = 0;
  {
    // Counting is limited to this block, which keeps the test framework's own allocations out of
    // the total.
    sim::allocations::Counting counting;
    for (int i = 0; i < 100; ++i) input_->PollInput(0, record);
  }
  EXPECT_EQ(sim::allocations::count.load(), 0);
}

TEST_F(AutoInputTest, TheOpenScoreboardButtonFollowsTheMatchState) {
  Build();
  struct Case {
    int32_t state;
    bool shownBefore;
    bool shownAfter;
  };
  // State 0 must leave the button alone, so it is tried from both shown and hidden. The other
  // states start from the opposite of the expected result, so a handler that did nothing would
  // fail.
  const Case cases[] = {{0, true, true},   {0, false, false}, {1, true, false}, {2, false, true},
                        {3, false, true},  {4, false, true},  {5, false, true}, {6, false, true},
                        {7, false, true},  {8, true, false},  {9, true, false}};
  for (Case c : cases) {
    scoreboard_->SetActive(c.shownBefore);
    // Pressed again for each case, since state 9 is the one that releases it and the others must
    // leave it down.
    tackleButton_->isPressed = true;
    input_->OnGameStateChanged(static_cast<EGameState>(c.state));
    EXPECT_EQ(scoreboard_->activeSelf(), c.shownAfter) << "state " << c.state;
    EXPECT_EQ(tackleButton_->isPressed, c.state != 9) << "MatchFinished lets the tackle/rush button go";
    EXPECT_EQ(Poll().IsDown(InputButtons::Dash), c.state != 9) << "state " << c.state;
  }
  input_->SetActiveState(true);
  EXPECT_FALSE(tackleButton_->isPressed);
}

TEST_F(AutoInputTest, AMissingOpenScoreboardButtonIsSkipped) {
  Build(false);
  // Covers 0 to 9 so that the showing and the hiding branches both meet the unbound reference.
  for (int32_t s = 0; s <= 9; ++s) EXPECT_NO_THROW(input_->OnGameStateChanged(static_cast<EGameState>(s)));
  input_->EnableOpenScoreboardButton(true);
}

TEST_F(AutoInputTest, TheAbilitySlotDrawsItsCooldownAndItsLock) {
  Build();
  struct Case {
    float timeLeft, maxTime;
    float fill;
    bool cooling;
    const char* text;
  };
  // -1 of 2 clamps to an empty fill and the text to 0.0; 1 of 2 is the one case that is cooling; 2
  // of 2 is full and so not cooling; 0.5 of 0 divides by the 0.001 floor, giving 500, which clamps
  // to 1.
  for (Case c : {Case{-1, 2, 0, false, "0.0"}, Case{1, 2, 0.5f, true, "1.0"}, Case{2, 2, 1, false, "2.0"},
                 Case{0.5f, 0, 1, false, "0.5"}}) {
    input_->UpdateSkillOneBtn(c.timeLeft, c.maxTime);
    const std::string what = std::to_string(c.timeLeft) + " of " + std::to_string(c.maxTime);
    EXPECT_FLOAT_EQ(skillCooldown_->fillAmount(), c.fill) << what;
    EXPECT_EQ(skillCooldown_->object().activeSelf(), c.cooling) << what;
    EXPECT_EQ(skillText_->object().activeSelf(), c.cooling) << what;
    EXPECT_FLOAT_EQ(skillIcon_->color().a, c.cooling ? 0.1f : 1) << what;
    EXPECT_EQ(skillText_->text(), c.text) << what;
  }
  input_->LockSkillOneBtn(true);
  EXPECT_EQ(skillText_->text(), "(X)");
  EXPECT_TRUE(skillCooldown_->object().activeSelf());
  EXPECT_FLOAT_EQ(skillIcon_->color().a, 0.1f);
  EXPECT_TRUE(kickButton_->isLocked) << "slot 1's stick-button";
  // LockSkill sets isLocked directly and does not go through SetJoystickLocked, which would
  // repaint at once.
  EXPECT_EQ(kickButton_->buttonImage->color(), kickButton_->buttonColor) << "its colour waits for a press";
  input_->LockSkillOneBtn(false);
  EXPECT_FALSE(skillCooldown_->object().activeSelf());
  EXPECT_FALSE(kickButton_->isLocked);
}

}  // namespace
}  // namespace ts
