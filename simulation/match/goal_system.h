#pragma once

#include "platform/sim/frame.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/system.h"
#include "platform/sim/transform.h"
#include "simulation/events/system_handlers.h"
#include "simulation/events/system_kind.h"

namespace ts {

// Turns the ball entering a goal trigger into a goal, and keeps the team goal
// counts, which change only through the ChangeGoals signal.
class GoalSystem : public sim::System, public GoalSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  GoalSystem() : System("GoalSystem") {}

  // 0 for a team index other than 0 or 1.
  static int32_t GetGoals(const sim::Frame& f, int32_t team);
  static void AddGoals(sim::Frame& f, int32_t team, int32_t amount);
  static void SetGoals(sim::Frame& f, int32_t team, int32_t amount);
  static int32_t GetGoalDifference(const sim::Frame& f);
  static bool AreGoalsTied(const sim::Frame& f);

  // A ball that is in play entering a goal while goals count: EventOnGoal,
  // then the signal OnGoal, naming the ball's last holder as scorer.
  void OnTriggerEnter2D(sim::Frame& f, sim::TriggerInfo2D info) override;
  void ChangeGoals(sim::Frame& f, int32_t teamIndex, int32_t newGoals) override;
};

}  // namespace ts
