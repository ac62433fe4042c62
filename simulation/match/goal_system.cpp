// GoalSystem: the ball entering a goal trigger, and the two teams' goal
// counts, which change only through the ChangeGoals signal.
#include "simulation/match/goal_system.h"

#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/match/game_system.h"
#include "simulation/match/team_system.h"

namespace ts {

void GoalSystem::OnTriggerEnter2D(sim::Frame& f, sim::TriggerInfo2D info) {
  const Ball* ball = f.TryGet<Ball>(info.other);
  if (!f.Has<Goal>(info.entity) || ball == nullptr || ball->CurrentState == EBallState::Inactive) return;
  // Outside the two running states a goal would not count; the ball stays in play.
  const Game* game = f.TryGetSingleton<Game>();
  if (game == nullptr || !GameSystem::ScoringIsEnabled(f, *game)) return;
  // Empty when nobody has held the ball yet; the goal still counts and is announced without a
  // scorer.
  const sim::EntityRef scorer = ball->lastPlayerHeld;
  events::OnGoal(f, info.entity, info.other, scorer);
  signals::OnGoal(f, info.entity, info.other, scorer);
}

void GoalSystem::ChangeGoals(sim::Frame& f, int32_t teamIndex, int32_t newGoals) {
  Goals* goals = f.TryGetSingleton<Goals>();
  if (goals == nullptr || !TeamSystem::IsTeamIndex(teamIndex)) return;
  // Stored before the event and the signal go out, so a handler that calls GetGoals already sees
  // the new count. The index check above guards this array access.
  goals->scores[teamIndex] = newGoals;
  events::OnGoalsChanged(f, teamIndex, newGoals);
  signals::OnGoalsChanged(f, teamIndex, newGoals);
}

int32_t GoalSystem::GetGoals(const sim::Frame& f, int32_t team) {
  const Goals* goals = Reading(f).TryGetSingleton<Goals>();
  return goals != nullptr && TeamSystem::IsTeamIndex(team) ? goals->scores[team] : 0;
}

// ChangeGoals takes a total, not a step, so the sum is formed here: with 2 goals on the board, an
// amount of 1 sends 3.
void GoalSystem::AddGoals(sim::Frame& f, int32_t team, int32_t amount) {
  if (!TeamSystem::IsTeamIndex(team)) return;
  signals::ChangeGoals(f, team, GetGoals(f, team) + amount);
}

void GoalSystem::SetGoals(sim::Frame& f, int32_t team, int32_t amount) {
  if (!TeamSystem::IsTeamIndex(team)) return;
  signals::ChangeGoals(f, team, amount);
}

int32_t GoalSystem::GetGoalDifference(const sim::Frame& f) {
  // The sign is dropped: 1-3 and 3-1 both give 2, so a caller that needs the leader must compare
  // the counts itself. Without the Goals singleton both reads are 0, which passes for a tie.
  const int32_t difference = GetGoals(f, 0) - GetGoals(f, 1);
  return difference < 0 ? -difference : difference;
}

bool GoalSystem::AreGoalsTied(const sim::Frame& f) { return GetGoalDifference(f) == 0; }

}  // namespace ts
