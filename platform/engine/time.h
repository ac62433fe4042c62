// Time: the frame clock. The engine advances it once per frame; timeScale
// scales deltaTime and time, not the unscaled pair. realtimeSinceStartup
// moves during a frame too: it is the monotonic clock while Engine::Run
// drives the frames, and the manual clock (the unscaled time) under
// Engine::Step. The UTC clock reads the system clock unless a test has set it.
#pragma once

#include <chrono>
#include <optional>

namespace engine {

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static double time();
  static double unscaledTime();
  static float timeScale();
  // Negative values are taken as 0.
  static void SetTimeScale(float scale);
  static long frameCount();
  // Seconds since the engine started, never going back.
  static double realtimeSinceStartup();

  static std::chrono::system_clock::time_point UtcNow();
  // Fixes the UTC clock (tests); nullopt goes back to the system clock.
  static void SetUtcNow(std::optional<std::chrono::system_clock::time_point> now);
};

namespace detail {
// The engine's side: start a run, and advance by one frame of dt real seconds.
void ResetTime();
void AdvanceTime(float unscaled_dt);
// Engine::Run's side: realtimeSinceStartup follows the monotonic clock while on.
void UseRealClock(bool on);
}  // namespace detail

}  // namespace engine
