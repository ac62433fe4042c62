// The form of the match's events, on the platform's events (platform/sim/events.h).
//
// An event class names its base and lists the fields it adds, in order:
//
//   struct EventOnGoal : FrameEvent<EventOnGoal, 32, sim::kSyncedEvent> {
//     static constexpr const char* kTypeName = "EventOnGoal";
//     sim::EntityRef goalEntity;
//     ...
//     static constexpr auto OwnFields() { return std::tuple{Field("goalEntity", &EventOnGoal::goalEntity),
//     ...}; }
//   };
//
// From that list, with the inherited fields first, come the raise operation's
// argument order (events.h), the hash (GetHashCode) and the class table
// (GetEventType). A field of kind frame refers to the frame the event was
// raised on; it is the engine's own `frame` of the event, so it costs nothing.
//
// Flags are sim::kSyncedEvent (7: raised on verified frames only, delivered
// once) or sim::kUnsyncedEvent (6: raised on every simulation of a tick, then
// confirmed or cancelled). Records are plain data: a value record is copied
// in when the event is raised, and a listener copies what it needs during its
// call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/sim/asset_ref.h"
#include "platform/sim/entity.h"
#include "platform/sim/events.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/frame.h"
#include "simulation/state/bool32.h"
#include "simulation/state/enums.h"
#include "simulation/events/event_hash.h"
#include "simulation/state/field_list.h"
#include "simulation/state/records.h"

namespace sim {
class Session;
}

namespace ts {

enum class EventFieldKind : uint8_t {
  Frame,
  Entity,
  Player,
  Int,
  Bool,
  Fixed,
  Vector2,
  Vector3,
  Text16,
  Asset,
  Enum,    // typeName names the enumeration
  Record,  // typeName names the record
};

template <class T>
inline constexpr const char* kEnumName = nullptr;
template <>
inline constexpr const char* kEnumName<EGameState> = "EGameState";
template <>
inline constexpr const char* kEnumName<EGameClockState> = "EGameClockState";
template <>
inline constexpr const char* kEnumName<ECharacterState> = "ECharacterState";
template <>
inline constexpr const char* kEnumName<EBallState> = "EBallState";
template <>
inline constexpr const char* kEnumName<EBadges> = "EBadges";
template <>
inline constexpr const char* kEnumName<EScoreboardStats> = "EScoreboardStats";
template <>
inline constexpr const char* kEnumName<EUIToHide> = "EUIToHide";
template <>
inline constexpr const char* kEnumName<EWaypointState> = "EWaypointState";
template <>
inline constexpr const char* kEnumName<EDeployableState> = "EDeployableState";
template <>
inline constexpr const char* kEnumName<EModifier> = "EModifier";
template <>
inline constexpr const char* kEnumName<EModifierSource> = "EModifierSource";

// One field of an event class: its name and where it sits.
template <class Owner, class T>
struct EventField {
  const char* name;
  T Owner::*member;
  EventFieldKind kind;
  const char* typeName;  // enumerations and records; null otherwise
};

namespace event_detail {
template <class T>
constexpr EventFieldKind KindOf() {
  if constexpr (std::is_same_v<T, const sim::Frame*>)
    return EventFieldKind::Frame;
  else if constexpr (std::is_same_v<T, sim::EntityRef>)
    return EventFieldKind::Entity;
  else if constexpr (std::is_same_v<T, int32_t>)
    return EventFieldKind::Int;
  else if constexpr (std::is_same_v<T, Bool32>)
    return EventFieldKind::Bool;
  else if constexpr (std::is_same_v<T, sim::FP>)
    return EventFieldKind::Fixed;
  else if constexpr (std::is_same_v<T, sim::FPVector2>)
    return EventFieldKind::Vector2;
  else if constexpr (std::is_same_v<T, sim::FPVector3>)
    return EventFieldKind::Vector3;
  else if constexpr (std::is_same_v<T, TeamName>)
    return EventFieldKind::Text16;
  else if constexpr (std::is_same_v<T, sim::AssetRef>)
    return EventFieldKind::Asset;
  else if constexpr (std::is_enum_v<T>) {
    static_assert(kEnumName<T> != nullptr, "name the enumeration in kEnumName");
    return EventFieldKind::Enum;
  } else {
    static_assert(FieldListed<T>, "an event field is a plain value, an enumeration or a listed record");
    return EventFieldKind::Record;
  }
}

template <class T>
constexpr const char* TypeNameOf() {
  if constexpr (std::is_enum_v<T>)
    return kEnumName<T>;
  else if constexpr (FieldListed<T>)
    return T::kTypeName;
  else
    return nullptr;
}
}  // namespace event_detail

template <class Owner, class T>
constexpr EventField<Owner, T> Field(const char* name, T Owner::*member) {
  return {name, member, event_detail::KindOf<T>(), event_detail::TypeNameOf<T>()};
}
// A player slot is an int in the record; this marks the field as one.
template <class Owner>
constexpr EventField<Owner, PlayerRef> PlayerField(const char* name, PlayerRef Owner::*member) {
  return {name, member, EventFieldKind::Player, nullptr};
}
// The frame the event was raised on.
constexpr EventField<sim::EventBase, const sim::Frame*> FrameField() {
  return {"frame", &sim::EventBase::frame, EventFieldKind::Frame, nullptr};
}

// Every field of E, the inherited ones first.
template <class E>
constexpr auto AllFields() {
  using Parent = typename E::ParentEvent;
  if constexpr (std::is_same_v<Parent, sim::EventBase>)
    return E::OwnFields();
  else
    return std::tuple_cat(AllFields<Parent>(), E::OwnFields());
}

// The base of every match event class: Self with its id, flags and parent.
template <class Self, int32_t Id, uint8_t Flags, class Parent = sim::EventBase>
struct GameEvent : sim::Event<Self, Id, Flags, Parent> {
  // A class that adds fields declares its own list; this one hides the
  // parent's, so that inherited fields are listed once.
  static constexpr std::tuple<> OwnFields() { return {}; }

  // The game that delivers the event: the session, with its verified and
  // predicted frames. Null while the event has not been delivered.
  const sim::Session* Game() const { return this->session; }

  // Wrapping 32-bit: the id's start prime, then hash x 31 + each field's hash
  // (event_hash.h).
  int32_t GetHashCode() const {
    static constexpr auto kFields = AllFields<Self>();
    const Self& self = static_cast<const Self&>(*this);
    uint32_t h = event_hash::StartPrime(Id);
    std::apply([&](const auto&... field) { ((h = h * 31u + event_hash::Of(self.*field.member)), ...); },
               kFields);
    return static_cast<int32_t>(h);
  }
  // The name the engine keys events by.
  int32_t Hash() const { return GetHashCode(); }
};

// The base of events raised with the frame of their tick (id 12, abstract).
// Listeners use the frame to read the tick's state of the entities an event names.
struct EventFrameEvent : GameEvent<EventFrameEvent, 12, sim::kEventAbstract> {
  static constexpr const char* kTypeName = "EventFrameEvent";
  static constexpr auto OwnFields() { return std::tuple{FrameField()}; }
};

template <class Self, int32_t Id, uint8_t Flags>
using FrameEvent = GameEvent<Self, Id, Flags, EventFrameEvent>;
template <class Self, int32_t Id, uint8_t Flags>
using PlainEvent = GameEvent<Self, Id, Flags>;

namespace event_detail {
template <class E, class Owner, class T, class A>
void Store(E& e, const EventField<Owner, T>& field, const A& value) {
  if constexpr (std::is_same_v<T, const sim::Frame*>)
    e.*field.member = &value;
  else
    e.*field.member = value;
}
}  // namespace event_detail

// Raises E on f and stores the arguments in E's fields, in order; null for a
// synced event on a predicted frame.
template <class E, class... Args>
E* RaiseWithFields(sim::Frame& f, const Args&... args) {
  static constexpr auto kFields = AllFields<E>();
  static_assert(std::tuple_size_v<decltype(kFields)> == sizeof...(Args), "one argument per field");
  E* e = sim::RaiseEvent<E>(f);
  if (e == nullptr) return nullptr;
  [&]<size_t... I>(std::index_sequence<I...>) { (event_detail::Store(*e, std::get<I>(kFields), args), ...); }
  (std::index_sequence_for<Args...>{});
  return e;
}

}  // namespace ts
