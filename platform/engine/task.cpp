/*
 * Implements delays as a TaskSource completed by a timer in the current world's list, with
 * milliseconds converted to seconds first.
 */
#include "platform/engine/task.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace engine {

void detail::LogTaskException(const std::string& what) { Log::Error("[Engine] Exception in a task: " + what); }

bool detail::StartTimer(double seconds, std::function<void(bool cancelled)> fire, CancellationToken token) {
  if (!World::current) return false;
  World::current->timers.push_back({seconds, std::move(fire), std::move(token)});
  return true;
}

Task<void> Delay(float seconds, CancellationToken token) {
  TaskSource<void> source;
  // The lambda's copy of source keeps the task alive after Delay returns; without it the task
  // would fail as abandoned before the timer fired.
  auto fire = [source](bool cancelled) {
    source.SetResult(cancelled ? Result<void>(Error{"cancelled", ErrorKind::Cancelled}) : Result<void>());
  };
  if (!detail::StartTimer(seconds, fire, std::move(token))) source.SetResult(Error{"Delay needs a running engine"});
  return source.task();
}

Task<void> DelayMs(int milliseconds, CancellationToken token) {
  return Delay(static_cast<float>(milliseconds) / 1000.0f, std::move(token));
}

}  // namespace engine
