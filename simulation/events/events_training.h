// Events of the tutorial: raised only in a match with a training mode.
#pragma once

#include <cstdint>
#include <tuple>

#include "simulation/events/event_base.h"

namespace ts {

struct EventTrainingStarted : FrameEvent<EventTrainingStarted, 52, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventTrainingStarted";
  // A reference to the asset and not its contents, so a listener has to resolve it before reading
  // the mode's data.
  sim::AssetRef trainingMode = {};  // the TrainingMode
  static constexpr auto OwnFields() {
    return std::tuple{Field("trainingMode", &EventTrainingStarted::trainingMode)};
  }
};

// Has no data of its own and therefore no OwnFields, like EventOnMatchRestart. A listener that
// needs the mode has to keep it from EventTrainingStarted.
struct EventTrainingCompleted : FrameEvent<EventTrainingCompleted, 53, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventTrainingCompleted";
};

// Distinct from ISignalStepCompleted, which is a signal that TrainingSystem handles inside the
// simulation.
struct EventStepCompleted : FrameEvent<EventStepCompleted, 54, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventStepCompleted";
  TrainingStep trainingStep = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("trainingStep", &EventStepCompleted::trainingStep)};
  }
};

struct EventHideUI : FrameEvent<EventHideUI, 55, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventHideUI";
  // Starts as false, so an event raised without setting it asks to show the element, not to hide
  // it.
  Bool32 hide = {};  // true hides, false shows
  EUIToHide elementToHide = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("hide", &EventHideUI::hide), Field("elementToHide", &EventHideUI::elementToHide)};
  }
};

// Has the same payload as EventStepCompleted and EventStepStarted. Only the event type and id tell
// the three apart, so a shared handler must look at those and not at trainingStep.
struct EventSubstepCompleted : FrameEvent<EventSubstepCompleted, 56, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventSubstepCompleted";
  TrainingStep trainingStep = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("trainingStep", &EventSubstepCompleted::trainingStep)};
  }
};

// The step is held as a member of the event itself, so it can be read without looking up the
// Training component.
struct EventStepStarted : FrameEvent<EventStepStarted, 57, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventStepStarted";
  TrainingStep trainingStep = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("trainingStep", &EventStepStarted::trainingStep)};
  }
};

// Built on PlainEvent, as is EventOnWaypointTriggered, while EventOnWaypointSpawned is built on
// FrameEvent. Code that handles the waypoint events together cannot assume one common base
// template.
struct EventOnWaypointStateChanged : PlainEvent<EventOnWaypointStateChanged, 58, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnWaypointStateChanged";
  sim::EntityRef waypointEntity = {};
  EWaypointState oldState = {};
  EWaypointState newState = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("waypointEntity", &EventOnWaypointStateChanged::waypointEntity),
                      Field("oldState", &EventOnWaypointStateChanged::oldState),
                      Field("newState", &EventOnWaypointStateChanged::newState)};
  }
};

// Both references have the same type, so swapping them when filling the event compiles without a
// warning.
struct EventOnWaypointTriggered : PlainEvent<EventOnWaypointTriggered, 59, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnWaypointTriggered";
  sim::EntityRef waypointEntity = {};
  sim::EntityRef triggeringEntity = {};  // the character that reached it
  static constexpr auto OwnFields() {
    return std::tuple{Field("waypointEntity", &EventOnWaypointTriggered::waypointEntity),
                      Field("triggeringEntity", &EventOnWaypointTriggered::triggeringEntity)};
  }
};

struct EventOnWaypointSpawned : FrameEvent<EventOnWaypointSpawned, 60, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnWaypointSpawned";
  // Named waypoint here but waypointEntity in the two events above; the field name given below
  // differs in the same way.
  sim::EntityRef waypoint = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("waypoint", &EventOnWaypointSpawned::waypoint)};
  }
};

}  // namespace ts
