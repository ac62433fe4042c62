// The game's systems of the fixed list (positions 4 to 20), in list order;
// the tutorial's two (21 and 22) are in simulation/training.
// Each says whether it runs every tick or only reacts to signals, and whether
// it starts enabled (WaypointSystem and TrainingSystem start disabled; the
// game enables both in a tutorial match). Their behaviour comes with the
// match rules they own; ControllerSystem, CharacterSystem and EmoteSystem
// have their own headers.
#pragma once

#include <string_view>

#include "platform/sim/frame.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/system.h"
#include "platform/sim/transform.h"
#include "simulation/match/game_mode.h"
#include "simulation/match/match_setup.h"
#include "simulation/events/system_handlers.h"

namespace ts {

enum class SystemKind { PerTick, Signals };

// The frame's singleton lookups and filters are not const; the queries below
// that only read take a const frame and look through this.
inline sim::Frame& Reading(const sim::Frame& f) { return const_cast<sim::Frame&>(f); }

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

// Two teams of three numbered slots in the TeamManager; every member has a
// TeamLink naming its slot. Team indices are 0 (red) and 1 (blue): every
// operation given another index changes nothing and answers 0, false or -1.
class TeamSystem : public sim::System, public TeamSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  TeamSystem() : System("TeamSystem") {}

  static constexpr bool IsTeamIndex(int32_t team) { return team == 0 || team == 1; }

  static TeamManager& GetTeamManager(sim::Frame& f);
  static const TeamManager& GetTeamManager(const sim::Frame& f);
  // A random team; the other one when it already has three humans.
  static int32_t GetRandomTeamIndex(sim::Frame& f);
  // Members with a PlayerLink (humans, also those still joining).
  static int32_t GetPlayersInTeam(const sim::Frame& f, int32_t team);
  // The team with fewer members; a random one when they have as many.
  static int32_t GetTeamIndexWithFewestEntities(sim::Frame& f);
  // Rewrites every member's TeamLink from the slots.
  static void RefreshTeamLinks(sim::Frame& f);
  // Empties both teams, raising "removed" for each member.
  static void ResetTeams(sim::Frame& f);
  // Stores the name, cut to 16 bytes of whole characters, and raises
  // EventOnSetTeamNameProcessed with what was stored.
  static void SetTeamNameByIndex(sim::Frame& f, std::string_view name, int32_t team);
  // The entity's slot, or -1 without a TeamLink; `team` is not consulted.
  static int32_t TryGetIndexOfEntityInTeam(const sim::Frame& f, sim::EntityRef entity, int32_t team);
  // The entity's team, or -1 without a TeamLink.
  static int32_t GetTeamIndexOfEntity(const sim::Frame& f, sim::EntityRef entity);
  static bool AreOnSameTeam(const sim::Frame& f, sim::EntityRef a, sim::EntityRef b);
  static bool IsOnTeam(const sim::Frame& f, sim::EntityRef entity, int32_t team);

  void AddEntityToTeam(sim::Frame& f, sim::EntityRef entity, int32_t team) override;
  void RemoveEntityFromTeam(sim::Frame& f, sim::EntityRef entity) override;
  void OnAdded(sim::Frame& f, sim::EntityRef entity, TeamManager& manager) override;
  void OnRemoved(sim::Frame& f, sim::EntityRef entity, TeamManager& manager) override;
};
// Each character's personal score (the points of its badges) and its four
// scoreboard counters. Changes go through the ChangeScore and
// ChangeScoreboardStat signals; an entity without a Score reads as 0 and
// takes no change.
class ScoreSystem : public sim::System, public ScoreSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  ScoreSystem() : System("ScoreSystem") {}

  // The counter a badge raises; COUNT for a badge that raises none.
  static EScoreboardStats CounterOf(EBadges badge);

  static int32_t GetScore(const sim::Frame& f, sim::EntityRef entity);
  static void AddScore(sim::Frame& f, sim::EntityRef entity, int32_t amount);
  static void SetScore(sim::Frame& f, sim::EntityRef entity, int32_t amount);
  static void ClearScore(sim::Frame& f, sim::EntityRef entity);
  static int32_t GetScoreboardStat(const sim::Frame& f, sim::EntityRef entity, EScoreboardStats stat);
  static void AddScoreboardStat(sim::Frame& f, sim::EntityRef entity, EScoreboardStats stat, int32_t amount);
  static void SetScoreboardStat(sim::Frame& f, sim::EntityRef entity, EScoreboardStats stat, int32_t amount);
  // Sets the four counters to 0, one change each, also when they are 0.
  static void ClearScoreboardStats(sim::Frame& f, sim::EntityRef entity);
  // The character with the highest score above 0; on a tie the first in
  // entity order; none when nobody scored.
  static sim::EntityRef GetCurrentMVP(const sim::Frame& f);

  // The badge's counter, then its points from the match's BadgesConfig (none
  // when the settings name no BadgesConfig).
  void OnBadgeAwarded(sim::Frame& f, sim::EntityRef receivingEntity, EBadges badge) override;
  void ChangeScore(sim::Frame& f, sim::EntityRef entity, int32_t newScore) override;
  void ChangeScoreboardStat(sim::Frame& f, sim::EntityRef entity, EScoreboardStats stat, int32_t newCount) override;
};
// Where a spawn point puts an entity: its place, rotation and vertical position.
struct SpawnLocation {
  sim::FPVector2 position;
  sim::FP rotation;
  sim::FP height;
};

// Puts entities on the map's spawn points: a character on point slot +
// team x 3 of the Character points, the ball on a Ball point.
class SpawnSystem : public sim::System, public SpawnSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  SpawnSystem() : System("SpawnSystem") {}

  // The first spawn point, in entity order, of that type and index.
  static bool TryGetSpawnPoint(const sim::Frame& f, ESpawnPointType type, int32_t index, sim::EntityRef& point);
  // The last spawn point of that type and index; all zero when there is none.
  static SpawnLocation GetSpawnLocationOrDefault(const sim::Frame& f, ESpawnPointType type, int32_t index);

  void RespawnEntity(sim::Frame& f, sim::EntityRef entity, int32_t spawnPointIndex) override;
  void RespawnAllPlayers(sim::Frame& f) override;
  void RespawnBall(sim::Frame& f) override;
};
// Turns deeds into badges. Every badge goes through AwardBadge, which raises
// its events and then OnBadgeAwarded, so the receiver's points, counter and
// on-fire charge are updated before the handler makes its next award. It
// comes before GoalSystem, BallSignalsSystem and CharacterSignalsSystem in
// list order and so sees the ball and the characters before they change.
class BadgeSystem : public sim::System, public BadgeSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  BadgeSystem() : System("BadgeSystem") {}

  void AwardBadge(sim::Frame& f, sim::EntityRef receiver, EBadges badge) override;
  // Goal, LobGoal or AerialGoal, OvertimeGoal, Assist, HatTrick.
  void OnGoal(sim::Frame& f, sim::EntityRef goalEntity, sim::EntityRef ballEntity, sim::EntityRef scorerEntity) override;
  // Dodge to the tackled, or Steal to the tackler.
  void GotTackledResponse(sim::Frame& f, sim::EntityRef tackler, sim::EntityRef tackled, sim::FPVector2 vector) override;
  void DidStompResponse(sim::Frame& f, sim::EntityRef jumpingPlayer) override;
  void KnockbackPlayer(sim::Frame& f, sim::EntityRef instigator, sim::EntityRef target, sim::FPVector2 knockback,
                       sim::FP duration, sim::FP friction, bool applyOppositeForceToInstigator) override;
  // TapPass to the passer, or Save to the new owner.
  void OnBallChangeOwner(sim::Frame& f, sim::EntityRef ball, sim::EntityRef oldOwner, sim::EntityRef newOwner) override;
  // At MatchEnding: MVP, then Lose and Win.
  void OnGameStateChanged(sim::Frame& f, EGameState oldState, EGameState newState) override;
  void BecomeOnFire(sim::Frame& f, sim::EntityRef entity) override;
};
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
// The ball's state changes from outside its own update, and possession.
class BallSignalsSystem : public sim::System, public BallSignalsSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  BallSignalsSystem() : System("BallSignalsSystem") {}

  // Through the ball's BallBehaviour; an entity without a Ball is left alone.
  void BallEnterState(sim::Frame& f, sim::EntityRef entity, EBallState state) override;
  // The handover: a named old owner loses the ball (and so does the ball's
  // actual holder, should the raiser name another), a live new owner takes
  // it (Held, Timer 0, its Character.Ball), or, released to nobody, the ball
  // gets twice the live old owner's velocity. Then EventOnBallOwnerChanged.
  // An entity without a Ball changes nothing.
  void OnBallChangeOwner(sim::Frame& f, sim::EntityRef ball, sim::EntityRef oldOwner,
                         sim::EntityRef newOwner) override;
  // Every ball forgets the entity as holder, last and previous holder and
  // pass target.
  void OnPlayerEntityDestroyed(sim::Frame& f, sim::EntityRef entity, PlayerRef player) override;
};
// What a tackle, a stomp, a knockback or a goal-area boundary does to the
// characters (character_signals_system.cpp). A tackle's tuning is the tackled
// character's ASCharacter, a stomp's the stomper's.
class CharacterSignalsSystem : public sim::System, public CharacterSignalsSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  CharacterSignalsSystem() : System("CharacterSignalsSystem") {}

  // Both responses, then, while the tackled one's stun runs,
  // EventCharacterDidTackle and the ball it holds to the tackler.
  void OnTacklePlayer(sim::Frame& f, sim::EntityRef tackler, sim::EntityRef tackled, sim::FPVector2 vector) override;
  // The tackled side: immune when Tackled or Exhausted; no hit in a head-on
  // clash or while its dodge buffer is on outside the enemy goal area; else
  // the stun (the steal's or the lighter one) and its events.
  void GotTackledResponse(sim::Frame& f, sim::EntityRef tackler, sim::EntityRef tackled,
                          sim::FPVector2 vector) override;
  // The tackler side: a head-on clash knocks both back; a dodge hops.
  void DidTackleResponse(sim::Frame& f, sim::EntityRef tackler, sim::EntityRef tackled,
                         sim::FPVector2 vector) override;
  void OnGoombaStompPlayer(sim::Frame& f, sim::EntityRef jumping, sim::EntityRef stomped) override;
  void GotStompedResponse(sim::Frame& f, sim::EntityRef stomped, sim::EntityRef jumping) override;
  // The stomper bounces off with JumpStompVelocity and half a stamina bar.
  void DidStompResponse(sim::Frame& f, sim::EntityRef jumping) override;
  // A live target slides off along `knockback` for `duration` with
  // `friction`; with `applyOppositeForceToInstigator` the instigator recoils.
  void KnockbackPlayer(sim::Frame& f, sim::EntityRef instigator, sim::EntityRef target, sim::FPVector2 knockback,
                       sim::FP duration, sim::FP friction, bool applyOppositeForceToInstigator) override;
  // A goal area (a TeamLink, neither Goal nor Character) owning the trigger,
  // met by a character.
  void OnTriggerEnter2D(sim::Frame& f, sim::TriggerInfo2D info) override;
  void OnTriggerExit2D(sim::Frame& f, sim::TriggerInfo2D info) override;
  // InGoalArea in the own team's area, InEnemyGoalArea in the other's; the
  // own area raises EventOnEnterGoalArea.
  static void OnCharacterEnteredGoalArea(sim::Frame& f, sim::EntityRef character, sim::EntityRef area);
  // Leaving any area clears both flags, even inside another one.
  static void OnCharacterLeftGoalArea(sim::Frame& f, sim::EntityRef character, sim::EntityRef area);
};
// What a kick does to the ball and to the kicker. The Kick component names
// the kick's KickBehaviour; a kick naming none stops the session (SimError).
// A shooter or ball that is no whole character or ball is left alone.
class KickSignalsSystem : public sim::System, public KickSignalsSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  KickSignalsSystem() : System("KickSignalsSystem") {}

  // Kick.Strength <- KickChargeCurve(strength x KickChargeMultiplier).
  void ChargeKick(sim::Frame& f, Kick& kick, sim::FP strength) override;
  void SetKickDirection(sim::Frame& f, Kick& kick, sim::FPVector2 direction) override;
  // The kick: the ball freed from a wall it sticks in, then the kicker's
  // side, the ball's side and EventOnBallKicked.
  void DoKick(sim::Frame& f, Kick& kick, sim::EntityRef shooter, sim::EntityRef ball) override;
  // The kicker steps onto the ball, lets it go and may not take it back
  // for its BallInteractionCooldownTime; EventCharacterDidKick.
  void DoKickFromCharacter(sim::Frame& f, Kick& kick, sim::EntityRef shooter, sim::EntityRef ball, bool perfectKick,
                           bool aerialKick) override;
  // The ball's flight: its velocity, 0.01 of lift, KickCharge, and Kick.
  void DoKickFromBall(sim::Frame& f, Kick& kick, sim::EntityRef ball, sim::FPVector2 velocity,
                      sim::FP height) override;
};
// Once per tick for the ball.
class BallSystem : public sim::System, public BallSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  BallSystem() : System("BallSystem") {}

  // Once, at the match set-up: the ball from the PrototypeConfig's ball
  // prototype, Inactive. A match whose settings name no PrototypeConfig has
  // no ball.
  static void CreateBall(sim::Frame& f);
  // Back to ball spawn point 0, Inactive.
  static void ResetBall(sim::Frame& f);
  static void SetBallState(sim::Frame& f, EBallState state);
  static BallManager& GetBallManager(sim::Frame& f);
  static const BallManager& GetBallManager(const sim::Frame& f);
  // The ball's look, drawn from the equipped balls of the players present:
  // one draw among the records of slots 0 to the match's player count - 1,
  // none (model 0) without any; a negative index is stored as 0. Then
  // EventOnBallModelIndexChanged.
  static void RandomizeBallModel(sim::Frame& f);

  // Every whole ball through the BallBehaviour it names; a ball naming none
  // stops the session (SimError).
  void Update(sim::Frame& f) override;
  // A ball that went in is parked, and its look redrawn. Goal detection only
  // reports goals that count, so the match state is not consulted here.
  void OnGoal(sim::Frame& f, sim::EntityRef goal, sim::EntityRef scored, sim::EntityRef scorer) override;
  // The look is drawn when the match starts.
  void OnGameStateChanged(sim::Frame& f, EGameState oldState, EGameState newState) override;
};
// A loose or flying ball near a character that may take it is taken; an
// opponent's kicked ball knocks the character away instead
// (grab_ball_system.cpp). Runs in every game state.
class GrabBallSystem : public sim::System {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  GrabBallSystem() : System("GrabBallSystem") {}

  // One character or ball as the grab sees it; points into the frame for
  // one call and is never stored.
  struct CharacterRecord {
    sim::EntityRef entity;
    Character* character = nullptr;
    sim::Transform2D* transform = nullptr;
    sim::Transform2DVertical* vertical = nullptr;
    Velocity* velocity = nullptr;
  };
  struct BallRecord {
    sim::EntityRef entity;
    Ball* ball = nullptr;
    sim::Transform2D* transform = nullptr;
    sim::Transform2DVertical* vertical = nullptr;
    sim::PhysicsCollider2D* collider = nullptr;
    Velocity* velocity = nullptr;
  };

  // For each ball, the characters in entity order until one takes it.
  void Update(sim::Frame& f) override;
  // True when the character took the ball. Tuning from its own ASCharacter.
  static bool TryGrabBall(sim::Frame& f, const CharacterRecord& c, const BallRecord& b);
  // The Save badge for a shot on goal, the possession change, and at ground
  // level the dodge buffer.
  static void GrabBall(sim::Frame& f, const CharacterRecord& c, const BallRecord& b);
};
// The ball entering a backboard trigger bounces back along x, unless it
// moves away from the board already. (Solid boards are the sweep's.)
class BackboardSystem : public sim::System, public BackboardSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  BackboardSystem() : System("BackboardSystem") {}

  void OnTriggerEnter2D(sim::Frame& f, sim::TriggerInfo2D info) override;
};
// Pushes characters standing inside each other apart, each away from where
// the team slots' characters stood when the update began
// (separation_system.cpp). Runs in every game state.
class SeparationSystem : public sim::System {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  SeparationSystem() : System("SeparationSystem") {}

  void Update(sim::Frame& f) override;
};
// Every character's on-fire meter, 0 to 100: badges fill it, setbacks empty
// it, and it drains when its owner has earned nothing for a while. At exactly
// 100 the character is on fire: it earns the OnFire badge, its meter ignores
// gains and losses, and after a fixed time it drops to 0. Each character's
// gains and losses come from its own OnFireBehaviour; the timings of a tick's
// pass come from the first character's.
class OnFireSystem : public sim::System, public OnFireSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  OnFireSystem() : System("OnFireSystem") {}

  // Every charge back to 0, with its event; the timers stay.
  static void ResetAllOnFires(sim::Frame& f);
  // The only way the meter moves during play: nothing in a tutorial; the sum
  // clamped to 0..100; no event when the charge stays; BecomeOnFire on
  // reaching 100.
  static void ChangeChargeAmount(sim::Frame& f, OnFire& onFire, sim::EntityRef entity, sim::FP amount);
  // The entity has an OnFire whose charge is exactly 100.
  static bool IsOnFire(const sim::Frame& f, sim::EntityRef entity);

  // Drain and the end of the fire, while a round runs.
  void Update(sim::Frame& f) override;

  void OnBadgeAwarded(sim::Frame& f, sim::EntityRef receivingEntity, EBadges badge) override;
  void GotStompedResponse(sim::Frame& f, sim::EntityRef stomped, sim::EntityRef jumping) override;
  void KnockbackPlayer(sim::Frame& f, sim::EntityRef instigator, sim::EntityRef target, sim::FPVector2 knockback,
                       sim::FP duration, sim::FP friction, bool applyOppositeForceToInstigator) override;
  void CharacterGotTackled(sim::Frame& f, sim::EntityRef tackled, bool withBall) override;
  void OnGoal(sim::Frame& f, sim::EntityRef goalEntity, sim::EntityRef ballEntity, sim::EntityRef scorerEntity) override;
};

}  // namespace ts
