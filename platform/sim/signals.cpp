#include "platform/sim/signals.h"

#include <mutex>
#include <vector>

#include "platform/sim/engine_signals.h"
#include "platform/sim/signal_registry.h"

namespace sim {
namespace signal_detail {

// Interfaces are registered from constructors and first uses, all before the
// lists that need them are built; the tables only ever grow. Sessions may be
// built on several threads, so every access holds the lock.
std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}

std::vector<SignalInterface>& Interfaces() {
  static std::vector<SignalInterface> table;
  return table;
}

std::vector<ComponentRouteEntry>& ComponentRoutes() {
  static std::vector<ComponentRouteEntry> table;
  return table;
}

int Register(CastFn cast) {
  std::lock_guard<std::mutex> hold(RegistryLock());
  Interfaces().push_back({cast});
  return static_cast<int>(Interfaces().size()) - 1;
}

void RegisterComponentRoute(int signalId, ComponentTypeFn type, bool added, ComponentInvokeFn invoke) {
  std::lock_guard<std::mutex> hold(RegistryLock());
  ComponentRoutes().push_back({signalId, type, added, invoke});
}

}  // namespace signal_detail
}  // namespace sim
