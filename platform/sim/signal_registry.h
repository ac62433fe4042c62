// The process-wide tables behind signals.h and engine_signals.h, read when a
// system list builds its handler arrays.
#pragma once

#include <mutex>
#include <vector>

#include "platform/sim/engine_signals.h"
#include "platform/sim/signals.h"

namespace sim::signal_detail {

struct SignalInterface {
  CastFn cast;
};

struct ComponentRouteEntry {
  int signalId;
  ComponentTypeFn type;  // the component's type index, -1 while unregistered
  bool added;
  ComponentInvokeFn invoke;
};

// Held while the tables are read or written.
std::mutex& RegistryLock();
// Indexed by signal id.
std::vector<SignalInterface>& Interfaces();
std::vector<ComponentRouteEntry>& ComponentRoutes();

}  // namespace sim::signal_detail
