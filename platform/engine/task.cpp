#include "platform/engine/task.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace engine {

void detail::LogTaskException(const std::string& what) { Log::Error("[Engine] Exception in a task: " + what); }

bool detail::StartTimer(double seconds, std::function<void()> fire) {
  if (!World::current) return false;
  World::current->timers.push_back({seconds, std::move(fire)});
  return true;
}

Task<void> Delay(float seconds) {
  TaskSource<void> source;
  if (!detail::StartTimer(seconds, [source] { source.SetResult(Result<void>()); }))
    source.SetResult(Error{"Delay needs a running engine"});
  return source.task();
}

}  // namespace engine
