#pragma once

#include "platform/sim/frame.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/system.h"
#include "platform/sim/transform.h"
#include "simulation/events/system_handlers.h"
#include "simulation/events/system_kind.h"
#include "simulation/match/game_mode.h"
#include "simulation/match/match_setup.h"

namespace ts {

// Match flow, clock, players and bots. Reads the match settings.
class GameSystem : public sim::System, public GameSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  explicit GameSystem(const MatchSetup& match) : System("GameSystem"), match_(match) {}

  // Sets the match up: the game entity with its singletons, the ball, the
  // bots, then the first StartMatch. Refuses (SimError, which stops the
  // session) settings whose game mode is not a FootballGameMode.
  void Init(sim::Frame& f) override;
  void Update(sim::Frame& f) override;

  const MatchSetup& Match() const { return match_; }

  // The match the session simulating f runs; null for any other frame.
  static const MatchSetup* GetMatchSetup(const sim::Frame& f);
  // Whether the match is the tutorial: its settings name a training mode.
  static bool IsTrainingMatch(const sim::Frame& f);
  // The game mode the match settings name, for a frame a session is
  // simulating; null for any other frame.
  static const GameMode* GetGameMode(const sim::Frame& f);
  // The same as T; null when it is not a T.
  template <class T>
  static const T* GetGameMode(const sim::Frame& f) {
    return dynamic_cast<const T*>(GetGameMode(f));
  }

  // None when there is no Game.
  static EGameState GetGameState(const sim::Frame& f);
  // A round runs: RoundStarting to RoundFinished.
  static bool GetGameStateRound(const sim::Frame& f);
  // Goals count: RoundRunning and RoundOvertime.
  static bool ScoringIsEnabled(const sim::Frame& f, const Game& game);
  // The team of the character holding the ball; -1 when nobody holds it.
  static int32_t GetBallOwningTeam(const sim::Frame& f);
  // Whole seconds of a time, rounded down.
  static constexpr int32_t WholeSeconds(sim::FP t) { return static_cast<int32_t>(t.raw >> sim::FP::kFractionBits); }

  // Resets clock, goals, scores, charges, characters and ball, and enters
  // MatchWarmup.
  static void StartMatch(sim::Frame& f);
  // StartMatch, then EventOnMatchRestart.
  static void RestartMatch(sim::Frame& f);
  static void EndMatch(sim::Frame& f);
  // Runs the new state's entry rule, raises OnGameStateChanged (signal, then
  // event) while Game.state still holds the old state, then stores the new.
  static void SwitchGameState(sim::Frame& f, EGameState newState);
  static void SwitchToNextStateAfterDelay(sim::Frame& f, const Game& game, EGameState next, sim::FP delay);
  static void TickMatchClock(sim::Frame& f, Game& game, const FootballGameMode& mode);

  // ---- Players and bots (game_system_players.cpp)

  // The character linked to the player (the last in entity order, should
  // there be several); false with None when there is none.
  static bool TryGetPlayerEntity(const sim::Frame& f, PlayerRef player, sim::EntityRef& entity);
  // The first character in entity order with a Bot, a TeamLink of the team
  // and no PlayerLink; None when there is none (always for teams but 0 and 1).
  static sim::EntityRef GetFirstBotFromTeam(const sim::Frame& f, int32_t team);
  // The first free bot of the team that has more of them; the team is drawn
  // when both have as many.
  static sim::EntityRef GetBotFromWeakTeam(sim::Frame& f);
  // Links the player to the team's first free bot: at once outside a round
  // and in a private match, after the late-join wait otherwise. A player who
  // has a character already stays on it; without a free bot,
  // EventFailedToLinkCharacter.
  static void LinkPlayerToCharacter(sim::Frame& f, PlayerRef player, int32_t team);
  // Hands the linked character to the player: bot logic off, full stamina,
  // charge, score and inactivity count cleared, EventOnPlayerReady.
  static void StartControllingCharacter(sim::Frame& f, PlayerRef player);
  // Hands the player's character back to a bot with the default
  // configuration, in the same team and slot under the same name.
  static void UnlinkPlayerFromCharacter(sim::Frame& f, PlayerRef player);
  // Bot logic with `config` on the entity, or on a new character from the
  // settings' character prototype when `entity` is None; returns it (None
  // for a stale entity).
  static sim::EntityRef CreateBot(sim::Frame& f, sim::EntityRef entity, sim::AssetRef config);
  // Disables the bot; a sprinting character goes back to SeekBall.
  static void RemoveBotLogic(sim::Frame& f, sim::EntityRef entity);
  // The match's numberOfBots characters, each with a drawn personality and
  // name, added to the team with fewer members.
  static void FillGameWithBots(sim::Frame& f);
  // A private lobby's team request: 0 or 1 a team, 2 either, -1 or -2 none.
  // Answered with EventOnTeamRequestProcessed; refused when it cannot be met.
  static void HandleTeamRequest(sim::Frame& f, PlayerRef player, int32_t team);

  void OnPlayerConnected(sim::Frame& f, int32_t player) override;
  void OnPlayerDisconnected(sim::Frame& f, int32_t player) override;
  void OnPlayerDataSet(sim::Frame& f, int32_t player) override;

  void OnGoal(sim::Frame& f, sim::EntityRef goalEntity, sim::EntityRef ballEntity, sim::EntityRef scorerEntity) override;
  void OnGoalsChanged(sim::Frame& f, int32_t teamIndex, int32_t newGoals) override;
  void OnAdded(sim::Frame& f, sim::EntityRef entity, Game& game) override;
  void OnRemoved(sim::Frame& f, sim::EntityRef entity, Game& game) override;

 protected:
  // The game entity's singletons, the ball, the teams, the bots, StartMatch.
  virtual void InitializeGame(sim::Frame& f, sim::EntityRef gameEntity);

 private:
  // A private match's team request, leave request and kick of one slot.
  static void ApplyPlayerCommands(sim::Frame& f, int32_t slot);
  // A private restart: every linked player back in the lobby without a team.
  static void ReturnPlayersToLobby(sim::Frame& f);
  // Entering the warm-up: humans still waiting for their character get it.
  static void HandOverJoiningCharacters(sim::Frame& f);
  void ApplyPrivateCommands(sim::Frame& f, Game& game);
  void ApplyStateRule(sim::Frame& f, Game& game, const FootballGameMode& mode);
  static void EndOrSwitchAfterDelay(sim::Frame& f, const Game& game, EGameState next, sim::FP delay);
  static void ApplyRestartRules(sim::Frame& f, Game& game, const FootballGameMode& mode);
  static void EnterState(sim::Frame& f, Game& game, EGameState oldState, EGameState newState);
  static void ApplyLastBallRule(sim::Frame& f, Game& game, const FootballGameMode& mode);

  const MatchSetup& match_;
};

}  // namespace ts
