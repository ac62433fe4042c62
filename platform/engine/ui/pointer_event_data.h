// PointerEventData: one pointer as the handlers see it. Positions are
// screen pixels.
#pragma once

#include "platform/engine/vector.h"
#include "platform/engine/weak.h"

namespace engine {

class Object;

struct PointerEventData {
  int pointerId = -1;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  // The object that took the down (or the click handler under it).
  Weak<Object> pointerPress;
  // The object that takes this pointer's drags.
  Weak<Object> pointerDrag;
  // The object the pointer is over, as entered.
  Weak<Object> pointerEnter;
  // The topmost hit at the down.
  Weak<Object> pointerCurrentRaycast;
  bool dragging = false;
  bool eligibleForClick = false;
  // An up that ends a cancelled press (focus loss, pause, a list taking the
  // swipe): no click follows.
  bool cancelled = false;
  // Furthest distance from the press, in pixels.
  float travel = 0;
};

}  // namespace engine
