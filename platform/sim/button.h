// Button: the state of one input button as three tick numbers. It is down
// while its last press is later than its last release, pressed on the tick
// where the last press equals the current tick, released on the tick where the
// last release does. Ticks start at 1, so a button that was never touched
// (all zeros) is up, and a press on the very first tick is still seen. Tick 0
// is never a press or a release: an untouched button reports neither.
#pragma once

#include <cstdint>

namespace sim {

struct Button {
  int32_t last_press = 0;
  int32_t last_release = 0;
  int32_t current = 0;

  // A device's plain down-or-up value, before the frame turns it into edges.
  static constexpr Button FromDown(bool down) {
    return down ? Button{1, 0, 1} : Button{0, 1, 1};
  }

  constexpr bool IsDown() const { return last_press > last_release; }
  constexpr bool WasPressed() const { return last_press != 0 && last_press == current; }
  constexpr bool WasReleased() const { return last_release != 0 && last_release == current; }

  // Advances the button to `tick` with the incoming down-or-up value: the
  // current tick moves on, and only a change of state stamps a press or a
  // release. Human input slots and bots both step their buttons through
  // here every tick, so "pressed" and "released" last exactly one tick.
  constexpr void Step(int32_t tick, bool down) {
    current = tick;
    if (down && !IsDown()) last_press = tick;
    if (!down && IsDown()) last_release = tick;
  }

  friend constexpr bool operator==(const Button&, const Button&) = default;
};

}  // namespace sim
