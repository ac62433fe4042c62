/*
 * Translates SDL events into InputInjector calls. Pump drains SDL's queue through Handle, which
 * turns positions into drawable pixels with y up, gives the mouse's left button pointer id -1 and
 * fingers ids from 0 up, and passes on keys, text, focus and pause. Install sets the hints that
 * keep touch and mouse events apart. SyncTextInput works the other way, switching SDL's text input
 * to match whether an input field has the focus.
 */
#include "platform/engine/ui/sdl_input.h"

#include "platform/engine/object.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/input_injector.h"
#include "platform/engine/ui/screen.h"

namespace engine {

namespace {

// Window points to drawable pixels, bottom-left origin.
Vector2 FromWindow(Uint32 window_id, int x, int y) {
  // Window points can be coarser than pixels: in a 640 by 360 window drawn at 1280 by 720, the
  // point (10, 10) becomes (20, 700). An unknown or empty window keeps a scale of 1.
  int w = Screen::width(), h = Screen::height();
  float sx = 1, sy = 1;
  if (SDL_Window* window = SDL_GetWindowFromID(window_id)) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (ww > 0 && wh > 0) {
      sx = static_cast<float>(w) / ww;
      sy = static_cast<float>(h) / wh;
    }
  }
  return {x * sx, h - y * sy};
}

Vector2 FromFinger(float x, float y) {
  // SDL gives finger positions as fractions from the top left, so (0.25, 0.25) on 1280 by 720 is
  // (320, 540).
  return {x * Screen::width(), (1 - y) * Screen::height()};
}

// Keeps the low 31 bits, so the id is never negative and cannot be taken for the mouse's -1.
int FingerId(SDL_FingerID id) { return static_cast<int>(id & 0x7FFFFFFF); }

bool FieldFocused() {
  EventSystem* es = EventSystem::current();
  Object* selected = es ? es->currentSelectedGameObject() : nullptr;
  auto* field = selected ? selected->GetComponent<InputField>() : nullptr;
  return field && field->isFocused();
}

}  // namespace

void SdlInput::Install() {
  // Otherwise SDL would make up mouse events for touches, and touches for the mouse, and one press
  // would arrive as two pointers.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// Scancodes name a key's place on the keyboard, not the letter its layout prints there; typed
// characters come through SDL_TEXTINPUT instead.
std::optional<KeyCode> SdlInput::KeyFromScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return static_cast<KeyCode>('a' + (s - SDL_SCANCODE_A));
  // SDL numbers the digit row from 1 to 9 and then 0, so 0 needs its own case below.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return static_cast<KeyCode>('1' + (s - SDL_SCANCODE_1));
  switch (s) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_HOME: return KeyCode::Home;
    case SDL_SCANCODE_END: return KeyCode::End;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    default: return std::nullopt;
  }
}

// Returns true for the kinds of event it deals with, even when nothing is injected, as for a key
// without a mapping.
bool SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // a finger's echo
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button == SDL_BUTTON_LEFT) {
        Vector2 at = FromWindow(e.button.windowID, e.button.x, e.button.y);
        down ? InputInjector::PointerDown(-1, at) : InputInjector::PointerUp(-1, at);
      } else if (e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_MIDDLE) {
        // Only the left button is a pointer that can press objects; right and middle are injected
        // as keys.
        InputInjector::Key(e.button.button == SDL_BUTTON_RIGHT ? KeyCode::Mouse1 : KeyCode::Mouse2, down);
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      InputInjector::PointerMove(-1, FromWindow(e.motion.windowID, e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      // A flipped wheel reports its steps with the opposite sign, so they are turned back to keep
      // up positive.
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InputInjector::Wheel({e.wheel.x * flip, e.wheel.y * flip});
      return true;
    }
    case SDL_FINGERDOWN:
      InputInjector::PointerDown(FingerId(e.tfinger.fingerId), FromFinger(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      InputInjector::PointerMove(FingerId(e.tfinger.fingerId), FromFinger(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERUP:
      InputInjector::PointerUp(FingerId(e.tfinger.fingerId), FromFinger(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (auto key = KeyFromScancode(e.key.keysym.scancode)) InputInjector::Key(*key, e.type == SDL_KEYDOWN);
      return true;
    case SDL_TEXTINPUT:
      InputInjector::Text(e.text.text);
      return true;
    case SDL_TEXTEDITING:
      InputInjector::Composition(e.edit.text);
      return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: InputInjector::Focus(false); return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: InputInjector::Focus(true); return true;
        case SDL_WINDOWEVENT_MINIMIZED: InputInjector::Pause(true); return true;
        case SDL_WINDOWEVENT_RESTORED: InputInjector::Pause(false); return true;
        default: return false;
      }
    // On mobile systems, leaving and returning to the app take the place of minimising and
    // restoring, and pause in the same way.
    case SDL_APP_WILLENTERBACKGROUND: InputInjector::Pause(true); return true;
    case SDL_APP_DIDENTERFOREGROUND: InputInjector::Pause(false); return true;
    default:
      return false;
  }
}

void SdlInput::Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
}

void SdlInput::SyncTextInput() {
  // Without SDL's video system, as in a run with no window, there is no text input to switch.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  const bool want = FieldFocused();
  // Acts only on a difference, so repeated calls do not start or stop text input again.
  if (want != (SDL_IsTextInputActive() == SDL_TRUE)) want ? SDL_StartTextInput() : SDL_StopTextInput();
}

}  // namespace engine
