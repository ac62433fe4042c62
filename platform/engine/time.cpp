#include "platform/engine/time.h"

namespace engine {

namespace {
struct Clock {
  float delta = 0, unscaled_delta = 0, scale = 1;
  double time = 0, unscaled_time = 0;
  long frames = 0;
};
Clock g_clock;
std::optional<std::chrono::system_clock::time_point> g_utc_override;
}  // namespace

float Time::deltaTime() { return g_clock.delta; }
float Time::unscaledDeltaTime() { return g_clock.unscaled_delta; }
double Time::time() { return g_clock.time; }
double Time::unscaledTime() { return g_clock.unscaled_time; }
float Time::timeScale() { return g_clock.scale; }
void Time::SetTimeScale(float scale) { g_clock.scale = scale > 0 ? scale : 0; }
long Time::frameCount() { return g_clock.frames; }

std::chrono::system_clock::time_point Time::UtcNow() {
  return g_utc_override ? *g_utc_override : std::chrono::system_clock::now();
}

void Time::SetUtcNow(std::optional<std::chrono::system_clock::time_point> now) { g_utc_override = now; }

void detail::ResetTime() { g_clock = Clock{}; }

void detail::AdvanceTime(float unscaled_dt) {
  if (!(unscaled_dt > 0)) unscaled_dt = 0;
  g_clock.unscaled_delta = unscaled_dt;
  g_clock.delta = unscaled_dt * g_clock.scale;
  g_clock.unscaled_time += unscaled_dt;
  g_clock.time += g_clock.delta;
  ++g_clock.frames;
}

}  // namespace engine
