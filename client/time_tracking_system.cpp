/*
 * Holds one weak reference that Awake overwrites, so the last component to wake is the one
 * registered for Instance to look up.
 */
#include "client/time_tracking_system.h"

#include "services/core/instance.h"

namespace ts {

namespace {
engine::Weak<TimeTrackingSystem> instance;
}

TimeTrackingSystem* TimeTrackingSystem::Instance() { return FindInstance(instance); }

void TimeTrackingSystem::Awake() { instance = engine::Weak<TimeTrackingSystem>(this); }

}  // namespace ts
