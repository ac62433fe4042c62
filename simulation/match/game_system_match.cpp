// GameSystem, the match half: set-up, the match states with their entry
// rules, the per-tick rules, goals and the winning score. The clock is in
// game_system_clock.cpp.
#include "platform/sim/entity_prototype.h"
#include "platform/sim/sim_error.h"
#include "platform/sim/system_list.h"
#include "platform/sim/tick_context.h"
#include "simulation/ball/ball_system.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/map/prototype_config.h"
#include "simulation/match/game_system.h"
#include "simulation/match/goal_system.h"
#include "simulation/match/on_fire_system.h"
#include "simulation/match/score_system.h"
#include "simulation/match/team_system.h"
#include "simulation/training/training_system.h"
#include "simulation/training/waypoint_system.h"
#include "simulation/wire/commands.h"

namespace ts {
namespace {

const FootballGameMode& ModeOf(const sim::Frame& f) {
  const auto* mode = GameSystem::GetGameMode<FootballGameMode>(f);
  if (mode == nullptr) throw sim::SimError("GameSystem: the match has no FootballGameMode");
  return *mode;
}

template <class S>
void Enable(sim::Frame& f) {
  if (const S* system = sim::FindSystem<S>(f)) sim::SetSystemEnabled(f, *system, true);
}

}  // namespace

// ---- Queries

EGameState GameSystem::GetGameState(const sim::Frame& f) {
  const Game* game = Reading(f).TryGetSingleton<Game>();
  return game != nullptr ? game->state : EGameState::None;
}

bool GameSystem::GetGameStateRound(const sim::Frame& f) {
  const EGameState state = GetGameState(f);
  return state >= EGameState::RoundStarting && state <= EGameState::RoundFinished;
}

bool GameSystem::ScoringIsEnabled(const sim::Frame&, const Game& game) {
  return game.state == EGameState::RoundRunning || game.state == EGameState::RoundOvertime;
}

int32_t GameSystem::GetBallOwningTeam(const sim::Frame& f) {
  const BallManager* manager = Reading(f).TryGetSingleton<BallManager>();
  const Ball* ball = manager != nullptr ? f.TryGet<Ball>(manager->ballEntity) : nullptr;
  const TeamLink* link = ball != nullptr ? f.TryGet<TeamLink>(ball->playerHeld) : nullptr;
  return link != nullptr ? link->team : -1;
}

// ---- Set-up

void GameSystem::Init(sim::Frame& f) {
  if (match_.assets == nullptr) throw sim::SimError("GameSystem: the match has no asset set");
  if (std::string error = CheckMatchSettings(match_.config, *match_.assets); !error.empty())
    throw sim::SimError(error);

  const sim::EntityRef gameEntity = f.Create();
  Globals(f).gameEntity = gameEntity;
  f.Add<Game>(gameEntity);
  ModeOf(f).InitializeSystems(f);
  InitializeGame(f, gameEntity);
  events::OnGameInitialized(f, f.GetSingleton<Game>());
}

void GameSystem::InitializeGame(sim::Frame& f, sim::EntityRef gameEntity) {
  f.Add<TeamManager>(gameEntity);
  f.Add<BallManager>(gameEntity);
  f.Add<Goals>(gameEntity);
  if (!match_.config.trainingMode.IsEmpty()) {
    Enable<TrainingSystem>(f);
    Enable<WaypointSystem>(f);
    f.Add<Training>(gameEntity);
    f.Add<WaypointManager>(gameEntity);
  }
  BallSystem::CreateBall(f);
  TeamSystem::ResetTeams(f);
  FillGameWithBots(f);
  StartMatch(f);
}

void GameSystem::OnAdded(sim::Frame& f, sim::EntityRef, Game& game) { game.Players = f.AllocateList<PlayerRef>(6); }

void GameSystem::OnRemoved(sim::Frame& f, sim::EntityRef, Game& game) { f.FreeList(game.Players); }

// ---- Match start and end

void GameSystem::StartMatch(sim::Frame& f) {
  Game& game = f.GetSingleton<Game>();
  const FootballGameMode& mode = ModeOf(f);
  game.gameTime = sim::FP{};
  game.clock = EGameClockState::Running;
  game.endMatchPending = false;
  events::OnMatchTimerLeft(f, WholeSeconds(mode.matchDuration), EGameClockState::Running);
  GoalSystem::SetGoals(f, 0, 0);
  GoalSystem::SetGoals(f, 1, 0);
  for (auto [e, character, score] : f.Filter<Character, Score>()) {
    ScoreSystem::ClearScore(f, e);
    ScoreSystem::ClearScoreboardStats(f, e);
  }
  events::UpdateRoomPropertiesJoinable(f, true);
  signals::RespawnAllPlayers(f);
  OnFireSystem::ResetAllOnFires(f);
  BallSystem::ResetBall(f);
  SwitchGameState(f, EGameState::MatchWarmup);
}

void GameSystem::RestartMatch(sim::Frame& f) {
  StartMatch(f);
  events::OnMatchRestart(f);
}

void GameSystem::EndMatch(sim::Frame& f) {
  events::UpdateRoomPropertiesJoinable(f, false);
  SwitchGameState(f, EGameState::MatchEnding);
}

// ---- States

void GameSystem::SwitchGameState(sim::Frame& f, EGameState newState) {
  Game& game = f.GetSingleton<Game>();
  const EGameState oldState = game.state;
  EnterState(f, game, oldState, newState);
  // Handlers of the signal still read the old state in Game.state.
  signals::OnGameStateChanged(f, oldState, newState);
  events::OnGameStateChanged(f, oldState, newState);
  game.state = newState;
  game.stateTime = sim::FP{};
}

void GameSystem::EnterState(sim::Frame& f, Game& game, EGameState oldState, EGameState newState) {
  switch (newState) {
    case EGameState::MatchWarmup:
      BallSystem::ResetBall(f);
      // A human who was still waiting when the match ended kept the bot's
      // score through the end of the match; the new match is theirs.
      HandOverJoiningCharacters(f);
      break;
    case EGameState::MatchStarting:
      game.lastChanceTimer = sim::FP{};
      break;
    case EGameState::RoundStarting: {
      // The kick-off uses point 0; later rounds draw one of the three.
      const int32_t point = oldState == EGameState::MatchStarting ? 0 : f.Random().Next(0, 3);
      const sim::EntityRef ball = BallSystem::GetBallManager(f).ballEntity;
      signals::RespawnEntity(f, ball, point);
      signals::BallEnterState(f, ball, GameSystem::IsTrainingMatch(f) ? EBallState::Inactive : EBallState::Idle);
      break;
    }
    case EGameState::RoundEnding:
      BallSystem::SetBallState(f, EBallState::Inactive);
      ApplyLastBallRule(f, game, ModeOf(f));
      break;
    case EGameState::MatchEnding:
      BallSystem::SetBallState(f, EBallState::Inactive);
      break;
    default:
      break;
  }
}

void GameSystem::SwitchToNextStateAfterDelay(sim::Frame& f, const Game& game, EGameState next, sim::FP delay) {
  if (game.stateTime >= delay) SwitchGameState(f, next);
}

// ---- Every tick

void GameSystem::Update(sim::Frame& f) {
  Game& game = f.GetSingleton<Game>();
  const FootballGameMode& mode = ModeOf(f);
  // The winning goal came earlier in this tick, through the physics system;
  // every handler of that goal has run by now.
  if (game.endMatchPending) {
    game.endMatchPending = false;
    EndMatch(f);
  }
  if (match_.config.IsPrivateMatch) ApplyPrivateCommands(f, game);
  ApplyStateRule(f, game, mode);
  TickMatchClock(f, game, mode);
  game.stateTime += f.DeltaTime();
}

// The simulation knows no host and the commands carry none: the start and
// the team names are accepted from any player, and the match client decides
// who may send them.
void GameSystem::ApplyPrivateCommands(sim::Frame& f, Game& game) {
  for (int32_t slot = 0; slot < sim::PlayerCount(f); ++slot) {
    ApplyPlayerCommands(f, slot);
    if (sim::GetPlayerCommand<CommandRestartMatch>(f, slot) != nullptr && !game.canStartPrivateMatch &&
        game.state != EGameState::MatchEnding && game.state != EGameState::MatchFinished) {
      game.canStartPrivateMatch = true;
      RestartMatch(f);
    }
    // A command without a name renames nothing.
    if (const auto* rename = sim::GetPlayerCommand<CommandSetTeamName>(f, slot); rename != nullptr && rename->hasTeamName)
      TeamSystem::SetTeamNameByIndex(f, rename->teamName.View(), rename->team);
  }
}

// Between rounds: once the pause is over, the match ends if its time is up.
void GameSystem::EndOrSwitchAfterDelay(sim::Frame& f, const Game& game, EGameState next, sim::FP delay) {
  if (game.stateTime < delay) return;
  if (game.clock == EGameClockState::TimeUp)
    EndMatch(f);
  else
    SwitchGameState(f, next);
}

void GameSystem::ApplyStateRule(sim::Frame& f, Game& game, const FootballGameMode& mode) {
  switch (game.state) {
    case EGameState::MatchWarmup:
      if (!match_.config.IsPrivateMatch || game.canStartPrivateMatch)
        SwitchToNextStateAfterDelay(f, game, EGameState::MatchStarting, mode.matchWarmupTime);
      break;
    case EGameState::MatchStarting:
      SwitchToNextStateAfterDelay(f, game, EGameState::RoundStarting, mode.matchStartDelay);
      break;
    case EGameState::RoundStarting:
      SwitchToNextStateAfterDelay(f, game, EGameState::RoundRunning, mode.roundStartDelay);
      break;
    case EGameState::RoundRunning:
      if (game.clock == EGameClockState::TimeUp) EndMatch(f);
      break;
    case EGameState::RoundEnding:
      EndOrSwitchAfterDelay(f, game, EGameState::RoundFinished, mode.roundEndDelay);
      break;
    case EGameState::RoundFinished:
      EndOrSwitchAfterDelay(f, game, EGameState::RoundStarting, mode.roundFinishedDelay);
      break;
    case EGameState::MatchEnding:
      SwitchToNextStateAfterDelay(f, game, EGameState::MatchFinished, mode.matchEndDelay);
      break;
    case EGameState::MatchFinished:
      ApplyRestartRules(f, game, mode);
      break;
    default:
      break;
  }
}

// Any player's restart command starts the next match; a second one in the
// same tick finds the match already restarted and is ignored.
void GameSystem::ApplyRestartRules(sim::Frame& f, Game& game, const FootballGameMode& mode) {
  game.canStartPrivateMatch = false;
  for (int32_t slot = 0; slot < sim::PlayerCount(f); ++slot) {
    if (sim::GetPlayerCommand<CommandRestartMatch>(f, slot) == nullptr) continue;
    // A private match goes back to its lobby: everybody without a team.
    if (const MatchSetup* match = GetMatchSetup(f); match != nullptr && match->config.IsPrivateMatch)
      ReturnPlayersToLobby(f);
    RestartMatch(f);
    return;
  }
  if (mode.matchRestartDelay > sim::FP{} && game.stateTime >= mode.matchRestartDelay) RestartMatch(f);
}

// ---- Goals

void GameSystem::OnGoal(sim::Frame& f, sim::EntityRef goalEntity, sim::EntityRef, sim::EntityRef) {
  Game& game = f.GetSingleton<Game>();
  game.goalClock = game.clock;  // the clock as it stood before this goal
  const Goal* goal = f.TryGet<Goal>(goalEntity);
  if (goal == nullptr || !ScoringIsEnabled(f, game)) return;
  GoalSystem::AddGoals(f, goal->scoringTeam, 1);
  // At the winning score the match ends once every handler of this goal has run.
  if (game.state == EGameState::RoundRunning && !game.endMatchPending) SwitchGameState(f, EGameState::RoundEnding);
}

void GameSystem::OnGoalsChanged(sim::Frame& f, int32_t, int32_t newGoals) {
  const int32_t winScore = ModeOf(f).winScore;
  if (winScore > 0 && newGoals >= winScore) f.GetSingleton<Game>().endMatchPending = true;
}

}  // namespace ts
