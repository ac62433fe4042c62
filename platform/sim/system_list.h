// SystemList: the fixed, ordered list of a match's systems, given when the
// session starts. The order is the update order and the order in which every
// signal's handlers are called. Building the list walks it once per known
// signal interface and keeps, for each, the array of systems implementing it;
// dispatch then only walks that array and tests one enabled bit per system.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/sim/entity.h"
#include "platform/sim/frame.h"
#include "platform/sim/system.h"

namespace sim {

namespace system_detail {
// A small number per type asked for with SystemList::Find, the same for the
// whole process, given in the order of first use.
int32_t NextLookupSlot();
template <class T>
int32_t LookupSlot() {
  static const int32_t slot = NextLookupSlot();
  return slot;
}
}  // namespace system_detail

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
  // Systems look each other up many times a tick and a dynamic_cast per
  // system is slow, so the first answer for each type is kept: the list never
  // changes. Safe to call from several threads at once.
  template <class T>
  T* Find() const {
    const auto slot = static_cast<size_t>(system_detail::LookupSlot<T>());
    if (slot >= found_.size()) return Scan<T>();
    const uintptr_t known = found_[slot].load(std::memory_order_relaxed);
    if (known == kNotFound) return nullptr;
    if (known != kUnknown) return static_cast<T*>(reinterpret_cast<void*>(known));
    T* t = Scan<T>();
    found_[slot].store(t != nullptr ? reinterpret_cast<uintptr_t>(static_cast<void*>(t)) : kNotFound,
                       std::memory_order_relaxed);
    return t;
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

  template <class T>
  T* Scan() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Find's answers by lookup slot: kUnknown until asked, kNotFound when no
  // system has the type, else the system as T*. Types past the table scan.
  static constexpr uintptr_t kUnknown = 0;
  static constexpr uintptr_t kNotFound = 1;  // never a system's address
  mutable std::array<std::atomic<uintptr_t>, 64> found_{};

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
