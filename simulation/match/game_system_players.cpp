// GameSystem, the player half: connected players, linking humans to the
// characters that bots play, handing characters back to bots, the bot fill,
// and the private lobby's player commands.
//
// A character is in one of three conditions:
//   bot      Bot.Enabled, no PlayerLink;
//   joining  a PlayerLink that is not Ready, the bot still enabled and playing
//            while Character.LateJoinTimer runs down (only during a round of
//            a public match);
//   human    a Ready PlayerLink, the bot disabled.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "platform/bots/config_set.h"
#include "platform/sim/entity_prototype.h"
#include "platform/sim/sim_error.h"
#include "platform/sim/tick_context.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/map/prototype_config.h"
#include "simulation/match/bot_config.h"
#include "simulation/match/bot_names.h"
#include "simulation/match/bot_setup.h"
#include "simulation/match/game_system.h"
#include "simulation/match/score_system.h"
#include "simulation/match/team_system.h"
#include "simulation/wire/commands.h"
#include "simulation/wire/runtime_player.h"

namespace ts {
namespace {

// Above this (0.75) a drawn personality counts as protective.
constexpr sim::FP kProtectiveThreshold = sim::FP::FromRaw(49152);

const MatchSetup& MatchOf(const sim::Frame& f) {
  const MatchSetup* match = GameSystem::GetMatchSetup(f);
  if (match == nullptr || match->assets == nullptr) throw sim::SimError("GameSystem: the frame runs no match");
  return *match;
}

const FootballGameMode& ModeOf(const sim::Frame& f) {
  const auto* mode = GameSystem::GetGameMode<FootballGameMode>(f);
  if (mode == nullptr) throw sim::SimError("GameSystem: the match has no FootballGameMode");
  return *mode;
}

// The charge and the score of a character that changes hands start again.
void ResetCharacterRecord(sim::Frame& f, sim::EntityRef e) {
  if (OnFire* onFire = f.TryGet<OnFire>(e)) {
    onFire->Charge = sim::FP{};
    events::OnFireChargeAmountChanged(f, e, sim::FP{});
  }
  ScoreSystem::ClearScore(f, e);
  ScoreSystem::ClearScoreboardStats(f, e);
}

// The players linked to characters, in entity order, taken before acting on
// them: acting removes or changes the links being walked.
struct LinkedPlayers {
  std::array<PlayerRef, kMaxCharacters> players{};
  int32_t count = 0;
};

LinkedPlayers Linked(sim::Frame& f, bool joiningOnly) {
  LinkedPlayers out;
  for (auto [e, character, link] : f.Filter<Character, PlayerLink>()) {
    if (joiningOnly && link->Ready) continue;
    if (out.count == static_cast<int32_t>(out.players.size())) throw sim::SimError("GameSystem: more links than characters");
    out.players[static_cast<size_t>(out.count++)] = link->Player;
  }
  return out;
}

// Whether `team` can give `player` a character: it has a free bot, or the
// player's own character is in it (unlinking frees that one).
bool CanTake(sim::Frame& f, int32_t team, PlayerRef player) {
  if (GameSystem::GetFirstBotFromTeam(f, team).IsValid()) return true;
  sim::EntityRef own;
  if (!GameSystem::TryGetPlayerEntity(f, player, own)) return false;
  const TeamLink* link = f.TryGet<TeamLink>(own);
  return link != nullptr && link->team == team;
}

}  // namespace

// ---- Queries

bool GameSystem::TryGetPlayerEntity(const sim::Frame& f, PlayerRef player, sim::EntityRef& entity) {
  entity = sim::EntityRef::None();
  // Filters need a mutable frame; nothing here writes it.
  for (auto [e, character, link] : const_cast<sim::Frame&>(f).Filter<Character, PlayerLink>())
    if (link->Player == player) entity = e;  // the last one, should there be several
  return entity.IsValid();
}

sim::EntityRef GameSystem::GetFirstBotFromTeam(const sim::Frame& f, int32_t team) {
  for (auto [e, character, bot, link] : const_cast<sim::Frame&>(f).Filter<Character, Bot, TeamLink>())
    if (link->team == team && !f.Has<PlayerLink>(e)) return e;
  return sim::EntityRef::None();
}

sim::EntityRef GameSystem::GetBotFromWeakTeam(sim::Frame& f) {
  int32_t bots[2] = {0, 0};
  for (auto [e, character, bot, link] : f.Filter<Character, Bot, TeamLink>())
    if ((link->team == 0 || link->team == 1) && !f.Has<PlayerLink>(e)) ++bots[link->team];
  const int32_t team = bots[0] == bots[1] ? f.Random().Next(0, 2) : (bots[1] > bots[0] ? 1 : 0);
  return GetFirstBotFromTeam(f, team);
}

// ---- Linking and unlinking

void GameSystem::LinkPlayerToCharacter(sim::Frame& f, PlayerRef player, int32_t team) {
  sim::EntityRef e;
  if (TryGetPlayerEntity(f, player, e)) return;
  e = GetFirstBotFromTeam(f, team);  // none for any team code but 0 and 1
  if (!e.IsValid()) {
    events::FailedToLinkCharacter(f, player);
    return;
  }
  *f.Add<PlayerLink>(e) = PlayerLink{player, false};
  if (!GetGameStateRound(f) || MatchOf(f).config.IsPrivateMatch) {
    StartControllingCharacter(f, player);
  } else {
    // Stored as authored, even 0 or less: the character system hands over
    // once the timer is used up, whatever it started at.
    f.Get<Character>(e).LateJoinTimer = ModeOf(f).lateJoinDelay;
  }
  events::OnPlayerLinkedToCharacter(f, e, player);
  signals::OnPlayerLinkedToCharacter(f, e, player);
  ResetCharacterRecord(f, e);
}

void GameSystem::StartControllingCharacter(sim::Frame& f, PlayerRef player) {
  sim::EntityRef e;
  if (!TryGetPlayerEntity(f, player, e)) return;
  PlayerLink& link = f.Get<PlayerLink>(e);
  link.Player = player;
  link.Ready = true;
  RemoveBotLogic(f, e);
  Character& character = f.Get<Character>(e);
  character.Stamina = sim::fp::One;
  // A fresh inactivity count for every hand-over.
  character.DisconnectedTicks = sim::FP{};
  ResetCharacterRecord(f, e);
  events::OnPlayerReady(f, e, player);
}

void GameSystem::UnlinkPlayerFromCharacter(sim::Frame& f, PlayerRef player) {
  sim::EntityRef e;
  if (!TryGetPlayerEntity(f, player, e)) return;
  f.Remove<PlayerLink>(e);
  // The bot starts from an idle stick, not from the human's last input.
  if (Controller* controller = f.TryGet<Controller>(e)) controller->Input = InputData{};
  // The default configuration takes over whatever personality the bot had;
  // the bot keeps its name, team and slot.
  CreateBot(f, e, MatchOf(f).config.aiData.Config);
  f.Get<Character>(e).LateJoinTimer = sim::FP{};
  events::OnPlayerUnlinkedFromCharacter(f, e, player);
  ResetCharacterRecord(f, e);
}

// ---- Bots

sim::EntityRef GameSystem::CreateBot(sim::Frame& f, sim::EntityRef entity, sim::AssetRef config) {
  const MatchSetup& match = MatchOf(f);
  if (!entity.IsValid()) {
    const auto* prototypes = match.assets->FindAsset<PrototypeConfig>(match.config.prototypeConfig);
    if (prototypes == nullptr) throw sim::SimError("GameSystem: RuntimeConfig.prototypeConfig names no PrototypeConfig");
    entity = sim::CreateEntity(f, *match.assets, prototypes->characterPrototype);
  } else if (!f.Exists(entity)) {
    return sim::EntityRef::None();
  }
  AttachBotLogic(*match.assets, match.config.aiData, f, entity, config);
  return entity;
}

void GameSystem::RemoveBotLogic(sim::Frame& f, sim::EntityRef entity) {
  if (Bot* bot = f.TryGet<Bot>(entity)) bot->Enabled = false;
  // The Bot is already disabled, so the switch runs as the human's.
  const Character* character = f.TryGet<Character>(entity);
  if (character != nullptr && character->CurrentState == ECharacterState::Sprinting)
    signals::SwitchCharacterState(f, entity, ECharacterState::SeekBall);
}

void GameSystem::FillGameWithBots(sim::Frame& f) {
  const MatchSetup& match = MatchOf(f);
  if (match.config.prototypeConfig.IsEmpty()) return;  // a match without characters of its own
  const sim::AssetDB& assets = *match.assets;
  const AIRuntimeConfigData& ai = match.config.aiData;
  const auto* names = assets.FindAsset<BotNames>(ai.BotNames);
  const int32_t n = names != nullptr ? names->Count() : 0;

  // Every draw below happens whatever the content holds (an empty range
  // still draws), so every device draws the same sequence.
  const int32_t a = f.Random().NextInclusive(0, n - 1);
  const int32_t b = f.Random().NextInclusive(1, 3);
  int64_t total = 0;
  for (sim::AssetRef p : ai.BotPersonalities)
    total += std::max(0, ReadWeight(assets.FindAsset<bots::ConfigSet>(p)));
  const auto weights = static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));

  bool protectiveTaken = false;
  for (int32_t j = 0; j < ModeOf(f).numberOfBots; ++j) {
    const int32_t r = f.Random().Next(0, weights);
    const bots::ConfigSet* pick = nullptr;
    int64_t sum = 0;
    for (sim::AssetRef p : ai.BotPersonalities) {
      const bots::ConfigSet* personality = assets.FindAsset<bots::ConfigSet>(p);
      sum += std::max(0, ReadWeight(personality));
      if (sum > r) {
        pick = personality;
        break;
      }
    }
    // Without a pick (no personalities, or no weight) the default
    // configuration. Only the first protective pick stands; every other
    // bot plays the first personality.
    sim::AssetRef config = ai.Config;
    if (pick != nullptr) {
      const bool stands = !protectiveTaken && ReadProtective(pick) > kProtectiveThreshold;
      protectiveTaken = protectiveTaken || stands;
      config = stands ? pick->Ref() : ai.BotPersonalities.front();
    }
    const sim::EntityRef e = CreateBot(f, sim::EntityRef::None(), config);
    // Names repeat when the step shares a factor with the number of names.
    f.Get<Bot>(e).NameIndex = n > 0 ? (a + j * b) % n : a + j * b;
    signals::AddEntityToTeam(f, e, TeamSystem::GetTeamIndexWithFewestEntities(f));
  }
}

// ---- Team requests and the lobby

void GameSystem::HandleTeamRequest(sim::Frame& f, PlayerRef player, int32_t team) {
  switch (team) {
    case 0:
    case 1:
      // Checked before anything changes: a request that cannot be met
      // leaves the player where they are.
      if (TeamSystem::GetPlayersInTeam(f, team) >= 3 || !CanTake(f, team, player)) {
        events::OnTeamRequestProcessed(f, player, team, false);
        return;
      }
      UnlinkPlayerFromCharacter(f, player);
      events::OnTeamRequestProcessed(f, player, team, true);
      LinkPlayerToCharacter(f, player, team);
      return;
    case 2: {
      const bool can[2] = {CanTake(f, 0, player), CanTake(f, 1, player)};
      const bool bothFull = TeamSystem::GetPlayersInTeam(f, 0) >= 3 && TeamSystem::GetPlayersInTeam(f, 1) >= 3;
      if (bothFull || (!can[0] && !can[1])) {
        events::OnTeamRequestProcessed(f, player, 2, false);
        return;
      }
      UnlinkPlayerFromCharacter(f, player);
      int32_t chosen = TeamSystem::GetRandomTeamIndex(f);
      if (!can[chosen]) chosen = 1 - chosen;
      events::OnTeamRequestProcessed(f, player, 2, true);
      LinkPlayerToCharacter(f, player, chosen);
      return;
    }
    case -1:
    case -2:
      UnlinkPlayerFromCharacter(f, player);
      events::OnTeamRequestProcessed(f, player, team, true);
      return;
    default:
      return;
  }
}

void GameSystem::ApplyPlayerCommands(sim::Frame& f, int32_t slot) {
  // A request is honoured only for the player who sent it.
  if (const auto* request = sim::GetPlayerCommand<CommandRequestATeam>(f, slot); request != nullptr && request->player == slot)
    HandleTeamRequest(f, slot, request->team);
  if (const auto* leave = sim::GetPlayerCommand<CommandUnlinkMe>(f, slot); leave != nullptr && leave->player == slot) {
    if (Game* game = f.TryGetSingleton<Game>(); game != nullptr && game->Players.IsAllocated())
      f.List(game->Players).Remove(slot);
    UnlinkPlayerFromCharacter(f, slot);
  }
  // The simulation changes nothing for a kick: the named player's match
  // client leaves when the sender is the room's master.
  if (const auto* kick = sim::GetPlayerCommand<CommandKickPlayer>(f, slot)) events::KickPlayer(f, kick->player, slot);
}

void GameSystem::ReturnPlayersToLobby(sim::Frame& f) {
  const LinkedPlayers linked = Linked(f, false);
  for (int32_t i = 0; i < linked.count; ++i) {
    const PlayerRef player = linked.players[static_cast<size_t>(i)];
    UnlinkPlayerFromCharacter(f, player);
    events::OnTeamRequestProcessed(f, player, -2, true);
  }
}

void GameSystem::HandOverJoiningCharacters(sim::Frame& f) {
  const LinkedPlayers joining = Linked(f, true);
  for (int32_t i = 0; i < joining.count; ++i) {
    const PlayerRef player = joining.players[static_cast<size_t>(i)];
    StartControllingCharacter(f, player);
    sim::EntityRef e;
    if (TryGetPlayerEntity(f, player, e)) f.Get<Character>(e).LateJoinTimer = sim::FP{};
  }
}

// ---- The engine's player signals

void GameSystem::OnPlayerConnected(sim::Frame& f, int32_t player) {
  Game* game = f.TryGetSingleton<Game>();
  if (game == nullptr || !game->Players.IsAllocated()) return;
  auto players = f.List(game->Players);
  if (!players.Contains(player)) players.Add(player);
}

void GameSystem::OnPlayerDisconnected(sim::Frame& f, int32_t player) {
  if (Game* game = f.TryGetSingleton<Game>(); game != nullptr && game->Players.IsAllocated())
    f.List(game->Players).Remove(player);
  UnlinkPlayerFromCharacter(f, player);
}

void GameSystem::OnPlayerDataSet(sim::Frame& f, int32_t player) {
  // The session only accepts records that decode.
  const WireResult<RuntimePlayer> record = RuntimePlayer::FromByteArray(f.PlayerRecord(player));
  if (!record.ok()) return;
  events::OnPlayerDataSet(f, player, record.value);
  // In a private match the lobby's team requests place the players.
  if (MatchOf(f).config.IsPrivateMatch) return;
  int32_t team = record.value.preferredTeam;
  if (team == 2) return;  // watches only
  if (team == -1) team = TeamSystem::GetRandomTeamIndex(f);
  LinkPlayerToCharacter(f, player, team);
}

}  // namespace ts
