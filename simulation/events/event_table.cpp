/*
 * Turns the type list GameEventTypes into a table of event descriptions and answers lookups by id
 * from it. Each entry gathers a class's constants, its parent id, its fields and the platform's
 * info. Entries are found by position alone, so the list must stand in id order, which is checked
 * at compile time.
 */
#include <array>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "simulation/events/events.h"

namespace ts {
namespace {

template <class E>
constexpr auto MakeFieldInfos() {
  constexpr auto fields = AllFields<E>();
  return std::apply(
      [](const auto&... f) {
        return std::array<EventFieldInfo, sizeof...(f)>{EventFieldInfo{f.name, f.kind, f.typeName}...};
      },
      fields);
}

// A variable template gives the array static storage, so the span that TypeOf takes of it stays
// valid for the whole run.
template <class E>
constexpr auto kFieldInfos = MakeFieldInfos<E>();

template <class E>
constexpr int32_t ParentIdOf() {
  using Parent = typename E::ParentEvent;
  if constexpr (std::is_same_v<Parent, sim::EventBase>)
    return -1;
  else
    return Parent::ID;
}

template <class E>
EventType TypeOf() {
  return {E::ID,
          E::kTypeName,
          E::kFlags,
          ParentIdOf<E>(),
          std::span<const EventFieldInfo>(kFieldInfos<E>),
          &sim::EventInfoOf<E>()};
}

template <class... Es>
constexpr bool IdsFollowOrder(EventTypeList<Es...>) {
  int32_t i = 0;
  return ((Es::ID == i++) && ...);
}
static_assert(IdsFollowOrder(GameEventTypes{}), "GameEventTypes lists the classes by id");

template <class... Es>
std::array<EventType, sizeof...(Es)> MakeTable(EventTypeList<Es...>) {
  return {TypeOf<Es>()...};
}

const std::array<EventType, kEventTypeCount>& Table() {
  static const auto table = MakeTable(GameEventTypes{});
  return table;
}

bool IsEventId(int32_t id) { return id >= 0 && id < kEventTypeCount; }

}  // namespace

const EventType& GetEventType(int32_t eventID) {
  if (!IsEventId(eventID))
    throw std::out_of_range("eventID " + std::to_string(eventID) + " is outside 0 to " +
                            std::to_string(kEventTypeCount - 1));
  return Table()[static_cast<size_t>(eventID)];
}

int32_t GetParentEventID(int32_t eventID) {
  // An unknown id gives -1, like a class directly under EventBase, so a walk up the parents ends
  // without an exception.
  return IsEventId(eventID) ? Table()[static_cast<size_t>(eventID)].parentId : -1;
}

}  // namespace ts
