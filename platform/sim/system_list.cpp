/*
 * Turns a list of systems into flat dispatch tables, then runs the passes of a match over them.
 * The constructor numbers the systems, asks every registered interface which of them implement it,
 * and files component routes that lead back to those handlers by signal id. The later passes read
 * the enabled bits from the frame they are given, just before each call, so a system switched off
 * midway is skipped from then on.
 */
#include "platform/sim/system_list.h"

#include <string>

#include "platform/sim/signal_registry.h"
#include "platform/sim/sim_error.h"

namespace sim {

namespace system_detail {
// Relaxed order is enough, since callers need only distinct numbers.
int32_t NextLookupSlot() {
  static std::atomic<int32_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace system_detail

SystemList::SystemList(std::vector<std::unique_ptr<System>> systems) : systems_(std::move(systems)) {
  if (systems_.size() > static_cast<size_t>(kMaxSystems))
    throw SimError("system list: " + std::to_string(systems_.size()) + " systems, at most " +
                   std::to_string(kMaxSystems));
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->index_ = static_cast<int>(i);

  // One pass per known interface; a signal registered later than this has no
  // implementer among these systems (constructing one registers it), so an id
  // past the table reads as "no handlers".
  std::lock_guard<std::mutex> hold(signal_detail::RegistryLock());
  const auto& interfaces = signal_detail::Interfaces();
  handlerStart_.reserve(interfaces.size() + 1);
  for (const signal_detail::SignalInterface& signal : interfaces) {
    handlerStart_.push_back(handlers_.size());
    for (size_t i = 0; i < systems_.size(); ++i)
      if (void* target = signal.cast(systems_[i].get())) handlers_.push_back({target, static_cast<int32_t>(i)});
  }
  // The end entry closes the last range: interfaces with 2, 0 and 1 handlers give starts 0, 2, 2,
  // 3.
  handlerStart_.push_back(handlers_.size());

  for (const signal_detail::ComponentRouteEntry& route : signal_detail::ComponentRoutes()) {
    const ComponentTypeId type = route.type();
    if (type < 0) continue;  // a type no registry holds never sends notices
    // Type 3 uses entry 6 for added and 7 for removed; entries skipped by the resize keep signal
    // -1, meaning no route.
    const size_t at = static_cast<size_t>(type) * 2 + (route.added ? 0 : 1);
    if (componentRoutes_.size() <= at) componentRoutes_.resize(at + 1);
    componentRoutes_[at] = {route.signalId, route.invoke};
  }
}

void SystemList::ResetEnabled(Frame& f) const {
  for (int i = 0; i < Count(); ++i) f.SetSystemEnabled(i, At(i).StartsEnabled());
}

void SystemList::InitAll(Frame& f) const {
  for (int i = 0; i < Count(); ++i)
    if (f.IsSystemEnabled(i)) At(i).Init(f);
}

void SystemList::UpdateAll(Frame& f) const {
  for (int i = 0; i < Count(); ++i)
    if (f.IsSystemEnabled(i)) At(i).Update(f);
}

void SystemList::NotifyComponent(Frame& f, ComponentNotice notice, EntityRef entity, ComponentTypeId type,
                                 void* component) const {
  // A negative type wraps to a huge value here, which is harmless because the next line returns
  // before indexing.
  const size_t at = static_cast<size_t>(type) * 2 + (notice == ComponentNotice::Added ? 0 : 1);
  if (type < 0 || at >= componentRoutes_.size()) return;
  const ComponentRoute& route = componentRoutes_[at];
  if (route.signal < 0) return;
  for (const SignalHandler& h : Handlers(route.signal))
    if (f.IsSystemEnabled(h.system)) route.invoke(h.target, f, entity, component);
}

}  // namespace sim
