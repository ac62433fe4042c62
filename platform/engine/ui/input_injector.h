// InputInjector: feeds the devices. Calls queue; the queue is applied in
// order in the next Input phase (Drag spreads over the frames it is given).
// SdlInput feeds the same entry points; tests call them directly.
#pragma once

#include <string>

#include "platform/engine/ui/key_code.h"
#include "platform/engine/vector.h"

namespace engine {

class RectTransform;

struct InputInjector {
  // Positions are screen pixels (bottom-left origin). Id -1 is the mouse.
  static void PointerDown(int id, Vector2 pixel);
  static void PointerMove(int id, Vector2 pixel);
  static void PointerUp(int id, Vector2 pixel);
  static void PointerCancel(int id);
  // Every pointer: their press targets get a cancelled up, no click.
  static void CancelAll();
  static void Wheel(Vector2 delta);
  static void Key(KeyCode key, bool down);
  // A key pressed and released in the same frame.
  static void KeyPress(KeyCode key);
  static void Text(std::string text);
  static void Composition(std::string text);
  // Losing focus or pausing cancels every pointer and releases held keys;
  // the engine's components hear it too.
  static void Focus(bool focused);
  static void Pause(bool paused);

  // A finger (id 0 unless told) down and up at the rect's centre.
  static void Tap(const RectTransform& rect, int id = 0);
  static void Tap(Vector2 pixel, int id = 0);
  // Down at `from` now, one move per frame for `frames` frames reaching
  // `to`, then up at `to` the frame after.
  static void Drag(Vector2 from, Vector2 to, int frames, int id = 0);
};

}  // namespace engine
