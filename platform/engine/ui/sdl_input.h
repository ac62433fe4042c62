// SdlInput: SDL2's events into the InputInjector. The mouse is pointer -1;
// fingers (normalised, times the drawable size) go by finger id; SDL is
// told not to turn touches into mouse events or the reverse, and any echo
// that still arrives is dropped, so nothing is routed twice. y is flipped
// to count from the bottom. Text input runs while an input field is
// focused. Window focus loss, minimising and going to the background reach
// the engine as focus and pause (cancelling every held pointer).
#pragma once

#include <optional>

#include <SDL.h>

#include "platform/engine/ui/key_code.h"

namespace engine {

struct SdlInput {
  // Sets the hints; call before SDL_Init for them to take full effect.
  static void Install();
  // Feeds one event; false when it is not an input event.
  static bool Handle(const SDL_Event& event);
  // Handles every pending SDL event (for hosts that do not pump the window's
  // events themselves and hand each to Handle).
  static void Pump();
  // Starts or stops SDL's text input as an input field gains or loses focus;
  // the Input phase calls it every frame while SDL's video runs.
  static void SyncTextInput();
  static std::optional<KeyCode> KeyFromScancode(SDL_Scancode scancode);
};

}  // namespace engine
