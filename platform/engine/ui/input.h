// Input: the devices as polled this frame. The Input phase applies what
// arrived since the last frame (from SdlInput or an InputInjector) in order,
// then the interface routes the pointers.
//
// Pointer ids: the mouse is -1; fingers are their finger ids. The polled
// mouse also follows the earliest touch still down (its position, and
// button 0 while any finger is down); fingers are not routed twice for it.
#pragma once

#include <string>

#include "platform/engine/ui/key_code.h"
#include "platform/engine/vector.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

struct Input {
  // Touches in the order they began; those that ended or were cancelled
  // this frame are still listed with that phase.
  static int touchCount();
  static Touch GetTouch(int index);

  static Vector2 mousePosition();
  static Vector2 mouseScrollDelta();
  // Button 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKeyDown();
  // Text typed this frame (UTF-8).
  static const std::string& inputString();
  // The composition the input method shows (not yet committed).
  static const std::string& compositionString();
};

}  // namespace engine
