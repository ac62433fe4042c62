// GameSystem, the match clock: time over, overtime, the last chance and the
// last ball.
#include "simulation/events/events.h"
#include "simulation/match/game_system.h"
#include "simulation/match/goal_system.h"

namespace ts {
namespace {

bool IsRoundState(EGameState state) { return state >= EGameState::RoundStarting && state <= EGameState::RoundFinished; }

void RaiseTimeLeft(sim::Frame& f, const Game& game, const FootballGameMode& mode) {
  events::OnMatchTimerLeft(f, GameSystem::WholeSeconds(mode.matchDuration) - GameSystem::WholeSeconds(game.gameTime),
                             game.clock);
}

// Time is over: decide between the end, overtime and the last chance.
void DecideTimeOver(sim::Frame& f, Game& game, const FootballGameMode& mode) {
  const int32_t red = GoalSystem::GetGoals(f, 0);
  const int32_t blue = GoalSystem::GetGoals(f, 1);
  const int32_t leader = red <= blue ? 1 : 0;
  const int32_t ballTeam = GameSystem::GetBallOwningTeam(f);
  const bool leaderInControl = ballTeam == leader && game.lastChanceTimer >= mode.lastChanceWinControlTime;

  if (game.clock == EGameClockState::TimeUp) return;
  if (red != blue && game.clock == EGameClockState::Overtime) {  // a golden goal
    game.clock = EGameClockState::TimeUp;
    return;
  }
  if ((red - blue == 1 || blue - red == 1) && !leaderInControl) {
    // The trailing team plays on until the leader has held the ball long enough.
    game.clock = EGameClockState::LastChance;
    if (ballTeam == leader) {
      game.lastChanceTimer += f.DeltaTime();
      const sim::FP run = game.lastChanceTimer / mode.lastChanceWinControlTime;
      events::OnLastChanceTimerChanged(f, sim::fp::Min(sim::fp::Max(run, sim::fp::Zero), sim::fp::One));
    } else if (game.lastChanceTimer > sim::fp::Zero) {
      game.lastChanceTimer = sim::fp::Zero;
      events::OnLastChanceTimerChanged(f, sim::fp::Zero);
    }
    return;
  }
  game.clock = red != blue ? EGameClockState::TimeUp : EGameClockState::Overtime;
}

}  // namespace

void GameSystem::TickMatchClock(sim::Frame& f, Game& game, const FootballGameMode& mode) {
  if (mode.matchDuration <= sim::fp::Zero) {  // a match without a clock
    game.clock = EGameClockState::Running;
    return;
  }
  const sim::FP before = game.gameTime;
  if (IsRoundState(game.state)) {
    game.gameTime += f.DeltaTime();
    if (game.gameTime > mode.matchDuration)
      DecideTimeOver(f, game, mode);
    else if (game.clock != EGameClockState::LastBall)
      game.clock = EGameClockState::Running;
  } else {
    const bool over = game.state == EGameState::MatchEnding || game.state == EGameState::MatchFinished;
    game.clock = over ? EGameClockState::TimeUp : EGameClockState::Running;
  }
  if (WholeSeconds(before) != WholeSeconds(game.gameTime)) RaiseTimeLeft(f, game, mode);
}

// On entering RoundEnding. A goal late in the match sets the clock back so
// that the next round starts with exactly lastBallGameTime to play; a goal in
// that round ends it. The clock tick would miss such a jump, so it is
// announced here.
void GameSystem::ApplyLastBallRule(sim::Frame& f, Game& game, const FootballGameMode& mode) {
  if (mode.matchDuration <= sim::fp::Zero) return;  // no clock, no last ball
  const sim::FP before = game.gameTime;
  const sim::FP pause = mode.roundEndDelay + mode.roundFinishedDelay;
  if (game.clock == EGameClockState::LastBall) {
    game.clock = EGameClockState::Running;
    game.gameTime = mode.matchDuration;
  } else if (game.clock == EGameClockState::Running && game.gameTime + pause >= mode.matchDuration - mode.lastBallGameTime &&
             !GoalSystem::AreGoalsTied(f)) {
    game.clock = EGameClockState::LastBall;
    game.gameTime = mode.matchDuration - pause - mode.lastBallGameTime;
  }
  if (game.gameTime != before) RaiseTimeLeft(f, game, mode);
}

}  // namespace ts
