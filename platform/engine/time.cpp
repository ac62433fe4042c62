/*
 * Keeps the engine's time in one global record that AdvanceTime moves on by a frame and the
 * getters read. Between frames these values stand still, except that realtimeSinceStartup keeps
 * running while the real clock is on. The UTC override is held apart from that record.
 */
#include "platform/engine/time.h"

namespace engine {

namespace {
struct Clock {
  float delta = 0, unscaled_delta = 0, scale = 1;
  double time = 0, unscaled_time = 0;
  long frames = 0;
  // The real clock: base seconds at real_start, while `real`.
  bool real = false;
  double real_base = 0;
  std::chrono::steady_clock::time_point real_start;
};
Clock g_clock;
std::optional<std::chrono::system_clock::time_point> g_utc_override;
}  // namespace

float Time::deltaTime() { return g_clock.delta; }
float Time::unscaledDeltaTime() { return g_clock.unscaled_delta; }
double Time::time() { return g_clock.time; }
double Time::unscaledTime() { return g_clock.unscaled_time; }
float Time::timeScale() { return g_clock.scale; }
// A negative scale or NaN becomes 0, so scaled time never runs backwards.
void Time::SetTimeScale(float scale) { g_clock.scale = scale > 0 ? scale : 0; }
long Time::frameCount() { return g_clock.frames; }

double Time::realtimeSinceStartup() {
  if (!g_clock.real) return g_clock.unscaled_time;
  return g_clock.real_base + std::chrono::duration<double>(std::chrono::steady_clock::now() - g_clock.real_start).count();
}

void detail::UseRealClock(bool on) {
  if (on == g_clock.real) return;
  if (on) {
    // Starting from the unscaled time avoids a jump: switched on at 12 s, the clock reads 15 s
    // three seconds later.
    g_clock.real_base = g_clock.unscaled_time;
    g_clock.real_start = std::chrono::steady_clock::now();
  }
  g_clock.real = on;
}

std::chrono::system_clock::time_point Time::UtcNow() {
  return g_utc_override ? *g_utc_override : std::chrono::system_clock::now();
}

void Time::SetUtcNow(std::optional<std::chrono::system_clock::time_point> now) { g_utc_override = now; }

// Also turns the real clock off and sets the scale back to 1, but leaves the UTC override in
// place.
void detail::ResetTime() { g_clock = Clock{}; }

void detail::AdvanceTime(float unscaled_dt) {
  // Written as a negation so that NaN becomes 0 too; such a step still counts as a frame.
  if (!(unscaled_dt > 0)) unscaled_dt = 0;
  g_clock.unscaled_delta = unscaled_dt;
  g_clock.delta = unscaled_dt * g_clock.scale;
  g_clock.unscaled_time += unscaled_dt;
  g_clock.time += g_clock.delta;
  ++g_clock.frames;
}

}  // namespace engine
