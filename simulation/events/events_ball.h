// Events of the ball.
#pragma once

#include <cstdint>
#include <tuple>

#include "simulation/events/event_base.h"

namespace ts {

// The ball's records each pair their data members with an OwnFields list that gives names and
// order, and the raise operations supply values in that same order. The template arguments fix the
// class itself, its id and whether it is synced. PlainEvent adds no frame field, while FrameEvent
// puts a frame ahead of the listed ones.
struct EventOnBallKicked : PlainEvent<EventOnBallKicked, 35, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnBallKicked";
  sim::FPVector2 pos = {};  // the ball position at release
  sim::FP force = {};       // the kick force
  static constexpr auto OwnFields() {
    return std::tuple{Field("pos", &EventOnBallKicked::pos), Field("force", &EventOnBallKicked::force)};
  }
};

// The only unsynced event of the ball, so bounces are recorded on predicted frames too.
struct EventBallBounced : FrameEvent<EventBallBounced, 61, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventBallBounced";
  sim::EntityRef ballEntity = {};
  // Flat ground gives (0, 1, 0); an upright wall has 0 in the middle.
  sim::FPVector3 bounceNormal = {};  // normal of the surface hit, vertical second
  sim::FP impactForce = {};          // impact speed, never negative
  // The raise operation takes a bool, which is converted to fill this field.
  Bool32 hitGoalPost = {};
  sim::FPVector2 bouncePos = {};  // where it bounced
  static constexpr auto OwnFields() {
    return std::tuple{Field("ballEntity", &EventBallBounced::ballEntity),
                      Field("bounceNormal", &EventBallBounced::bounceNormal),
                      Field("impactForce", &EventBallBounced::impactForce),
                      Field("hitGoalPost", &EventBallBounced::hitGoalPost),
                      Field("bouncePos", &EventBallBounced::bouncePos)};
  }
};

struct EventOnBallStateChanged : FrameEvent<EventOnBallStateChanged, 62, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnBallStateChanged";
  sim::EntityRef entity = {};  // the ball
  EBallState oldState = {};
  EBallState newState = {};
  // The order here must match OnBallStateChanged, old before new.
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventOnBallStateChanged::entity),
                      Field("oldState", &EventOnBallStateChanged::oldState),
                      Field("newState", &EventOnBallStateChanged::newState)};
  }
};

// When A releases the ball, the old owner is A and the new one none. When B takes it from A, the
// owners are A and B.
struct EventOnBallOwnerChanged : FrameEvent<EventOnBallOwnerChanged, 63, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnBallOwnerChanged";
  sim::EntityRef ballEntity = {};
  sim::EntityRef oldOwnerEntity = {};
  sim::EntityRef newOwnerEntity = {};  // none when the ball was released
  static constexpr auto OwnFields() {
    return std::tuple{Field("ballEntity", &EventOnBallOwnerChanged::ballEntity),
                      Field("oldOwnerEntity", &EventOnBallOwnerChanged::oldOwnerEntity),
                      Field("newOwnerEntity", &EventOnBallOwnerChanged::newOwnerEntity)};
  }
};

struct EventOnBallModelIndexChanged : PlainEvent<EventOnBallModelIndexChanged, 64, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnBallModelIndexChanged";
  sim::EntityRef ballEntity = {};
  int32_t modelIndex = {};  // the ball model to show
  // No frame entry, so OnBallModelIndexChanged passes f once.
  static constexpr auto OwnFields() {
    return std::tuple{Field("ballEntity", &EventOnBallModelIndexChanged::ballEntity),
                      Field("modelIndex", &EventOnBallModelIndexChanged::modelIndex)};
  }
};

}  // namespace ts
