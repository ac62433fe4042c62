// The devices' state and the queue that feeds them; private to the layer.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/ui/input.h"

namespace engine::detail {

struct InputEvent {
  enum Kind { Down, Move, Up, Cancel, CancelAll, Wheel, KeyDown, KeyUp, Text, Composition, Focus, Pause };
  Kind kind = Down;
  int id = 0;
  Vector2 position;
  std::string text;
  KeyCode key = KeyCode::None;
  bool flag = false;
  int delay = 0;  // frames to wait
};

// What routing hears, in order.
struct PointerEvent {
  enum Kind { Down, Move, Up, Cancel } kind;
  int id = 0;
  Vector2 position;
};

struct TextEdit {
  KeyCode key = KeyCode::None;  // None: `text` was typed
  std::string text;
  bool ctrl = false;  // a control key was held as the key went down
};

struct InputState {
  std::vector<InputEvent> queue;
  std::vector<Touch> touches;
  std::vector<int> touch_order;  // finger ids by the time they began
  Vector2 mouse;
  Vector2 scroll;
  bool buttons[3] = {};
  bool buttons_down[3] = {};
  bool buttons_up[3] = {};
  bool mouse_held = false;  // the real mouse's button 0
  std::set<int> keys, keys_down, keys_up;
  std::string typed;
  std::string composition;
  std::vector<PointerEvent> pointer_events;
  // Key downs (repeats included) and typed text in arrival order, for a focused field.
  std::vector<TextEdit> edits;
};

void ApplyInput(InputState& s);

}  // namespace engine::detail
