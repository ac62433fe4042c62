// BadgeSystem: which deed earns which badge, and the award itself.
#include "simulation/match/badge_system.h"

#include "platform/sim/fp_vector.h"
#include "platform/sim/transform.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/match/game_system.h"
#include "simulation/match/goal_system.h"
#include "simulation/match/score_system.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts {
namespace {

using namespace sim::literals;

// A kick from at most this height is a ground kick: a pass along the ground,
// or the start of a lob rather than a shot from the air.
constexpr sim::FP kGroundKickHeight = 0.01_fp;  // raw 655
// Facings at least this far apart, in degrees, make a tackle a head-on clash.
constexpr sim::FP kHeadOnDegrees = 135_fp;
// A catch counts as a pass or a save only this soon after the kick.
constexpr sim::FP kCatchWindow = 2_fp;

// (cos, sin) of the entity's rotation; zero without a Transform2D, which
// makes no angle with anything.
sim::FPVector2 Facing(const sim::Frame& f, sim::EntityRef e) {
  const auto* transform = f.TryGet<sim::Transform2D>(e);
  return transform != nullptr ? sim::FromAngle(transform->rotation) : sim::FPVector2{};
}

sim::FP VerticalPosition(const sim::Frame& f, sim::EntityRef e) {
  const auto* vertical = f.TryGet<sim::Transform2DVertical>(e);
  return vertical != nullptr ? vertical->position : sim::FP{};
}

// A tackle on a character that was tackling too, with the two facing each
// other: both are knocked back, and nobody dodges or steals.
bool IsHeadOnClash(const sim::Frame& f, sim::EntityRef tackler, sim::EntityRef tackled, const Character& target) {
  return target.CurrentState == ECharacterState::TackleBall &&
         sim::AngleDegrees(Facing(f, tackler), Facing(f, tackled)) >= kHeadOnDegrees;
}

// The goal counts for its scoring team; the scorer earns badges only when it
// plays for that team. A scorer without a team earns none.
bool ScoredForOwnTeam(const sim::Frame& f, sim::EntityRef goalEntity, sim::EntityRef scorer) {
  const Goal* goal = f.TryGet<Goal>(goalEntity);
  const TeamLink* link = f.TryGet<TeamLink>(scorer);
  return goal != nullptr && link != nullptr && link->team == goal->scoringTeam;
}

}  // namespace

void BadgeSystem::AwardBadge(sim::Frame& f, sim::EntityRef receiver, EBadges badge) {
  if (!f.Exists(receiver)) return;  // a badge nobody can hold
  events::OnBadgeEarned(f, receiver, badge);
  if (const PlayerLink* link = f.TryGet<PlayerLink>(receiver)) events::OnBadgeEarnedLocal(f, link->Player, badge);
  signals::OnBadgeAwarded(f, receiver, badge);
}

void BadgeSystem::OnGoal(sim::Frame& f, sim::EntityRef goalEntity, sim::EntityRef ballEntity,
                         sim::EntityRef scorer) {
  if (!f.Exists(scorer) || !ScoredForOwnTeam(f, goalEntity, scorer)) return;
  const Ball* ball = f.TryGet<Ball>(ballEntity);
  const sim::FP kickHeight = ball != nullptr ? ball->InitialKickVerticalPosition : sim::FP{};
  const sim::EntityRef previousHolder = ball != nullptr ? ball->prevPlayerHeld : sim::EntityRef::None();

  signals::AwardBadge(f, scorer, EBadges::Goal);
  if (kickHeight > kGroundKickHeight)
    signals::AwardBadge(f, scorer, EBadges::AerialGoal);
  else if (VerticalPosition(f, ballEntity) > sim::FP{})
    signals::AwardBadge(f, scorer, EBadges::LobGoal);
  // GameSystem has already handled this goal, and the last-ball rule may have
  // moved the clock on: the clock as it stood before the goal decides.
  if (const Game* game = f.TryGetSingleton<Game>();
      game != nullptr && (game->goalClock == EGameClockState::Overtime || game->goalClock == EGameClockState::LastBall))
    signals::AwardBadge(f, scorer, EBadges::OvertimeGoal);
  if (f.Exists(previousHolder) && previousHolder != scorer && TurfstormHelper::AreInSameTeam(f, previousHolder, scorer))
    signals::AwardBadge(f, previousHolder, EBadges::Assist);
  // The Goal badge above has already counted this goal.
  if (ScoreSystem::GetScoreboardStat(f, scorer, EScoreboardStats::Goals) == 3)
    signals::AwardBadge(f, scorer, EBadges::HatTrick);
}

void BadgeSystem::GotTackledResponse(sim::Frame& f, sim::EntityRef tackler, sim::EntityRef tackled, sim::FPVector2) {
  const Character* target = f.TryGet<Character>(tackled);
  if (target == nullptr || !f.Has<Character>(tackler)) return;
  // Still stunned, or too tired to care: a tackle changes nothing.
  if (target->CurrentState == ECharacterState::Tackled || target->CurrentState == ECharacterState::Exhausted) return;
  if (IsHeadOnClash(f, tackler, tackled, *target)) return;
  // A ball carrier in the enemy goal area cannot dodge.
  if (target->IsDodgeBufferActive && !target->InEnemyGoalArea) {
    signals::AwardBadge(f, tackled, EBadges::Dodge);
    return;
  }
  if (f.Exists(target->Ball)) signals::AwardBadge(f, tackler, EBadges::Steal);
}

void BadgeSystem::DidStompResponse(sim::Frame& f, sim::EntityRef jumpingPlayer) {
  signals::AwardBadge(f, jumpingPlayer, EBadges::Stomp);
}

void BadgeSystem::KnockbackPlayer(sim::Frame& f, sim::EntityRef instigator, sim::EntityRef, sim::FPVector2, sim::FP,
                                  sim::FP, bool) {
  if (f.Has<Character>(instigator)) {
    signals::AwardBadge(f, instigator, EBadges::Knockback);
  } else if (const Ball* ball = f.TryGet<Ball>(instigator)) {
    // A kicked ball that floors someone: the kicker earns it.
    if (f.Exists(ball->lastPlayerHeld)) signals::AwardBadge(f, ball->lastPlayerHeld, EBadges::Knockback);
  }
}

void BadgeSystem::OnBallChangeOwner(sim::Frame& f, sim::EntityRef ballEntity, sim::EntityRef,
                                    sim::EntityRef newOwner) {
  const Ball* ball = f.TryGet<Ball>(ballEntity);
  if (ball == nullptr || !f.Exists(newOwner) || !f.Exists(ball->lastPlayerHeld)) return;
  if (ball->Timer >= kCatchWindow) return;
  const sim::EntityRef passer = ball->lastPlayerHeld;
  if (TurfstormHelper::AreInSameTeam(f, newOwner, passer)) {
    if (newOwner == ball->playerTarget && ball->InitialKickVerticalPosition <= kGroundKickHeight)
      signals::AwardBadge(f, passer, EBadges::TapPass);
  } else if (const Character* keeper = f.TryGet<Character>(newOwner); keeper != nullptr && keeper->InGoalArea) {
    signals::AwardBadge(f, newOwner, EBadges::Save);
  }
}

void BadgeSystem::OnGameStateChanged(sim::Frame& f, EGameState, EGameState newState) {
  if (newState != EGameState::MatchEnding) return;
  if (const sim::EntityRef mvp = ScoreSystem::GetCurrentMVP(f); f.Exists(mvp))
    signals::AwardBadge(f, mvp, EBadges::MVP);
  const int32_t red = GoalSystem::GetGoals(f, TurfstormHelper::TEAM_RED);
  const int32_t blue = GoalSystem::GetGoals(f, TurfstormHelper::TEAM_BLU);
  const int32_t winner = red > blue ? TurfstormHelper::TEAM_RED : blue > red ? TurfstormHelper::TEAM_BLU : -1;
  // Every human-linked character earns Lose, the winners too: a winner's Win
  // comes right after its Lose. Bots earn neither.
  for (auto [e, link, team] : f.Filter<PlayerLink, TeamLink>()) {
    signals::AwardBadge(f, e, EBadges::Lose);
    if (team->team == winner) signals::AwardBadge(f, e, EBadges::Win);
  }
}

void BadgeSystem::BecomeOnFire(sim::Frame& f, sim::EntityRef entity) { signals::AwardBadge(f, entity, EBadges::OnFire); }

}  // namespace ts
