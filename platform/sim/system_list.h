// SystemList: the fixed, ordered list of a match's systems, given when the
// session starts. The order is the update order and the order in which every
// signal's handlers are called. Building the list walks it once per known
// signal interface and keeps, for each, the array of systems implementing it;
// dispatch then only walks that array and tests one enabled bit per system.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/sim/entity.h"
#include "platform/sim/frame.h"
#include "platform/sim/system.h"

namespace sim {

struct SignalHandler {
  void* target;    // the system, as the signal's interface
  int32_t system;  // its index in the list
};

class SystemList {
 public:
  // Takes the systems in update order. Fails with SimError when there are more
  // than kMaxSystems (one enabled bit each in the frame).
  explicit SystemList(std::vector<std::unique_ptr<System>> systems);
  SystemList(const SystemList&) = delete;
  SystemList& operator=(const SystemList&) = delete;

  int Count() const { return static_cast<int>(systems_.size()); }
  System& At(int index) const { return *systems_[static_cast<size_t>(index)]; }

  // The first system of type T (or derived from it); null when there is none.
  template <class T>
  T* Find() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // The systems implementing a signal interface, in list order.
  std::span<const SignalHandler> Handlers(int signalId) const {
    if (signalId < 0 || static_cast<size_t>(signalId) + 1 >= handlerStart_.size()) return {};
    const auto begin = handlerStart_[static_cast<size_t>(signalId)];
    const auto end = handlerStart_[static_cast<size_t>(signalId) + 1];
    return {handlers_.data() + begin, end - begin};
  }

  bool IsEnabled(const Frame& f, int index) const { return f.IsSystemEnabled(index); }
  // Sets each system's bit to its start-enabled property.
  void ResetEnabled(Frame& f) const;

  // Init, then Update, of every system enabled when its turn comes.
  void InitAll(Frame& f) const;
  void UpdateAll(Frame& f) const;

  // Routes a component added or removed notice of the frame store to the
  // enabled systems that handle that component type (engine_signals.h).
  void NotifyComponent(Frame& f, ComponentNotice notice, EntityRef entity, ComponentTypeId type,
                       void* component) const;

 private:
  struct ComponentRoute {
    int signal = -1;  // id of ISignalOnComponentAdded<T> or ...Removed<T>; -1 none
    void (*invoke)(void* target, Frame& f, EntityRef entity, void* component) = nullptr;
  };

  std::vector<std::unique_ptr<System>> systems_;
  std::vector<SignalHandler> handlers_;
  std::vector<size_t> handlerStart_;  // per signal id, with one end entry
  std::vector<ComponentRoute> componentRoutes_;  // by type index * 2 + notice
};

// The list of the session that is simulating f.
const SystemList& SystemsOf(const Frame& f);

// Whether system s updates and receives signals in f.
// A system's bit may be changed at any time in a tick; it takes effect at the
// next call that reaches the system.
inline bool IsSystemEnabled(const Frame& f, const System& s) { return f.IsSystemEnabled(s.Index()); }
inline void SetSystemEnabled(Frame& f, const System& s, bool enabled) { f.SetSystemEnabled(s.Index(), enabled); }

// The first system of type T in f's list; null when there is none.
template <class T>
T* FindSystem(const Frame& f) {
  return SystemsOf(f).Find<T>();
}

}  // namespace sim
