// Events of goals, badges, personal score and the on-fire charge.
#pragma once

#include <cstdint>
#include <tuple>

#include "simulation/events/event_base.h"

namespace ts {

// Raised before the goal signal, so it comes before the badges of the goal.
struct EventOnGoal : FrameEvent<EventOnGoal, 32, sim::kSyncedEvent> {
  // Typed by hand next to the struct name, so renaming the struct leaves this string as it was.
  static constexpr const char* kTypeName = "EventOnGoal";
  // No team index or goal count travels with the goal; the team's new total comes in
  // EventOnGoalsChanged.
  sim::EntityRef goalEntity = {};
  sim::EntityRef ballEntity = {};
  sim::EntityRef scorerEntity = {};  // the ball's last holder
  // Pairs a name with a pointer to member, so the list describes the type without needing an
  // instance. A member left out of it still compiles, so extend the list by hand whenever a field
  // is added.
  static constexpr auto OwnFields() {
    return std::tuple{Field("goalEntity", &EventOnGoal::goalEntity),
                      Field("ballEntity", &EventOnGoal::ballEntity),
                      Field("scorerEntity", &EventOnGoal::scorerEntity)};
  }
};

// Carries the total and not the step: a team going from 2 goals to 3 gets newGoals 3. A listener
// can store it directly, but needs its own earlier value to tell how many were added.
struct EventOnGoalsChanged : PlainEvent<EventOnGoalsChanged, 33, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnGoalsChanged";
  // Starts at 0, which is also a real team, so an event raised without setting it reads as team 0.
  int32_t teamIndex = {};
  int32_t newGoals = {};  // the team's new goal count
  static constexpr auto OwnFields() {
    return std::tuple{Field("teamIndex", &EventOnGoalsChanged::teamIndex),
                      Field("newGoals", &EventOnGoalsChanged::newGoals)};
  }
};

struct EventOnFireChargeAmountChanged : PlainEvent<EventOnFireChargeAmountChanged, 44, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnFireChargeAmountChanged";
  sim::EntityRef entity = {};
  // Not normalised, unlike EventOnLastChanceTimerChanged: a charge of 25 fills a quarter of a bar
  // only after dividing by 100.
  sim::FP chargeAmount = {};  // the new charge, 0 to 100
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventOnFireChargeAmountChanged::entity),
                      Field("chargeAmount", &EventOnFireChargeAmountChanged::chargeAmount)};
  }
};

// Has room for one receiver and one badge, so two badges for the same character take two events.
struct EventOnBadgeEarned : FrameEvent<EventOnBadgeEarned, 45, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnBadgeEarned";
  sim::EntityRef entity = {};  // the receiving character
  EBadges badge = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventOnBadgeEarned::entity),
                      Field("badge", &EventOnBadgeEarned::badge)};
  }
};

// Only for a receiver linked to a player, after EventOnBadgeEarned.
struct EventOnBadgeEarnedLocal : FrameEvent<EventOnBadgeEarnedLocal, 46, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnBadgeEarnedLocal";
  PlayerRef localPlayer = {};  // the player linked to the receiving character
  // Repeated from EventOnBadgeEarned, so a listener that counts badges from both events counts a
  // linked receiver's badge twice.
  EBadges badge = {};
  static constexpr auto OwnFields() {
    // PlayerRef members go through PlayerField where the other members use Field; keep to that
    // when adding one.
    return std::tuple{PlayerField("localPlayer", &EventOnBadgeEarnedLocal::localPlayer),
                      Field("badge", &EventOnBadgeEarnedLocal::badge)};
  }
};

// Both values are totals, so the gain is newScore minus oldScore: 150 to 250 is a gain of 100.
struct EventOnScoreChanged : PlainEvent<EventOnScoreChanged, 47, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnScoreChanged";
  sim::EntityRef entity = {};
  int32_t oldScore = {};
  int32_t newScore = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventOnScoreChanged::entity),
                      Field("oldScore", &EventOnScoreChanged::oldScore),
                      Field("newScore", &EventOnScoreChanged::newScore)};
  }
};

// Describes one counter of one entity, with stat telling which. The counts mean nothing without
// it, and a change to two counters needs two events.
struct EventOnScoreboardStatChanged : PlainEvent<EventOnScoreboardStatChanged, 48, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnScoreboardStatChanged";
  sim::EntityRef entity = {};
  EScoreboardStats stat = {};
  int32_t oldCount = {};
  int32_t newCount = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventOnScoreboardStatChanged::entity),
                      Field("stat", &EventOnScoreboardStatChanged::stat),
                      Field("oldCount", &EventOnScoreboardStatChanged::oldCount),
                      Field("newCount", &EventOnScoreboardStatChanged::newCount)};
  }
};

}  // namespace ts
