/*
 * Turns injected device events into the state that game code polls and into event lists for
 * routing and text fields. The InputInjector calls only append to a queue in the shared
 * InputState, and nothing polled changes until ApplyInput runs. ApplyInput first clears what
 * lasted one frame, then hands each due event to Apply in queue order, and last works out button
 * 0. The Input getters read that state, so their answers hold until the next pass.
 */
#include "platform/engine/ui/input.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/ui/input_injector.h"
#include "platform/engine/ui/input_state.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_runtime.h"

namespace engine {

namespace {

// Dereferenced without a check, so detail::Ui().input must be set before any call to Input or
// InputInjector.
detail::InputState& State() { return *detail::Ui().input; }

// Ended and cancelled touches stay in the list for the rest of the frame, so presence in the list
// does not mean the finger is down.
bool Held(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }

void Queue(detail::InputEvent e) { State().queue.push_back(std::move(e)); }

detail::InputEvent Ev(detail::InputEvent::Kind kind, int id = 0, Vector2 at = {}) {
  detail::InputEvent e;
  e.kind = kind;
  e.id = id;
  e.position = at;
  return e;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(State().touches.size()); }

// An index out of range gives a default Touch, which reads as finger 0 in phase Began; check
// touchCount first.
Touch Input::GetTouch(int index) {
  auto& t = State().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) return {};
  return t[index];
}

Vector2 Input::mousePosition() { return State().mouse; }
Vector2 Input::mouseScrollDelta() { return State().scroll; }

bool Input::GetMouseButton(int b) {
  if (b == 0) return State().buttons[0];
  // Buttons 1 and 2 are stored as keys: b = 2 gives 323 + 2 = 325, Mouse2. Button 0 has its own
  // flags because fingers drive it too. Other numbers read as not pressed.
  return b > 0 && b < 3 && GetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b));
}
bool Input::GetMouseButtonDown(int b) {
  if (b == 0) return State().buttons_down[0];
  return b > 0 && b < 3 && GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b));
}
bool Input::GetMouseButtonUp(int b) {
  if (b == 0) return State().buttons_up[0];
  return b > 0 && b < 3 && GetKeyUp(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b));
}

bool Input::GetKey(KeyCode key) { return State().keys.contains(static_cast<int>(key)); }
bool Input::GetKeyDown(KeyCode key) { return State().keys_down.contains(static_cast<int>(key)); }
bool Input::GetKeyUp(KeyCode key) { return State().keys_up.contains(static_cast<int>(key)); }
bool Input::anyKeyDown() { return !State().keys_down.empty() || State().buttons_down[0]; }
const std::string& Input::inputString() { return State().typed; }
const std::string& Input::compositionString() { return State().composition; }

void InputInjector::PointerDown(int id, Vector2 p) { Queue(Ev(detail::InputEvent::Down, id, p)); }
void InputInjector::PointerMove(int id, Vector2 p) { Queue(Ev(detail::InputEvent::Move, id, p)); }
void InputInjector::PointerUp(int id, Vector2 p) { Queue(Ev(detail::InputEvent::Up, id, p)); }
void InputInjector::PointerCancel(int id) { Queue(Ev(detail::InputEvent::Cancel, id)); }
void InputInjector::CancelAll() { Queue(Ev(detail::InputEvent::CancelAll)); }
void InputInjector::Wheel(Vector2 delta) { Queue(Ev(detail::InputEvent::Wheel, 0, delta)); }
void InputInjector::Key(KeyCode key, bool down) {
  detail::InputEvent e = Ev(down ? detail::InputEvent::KeyDown : detail::InputEvent::KeyUp);
  e.key = key;
  Queue(e);
}
void InputInjector::KeyPress(KeyCode key) {
  // Both events land in one pass, so GetKeyDown and GetKeyUp are true that frame while GetKey is
  // false.
  Key(key, true);
  Key(key, false);
}
void InputInjector::Text(std::string text) {
  detail::InputEvent e = Ev(detail::InputEvent::Text);
  e.text = std::move(text);
  Queue(e);
}
void InputInjector::Composition(std::string text) {
  detail::InputEvent e = Ev(detail::InputEvent::Composition);
  e.text = std::move(text);
  Queue(e);
}
void InputInjector::Focus(bool focused) {
  detail::InputEvent e = Ev(detail::InputEvent::Focus);
  e.flag = focused;
  Queue(e);
}
void InputInjector::Pause(bool paused) {
  detail::InputEvent e = Ev(detail::InputEvent::Pause);
  e.flag = paused;
  Queue(e);
}

void InputInjector::Tap(Vector2 p, int id) {
  PointerDown(id, p);
  PointerUp(id, p);
}

void InputInjector::Tap(const RectTransform& rect, int id) {
  auto c = rect.GetWorldCorners();
  // Takes the midpoint of corners 0 and 2: (10, 20) and (110, 60) give a tap at (60, 40).
  Tap(Vector2{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2}, id);
}

void InputInjector::Drag(Vector2 from, Vector2 to, int frames, int id) {
  // At least one frame, so there is always a move that reaches the target before the up.
  frames = std::max(frames, 1);
  PointerDown(id, from);
  for (int i = 1; i <= frames; ++i) {
    // From (0, 0) to (100, 0) in 4 frames, the moves are at x = 25, 50, 75 and 100 with delays 1
    // to 4, and the up has delay 5. The down has no delay and applies in the next pass.
    detail::InputEvent e = Ev(detail::InputEvent::Move, id, from + (to - from) * (static_cast<float>(i) / frames));
    e.delay = i;
    Queue(e);
  }
  detail::InputEvent up = Ev(detail::InputEvent::Up, id, to);
  up.delay = frames + 1;
  Queue(up);
}

namespace detail {

namespace {

// Skips touches that are over, so a finger id that lifts and lands again within a frame gets a
// second entry. The pointer is into the vector and does not outlive a push_back.
Touch* FindTouch(InputState& s, int id) {
  for (Touch& t : s.touches)
    if (t.fingerId == id && Held(t)) return &t;
  return nullptr;
}

// Leaves nothing held: touches and the mouse report a Cancel to routing, and held keys move to
// keys_up so pollers see their release. Touches stay listed as Canceled until the next pass.
void CancelEverything(InputState& s) {
  for (Touch& t : s.touches) {
    if (!Held(t)) continue;
    t.phase = TouchPhase::Canceled;
    s.pointer_events.push_back({PointerEvent::Cancel, t.fingerId, t.position});
  }
  if (s.mouse_held) {
    s.mouse_held = false;
    s.buttons_up[0] = true;
    s.pointer_events.push_back({PointerEvent::Cancel, -1, s.mouse});
  }
  for (int k : s.keys) s.keys_up.insert(k);
  s.keys.clear();
  s.composition.clear();
}

void Apply(InputState& s, const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Down:
      if (e.id < 0) {
        s.mouse = e.position;
        s.mouse_held = true;
        s.buttons_down[0] = true;
      } else if (Touch* t = FindTouch(s, e.id)) {
        // A Down for a finger already held only moves its touch; returning here raises neither
        // buttons_down nor a second pointer event.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        return;
      } else {
        s.touches.push_back({e.id, e.position, {}, TouchPhase::Began});
        s.buttons_down[0] = true;
      }
      s.pointer_events.push_back({PointerEvent::Down, e.id, e.position});
      return;
    case InputEvent::Move:
      if (e.id < 0) {
        s.mouse = e.position;
      } else if (Touch* t = FindTouch(s, e.id)) {
        // Deltas add up over the frame: moves from 10 to 14 and then 19 leave a delta of 9.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // Began is kept even if the finger also moves this frame, otherwise pollers would miss the
        // start of the touch.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      } else {
        return;
      }
      s.pointer_events.push_back({PointerEvent::Move, e.id, e.position});
      return;
    case InputEvent::Up:
      if (e.id < 0) {
        if (!s.mouse_held) return;
        s.mouse = e.position;
        s.mouse_held = false;
      } else if (Touch* t = FindTouch(s, e.id)) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        t->phase = TouchPhase::Ended;
      } else {
        return;
      }
      s.buttons_up[0] = true;
      s.pointer_events.push_back({PointerEvent::Up, e.id, e.position});
      return;
    case InputEvent::Cancel:
      if (e.id < 0) {
        if (!s.mouse_held) return;
        s.mouse_held = false;
        s.buttons_up[0] = true;
        s.pointer_events.push_back({PointerEvent::Cancel, -1, s.mouse});
      } else if (Touch* t = FindTouch(s, e.id)) {
        t->phase = TouchPhase::Canceled;
        s.pointer_events.push_back({PointerEvent::Cancel, e.id, t->position});
      }
      return;
    case InputEvent::CancelAll:
      CancelEverything(s);
      return;
    case InputEvent::Wheel:
      s.scroll += e.position;
      return;
    case InputEvent::KeyDown:
      // A repeat while the key is held does not count as a new press, but it still adds an edit
      // below, which is how a held Backspace keeps deleting.
      if (!s.keys.contains(static_cast<int>(e.key))) s.keys_down.insert(static_cast<int>(e.key));
      s.keys.insert(static_cast<int>(e.key));
      s.edits.push_back({e.key, {},
                         s.keys.contains(static_cast<int>(KeyCode::LeftControl)) ||
                             s.keys.contains(static_cast<int>(KeyCode::RightControl))});
      return;
    case InputEvent::KeyUp:
      // A release counts only for a key still held, so the real key up that follows a
      // CancelEverything is ignored.
      if (s.keys.erase(static_cast<int>(e.key))) s.keys_up.insert(static_cast<int>(e.key));
      return;
    case InputEvent::Text:
      s.typed += e.text;
      s.edits.push_back({KeyCode::None, e.text, false});
      // Committed text replaces the composition that led to it.
      s.composition.clear();
      return;
    case InputEvent::Composition:
      s.composition = e.text;
      return;
    case InputEvent::Focus:
      // Cancel before raising the event, so listeners already see the pointers and keys released.
      if (!e.flag) CancelEverything(s);
      if (Engine* engine = Engine::Current()) engine->RaiseFocus(e.flag);
      return;
    case InputEvent::Pause:
      if (e.flag) CancelEverything(s);
      if (Engine* engine = Engine::Current()) engine->RaisePause(e.flag);
      return;
  }
}

}  // namespace

void ApplyInput(InputState& s) {
  // Touches that ended in the previous pass go now, after being visible for one frame. This must
  // come before the loop below, which would turn them back into Stationary ones.
  std::erase_if(s.touches, [](const Touch& t) { return !Held(t); });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  s.buttons_down[0] = s.buttons_up[0] = false;
  s.keys_down.clear();
  s.keys_up.clear();
  s.typed.clear();
  s.scroll = {};
  s.pointer_events.clear();
  s.edits.clear();

  std::vector<InputEvent> later;
  std::vector<InputEvent> now;
  for (InputEvent& e : s.queue) {
    if (e.delay > 0) {
      // A delay counts passes: an event with delay 1 is held back by this pass and applied in the
      // next.
      --e.delay;
      later.push_back(std::move(e));
    } else {
      now.push_back(std::move(e));
    }
  }
  // The queue is replaced before anything is applied, so input injected by a focus or pause
  // listener waits for the next pass and does not disturb the loop.
  s.queue = std::move(later);
  for (const InputEvent& e : now) Apply(s, e);

  // The polled mouse follows the earliest finger still down.
  bool finger = false;
  for (const Touch& t : s.touches) {
    if (!Held(t)) continue;
    s.mouse = t.position;
    finger = true;
    break;
  }
  // Worked out after all events, so a down and up in the same pass set both edge flags but leave
  // the button itself up.
  s.buttons[0] = s.mouse_held || finger;
}

}  // namespace detail
}  // namespace engine
