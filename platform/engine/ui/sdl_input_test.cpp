/*
 * Drives SdlInput through SDL's own event queue and checks what comes out on the far side: the
 * Input state, the handler calls on a panel and SDL's text input flag. A fixture starts SDL video
 * on the dummy driver and puts a logging panel on a canvas. Tests push hand-made events, then pump
 * the queue and run one frame, since handlers are called within the frame. The key table test uses
 * neither SDL's video nor the fixture.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/ui/event_handlers.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/input.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/sdl_input.h"
#include "platform/engine/ui/ui_test_support.h"

namespace engine {
namespace {

// Logs each call as a word and the pointer id, so one vector comparison checks kind, order and
// number of calls. A cancelled release logs "cancel#" instead of "up#".
class Counter : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  std::vector<std::string> log;
  void OnPointerDown(PointerEventData& e) override { log.push_back("down#" + std::to_string(e.pointerId)); }
  void OnPointerUp(PointerEventData& e) override {
    log.push_back(std::string(e.cancelled ? "cancel#" : "up#") + std::to_string(e.pointerId));
  }
};

// SDL's video on the dummy driver: events are pushed by hand.
class SdlInputTest : public testing::UiTest {
 protected:
  // The order matters: SDL reads the driver name and the hints while it starts. The result is kept
  // in ok_ because gtest's ASSERT macros cannot be used in a constructor; each fixture test
  // asserts it first.
  SdlInputTest() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlInput::Install();
    ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    Object::Create("EventSystem")->AddComponent<EventSystem>();
    // The panel is 800 by 600, the screen size the tests' numbers rest on, so a press near a
    // corner such as (10, 10) still reaches the counter.
    counter_ = Panel(MakeCanvas()->object(), "pad", {0, 0}, {800, 600})->object().AddComponent<Counter>();
  }
  ~SdlInputTest() override { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

  // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // Fills the button member of the event union, so `type` must be a button down or up. x and y are
  // window pixels counted from the top.
  static SDL_Event Mouse(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  // Pumping comes first so that this frame already sees the pushed events.
  void PumpAndStep() {
    SdlInput::Pump();
    Frame();
  }

  bool ok_ = false;
  Counter* counter_ = nullptr;
};

TEST_F(SdlInputTest, AFingerArrivesOnceWithoutAMouseEcho) {
  ASSERT_TRUE(ok_) << SDL_GetError();
  Push(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  // The echo carries SDL_TOUCH_MOUSEID and lies on the finger's own point. If it got through, the
  // log would gain a "down#-1".
  Push(Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 200, 150));
  PumpAndStep();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  // 0.25 of 800 is 200; 0.25 of 600 is 150 from the top, which is 600 - 150 = 450 from the bottom.
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{200, 450}));  // y counts from the bottom
  Push(Finger(SDL_FINGERUP, 7, 0.25f, 0.25f));
  Push(Mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 200, 150));
  PumpAndStep();
  EXPECT_EQ(counter_->log, (std::vector<std::string>{"down#7", "up#7"}));
  // A real mouse is pointer -1.
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 0, 10, 590));
  PumpAndStep();
  EXPECT_EQ(Input::mousePosition(), (Vector2{10, 10}));
  EXPECT_EQ(counter_->log.back(), "down#-1");
}

TEST_F(SdlInputTest, WindowFocusLossCancelsHeldPointers) {
  ASSERT_TRUE(ok_) << SDL_GetError();
  Push(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 0, 100, 100));
  PumpAndStep();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  PumpAndStep();
  // The whole log is compared, so the order counts too: the finger is cancelled before the mouse.
  EXPECT_EQ(counter_->log, (std::vector<std::string>{"down#1", "down#-1", "cancel#1", "cancel#-1"}));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(SdlInputTest, TextInputRunsWhileAFieldIsFocused) {
  ASSERT_TRUE(ok_) << SDL_GetError();
  auto* field = Panel(MakeCanvas(5)->object(), "name", {0, 0}, {100, 40})->object().AddComponent<InputField>();
  // Starts from a stopped state, so the active check below shows that focusing the field started
  // text input.
  SDL_StopTextInput();
  field->ActivateInputField();
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "ok");
  Push(typed);
  PumpAndStep();
  EXPECT_TRUE(SDL_IsTextInputActive());
  EXPECT_EQ(field->text(), "ok");
  field->DeactivateInputField();
  // A frame without a pump is enough here: text input follows the field's focus, not an SDL event.
  Frame();
  EXPECT_FALSE(SDL_IsTextInputActive());
}

// Covers the ends of the letter and digit ranges, pairs of scancodes that share one key (both
// enter keys, Escape and the back key) and a scancode with no key, which must give nullopt.
TEST(SdlInputKeys, ScancodesMapToKeyCodes) {
  struct Row {
    SDL_Scancode scancode;
    std::optional<KeyCode> key;
  } rows[] = {{SDL_SCANCODE_A, KeyCode::A},           {SDL_SCANCODE_Z, KeyCode::Z},
              {SDL_SCANCODE_0, KeyCode::Alpha0},      {SDL_SCANCODE_9, KeyCode::Alpha9},
              {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace}, {SDL_SCANCODE_RETURN, KeyCode::Return},
              {SDL_SCANCODE_KP_ENTER, KeyCode::Return}, {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
              {SDL_SCANCODE_AC_BACK, KeyCode::Escape}, {SDL_SCANCODE_TAB, KeyCode::Tab},
              {SDL_SCANCODE_LEFT, KeyCode::LeftArrow}, {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
              {SDL_SCANCODE_F13, std::nullopt}};
  for (const Row& row : rows) EXPECT_EQ(SdlInput::KeyFromScancode(row.scancode), row.key) << row.scancode;
}

}  // namespace
}  // namespace engine
