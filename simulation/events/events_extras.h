// Events of the gameplay features that the match's system list does not
// create: abilities, placed items, combos, field colour, health, modifiers and
// match events. They are raised only where those systems are added.
#pragma once

#include <cstdint>
#include <tuple>

#include "simulation/events/event_base.h"

namespace ts {

// An ability slot was activated.
struct EventOnAbilityActivated : FrameEvent<EventOnAbilityActivated, 0, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnAbilityActivated";
  Ability ability = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("ability", &EventOnAbilityActivated::ability)};
  }
};

// An ability slot ended.
struct EventOnAbilityDeactivated : FrameEvent<EventOnAbilityDeactivated, 1, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnAbilityDeactivated";
  Ability ability = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("ability", &EventOnAbilityDeactivated::ability)};
  }
};

// An active ability ticked.
struct EventOnAbilityUpdate : FrameEvent<EventOnAbilityUpdate, 2, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventOnAbilityUpdate";
  Ability ability = {};
  sim::FPVector2 inputDirection = {};  // the aiming input of the tick
  static constexpr auto OwnFields() {
    return std::tuple{Field("ability", &EventOnAbilityUpdate::ability),
                      Field("inputDirection", &EventOnAbilityUpdate::inputDirection)};
  }
};

// An ability waits for its input.
struct EventOnAbilityListen : FrameEvent<EventOnAbilityListen, 3, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventOnAbilityListen";
  Ability ability = {};
  static constexpr auto OwnFields() { return std::tuple{Field("ability", &EventOnAbilityListen::ability)}; }
};

struct EventOnDeployableStateChanged : FrameEvent<EventOnDeployableStateChanged, 4, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnDeployableStateChanged";
  sim::EntityRef entity = {};  // the placed item
  EDeployableState oldState = {};
  EDeployableState newState = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventOnDeployableStateChanged::entity),
                      Field("oldState", &EventOnDeployableStateChanged::oldState),
                      Field("newState", &EventOnDeployableStateChanged::newState)};
  }
};

struct EventOnDeployableTriggered : FrameEvent<EventOnDeployableTriggered, 5, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventOnDeployableTriggered";
  sim::EntityRef entity = {};  // the placed item that fired
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventOnDeployableTriggered::entity)};
  }
};

// A combo put a character on fire or off it.
struct EventOnFireStatusChanged : FrameEvent<EventOnFireStatusChanged, 6, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnFireStatusChanged";
  sim::EntityRef entity = {};  // the character
  Bool32 active = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventOnFireStatusChanged::entity),
                      Field("active", &EventOnFireStatusChanged::active)};
  }
};

struct EventOnFireStatusChangedLocal : FrameEvent<EventOnFireStatusChangedLocal, 7, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnFireStatusChangedLocal";
  sim::EntityRef entity = {};  // the ball
  Bool32 active = {};          // team 0's combo total is above its threshold
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventOnFireStatusChangedLocal::entity),
                      Field("active", &EventOnFireStatusChangedLocal::active)};
  }
};

struct EventOnFireStatusChangedVisitor : FrameEvent<EventOnFireStatusChangedVisitor, 8, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnFireStatusChangedVisitor";
  sim::EntityRef entity = {};  // the ball
  Bool32 active = {};          // team 1's combo total is above its threshold
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventOnFireStatusChangedVisitor::entity),
                      Field("active", &EventOnFireStatusChangedVisitor::active)};
  }
};

struct EventOnTempScoreChanged : FrameEvent<EventOnTempScoreChanged, 9, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnTempScoreChanged";
  int32_t tempScoreIndex = {};  // team index
  int32_t tempNewScore = {};    // the team's combo score in whole points
  static constexpr auto OwnFields() {
    return std::tuple{Field("tempScoreIndex", &EventOnTempScoreChanged::tempScoreIndex),
                      Field("tempNewScore", &EventOnTempScoreChanged::tempNewScore)};
  }
};

// The coloured field changed and should be repainted.
struct EventOnFieldRefresh : FrameEvent<EventOnFieldRefresh, 11, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnFieldRefresh";
  sim::EntityRef field_entity = {};  // the coloured field
  static constexpr auto OwnFields() {
    return std::tuple{Field("field_entity", &EventOnFieldRefresh::field_entity)};
  }
};

struct EventOnHealthChanged : FrameEvent<EventOnHealthChanged, 34, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnHealthChanged";
  sim::EntityRef entity = {};
  sim::FP oldHealth = {};
  sim::FP newHealth = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventOnHealthChanged::entity),
                      Field("oldHealth", &EventOnHealthChanged::oldHealth),
                      Field("newHealth", &EventOnHealthChanged::newHealth)};
  }
};

// The base of the modifier events (id 37, abstract): which source of which
// modifier of which entity, with the source's data.
struct EventModifierEvent : FrameEvent<EventModifierEvent, 37, sim::kEventAbstract> {
  static constexpr const char* kTypeName = "EventModifierEvent";
  sim::EntityRef entity = {};
  EModifier modifier = {};
  EModifierSource source = {};
  ModifierSource sourceData = {};
  static constexpr auto OwnFields() {
    return std::tuple{
        Field("entity", &EventModifierEvent::entity), Field("modifier", &EventModifierEvent::modifier),
        Field("source", &EventModifierEvent::source), Field("sourceData", &EventModifierEvent::sourceData)};
  }
};

// A source the entity did not have.
struct EventOnModifierAdded : GameEvent<EventOnModifierAdded, 38, sim::kUnsyncedEvent, EventModifierEvent> {
  static constexpr const char* kTypeName = "EventOnModifierAdded";
};

// A source already present was replaced.
struct EventOnModifierUpdated : GameEvent<EventOnModifierUpdated, 39, sim::kUnsyncedEvent, EventModifierEvent> {
  static constexpr const char* kTypeName = "EventOnModifierUpdated";
};

// A source was removed or ran out; sourceData is what it had.
struct EventOnModifierRemoved : GameEvent<EventOnModifierRemoved, 40, sim::kUnsyncedEvent, EventModifierEvent> {
  static constexpr const char* kTypeName = "EventOnModifierRemoved";
};

struct EventOnMatchEventActivated : FrameEvent<EventOnMatchEventActivated, 41, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnMatchEventActivated";
  MatchEvent matchEvent = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("matchEvent", &EventOnMatchEventActivated::matchEvent)};
  }
};

struct EventOnMatchEventDeactivated : FrameEvent<EventOnMatchEventDeactivated, 42, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnMatchEventDeactivated";
  MatchEvent matchEvent = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("matchEvent", &EventOnMatchEventDeactivated::matchEvent)};
  }
};

struct EventOnMatchEventUpdate : FrameEvent<EventOnMatchEventUpdate, 43, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventOnMatchEventUpdate";
  MatchEvent matchEvent = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("matchEvent", &EventOnMatchEventUpdate::matchEvent)};
  }
};

}  // namespace ts
