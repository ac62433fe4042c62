// Events: how the simulation tells the rest of the game what happened.
//
// An event class is a plain record with an id, flags and a parent class:
//
//   struct EventOnGoal : sim::Event<EventOnGoal, 32, sim::kSyncedEvent, EventFrameEvent> {
//     sim::EntityRef goal, ball;
//     int32_t Hash() const;  // needed by events that are not synced
//   };
//
// and code in a tick raises it on the frame it runs on:
//
//   if (auto* e = sim::RaiseEvent<EventOnGoal>(f)) { e->goal = goal; e->ball = ball; }
//
// Raising appends the record to the list of the frame being simulated, in
// raise order, stamped with the frame's tick and whether the frame is
// verified. A synced event raised on a predicted frame does nothing and gives
// null: synced events exist only for verified frames. After each simulated
// frame the session hands the list to its EventLedger (event_ledger.h), which
// delivers, confirms and cancels.
//
// Event records belong to the session: a listener copies what it needs during
// its call. Records are trivially copyable and destructible; raising allocates
// nothing once the list's storage has grown to a tick's worth.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/sim/tick_context.h"

namespace sim {

class Session;

// Flag bits of an event class.
inline constexpr uint8_t kEventSynced = 1;    // verified frames only; delivered once, never withdrawn
inline constexpr uint8_t kEventOnServer = 2;  // may be delivered on a server
inline constexpr uint8_t kEventOnClient = 4;  // may be delivered on a client
// The two kinds a game's events come in (flags 7 and 6), and the flags of an
// abstract base class, which is listened to but never raised.
inline constexpr uint8_t kSyncedEvent = kEventSynced | kEventOnServer | kEventOnClient;
inline constexpr uint8_t kUnsyncedEvent = kEventOnServer | kEventOnClient;
inline constexpr uint8_t kEventAbstract = 0;

// The engine's base of every event.
struct EventBase {
  static constexpr int32_t ID = -1;

  int32_t id = 0;
  int32_t tick = 0;  // the number of the frame that raised it
  uint8_t flags = 0;
  bool verified = false;             // raised on a verified frame: final
  const Frame* frame = nullptr;      // the frame it was raised on
  const Session* session = nullptr;  // the session delivering it

  bool IsSynced() const { return (flags & kEventSynced) != 0; }
};

// The base of an event class Self with its id, flags and parent class.
template <class Self, int32_t Id, uint8_t Flags, class Parent = EventBase>
struct Event : Parent {
  static_assert(std::is_base_of_v<EventBase, Parent>);
  using EventClass = Self;
  using ParentEvent = Parent;
  static constexpr int32_t ID = Id;
  static constexpr uint8_t kFlags = Flags;
};

// Identifies a raise of a non-synced event across simulations of its tick:
// the tick, the class id and the hash of the fields (where a frame field
// contributes only its tick, so that two simulations of one tick agree).
struct EventKey {
  int32_t tick = 0;
  int32_t id = 0;
  int32_t hash = 0;
  friend constexpr bool operator==(const EventKey&, const EventKey&) = default;
};

// What the ledger knows of an event class without its type.
struct EventClassInfo {
  int32_t id;
  uint8_t flags;
  const int32_t* chain;  // class ids from the root base down to `id`
  int32_t chainLength;
  int32_t (*hash)(const EventBase&);  // null for synced classes
};

namespace event_detail {

template <class E>
constexpr int32_t Depth() {
  if constexpr (std::is_same_v<E, EventBase>)
    return 0;
  else
    return 1 + Depth<typename E::ParentEvent>();
}

template <class E>
constexpr std::array<int32_t, Depth<E>()> Chain() {
  std::array<int32_t, Depth<E>()> chain{};
  if constexpr (Depth<E>() > 0) {
    auto parent = Chain<typename E::ParentEvent>();
    for (size_t i = 0; i < parent.size(); ++i) chain[i] = parent[i];
    chain[chain.size() - 1] = E::ID;
  }
  return chain;
}

template <class E>
inline constexpr auto kChain = Chain<E>();

template <class E>
int32_t HashOf(const EventBase& e) {
  return static_cast<const E&>(e).Hash();
}

template <class E>
constexpr EventClassInfo MakeInfo() {
  EventClassInfo info{E::ID, E::kFlags, kChain<E>.data(), static_cast<int32_t>(kChain<E>.size()), nullptr};
  if constexpr ((E::kFlags & kEventSynced) == 0) info.hash = &HashOf<E>;
  return info;
}

template <class E>
inline constexpr EventClassInfo kInfo = MakeInfo<E>();

}  // namespace event_detail

template <class E>
const EventClassInfo& EventInfoOf() {
  return event_detail::kInfo<E>;
}

// The key of a delivered non-synced event, as its confirm or cancel notice
// will name it.
template <class E>
EventKey KeyOf(const E& e) {
  static_assert((E::kFlags & kEventSynced) == 0, "synced events have no key");
  return {e.tick, E::ID, e.Hash()};
}

// The events raised while one frame is simulated, in raise order. Storage is
// kept across ticks, so after warm-up raising allocates nothing; records never
// move once raised.
class EventList {
 public:
  struct Entry {
    Entry* next;
    const EventClassInfo* info;
    EventBase* event;
  };

  EventList() = default;
  EventList(const EventList&) = delete;
  EventList& operator=(const EventList&) = delete;

  // A zeroed record of E with its header filled, appended to the list.
  template <class E>
  E* Add(const Frame* frame, int32_t tick, bool verified) {
    static_assert(std::is_trivially_copyable_v<E> && std::is_trivially_destructible_v<E>,
                  "event records are plain data");
    static_assert(alignof(E) <= 8);
    auto* entry = static_cast<Entry*>(Allocate(sizeof(Entry) + sizeof(E)));
    E* e = new (reinterpret_cast<std::byte*>(entry) + sizeof(Entry)) E{};
    e->id = E::ID;
    e->flags = E::kFlags;
    e->tick = tick;
    e->verified = verified;
    e->frame = frame;
    *entry = Entry{nullptr, &EventInfoOf<E>(), e};
    Link(entry);
    return e;
  }

  const Entry* First() const { return first_; }
  bool Empty() const { return first_ == nullptr; }
  void Clear();

 private:
  static constexpr size_t kChunkBytes = 16 * 1024;
  static_assert(sizeof(Entry) % 8 == 0);

  void* Allocate(size_t size);
  void Link(Entry* entry);

  struct Chunk {
    std::unique_ptr<std::byte[]> bytes;
    size_t size;
  };
  std::vector<Chunk> chunks_;
  size_t chunk_ = 0;  // the chunk being filled
  size_t used_ = 0;   // bytes used in it
  Entry* first_ = nullptr;
  Entry* last_ = nullptr;
};

// Raises event E on f: a zeroed record to fill, or null for a synced event on
// a predicted frame (where nothing is recorded).
template <class E>
E* RaiseEvent(Frame& f) {
  static_assert(std::is_same_v<typename E::EventClass, E>, "declare the class as sim::Event<Self, ...>");
  static_assert(E::kFlags != kEventAbstract, "an abstract event class is never raised");
  const TickContext& ctx = ContextOf(f);
  if ((E::kFlags & kEventSynced) != 0 && !ctx.verified) return nullptr;
  return ctx.events->Add<E>(&f, ctx.tick, ctx.verified);
}

}  // namespace sim
