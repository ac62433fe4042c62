/*
 * Keeps one process-wide table from a handler's name to a callable per component type, and runs
 * the matching ones on an object's components. Add fills the table under a mutex; Dispatch copies
 * the list out under the same mutex and makes the calls after releasing it.
 */
#include "platform/engine/animation_events.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace engine {

namespace {

struct Handler {
  std::type_index type;
  std::function<bool(Component&)> call;
};

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::vector<Handler>, std::less<>> by_name;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void AnimationEvents::Add(std::string name, std::type_index type, std::function<bool(Component&)> call) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto& list = r.by_name[std::move(name)];
  for (Handler& h : list) {
    if (h.type == type) {
      h.call = std::move(call);
      return;
    }
  }
  list.push_back({type, std::move(call)});
}

bool AnimationEvents::Dispatch(Object& object, std::string_view name) {
  std::vector<Handler> handlers;
  {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.by_name.find(name);
    if (it == r.by_name.end()) return false;
    // A copy, so a handler that registers or dispatches in turn neither deadlocks on the mutex nor
    // changes the list being walked.
    handlers = it->second;
  }
  bool heard = false;
  for (Component* c : object.GetComponents<Component>()) {
    if (!c->liveness()->alive) continue;
    for (const Handler& h : handlers) {
      try {
        // The call stands left of ||, so it runs even when heard is already true.
        heard = h.call(*c) || heard;
      } catch (const std::exception& e) {
        // A handler that threw was still found, so the event does not count as unheard.
        heard = true;
        Log::Error("[Animator] Exception in the event handler " + std::string(name) + " of " + object.name() + ": " +
                       e.what(),
                   c);
      } catch (...) {
        heard = true;
        Log::Error("[Animator] Exception in the event handler " + std::string(name) + " of " + object.name(), c);
      }
    }
  }
  return heard;
}

}  // namespace engine
