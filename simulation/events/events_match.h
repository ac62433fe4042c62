// Events of the match flow, the players, the teams and the room.
#pragma once

#include <cstdint>
#include <tuple>

#include "simulation/state/components.h"
#include "simulation/events/event_base.h"
#include "simulation/wire/runtime_player_copy.h"

namespace ts {

// Raised after the state-change signal and before the new state is stored,
// so the end-of-match badges come first.
struct EventOnGameStateChanged : FrameEvent<EventOnGameStateChanged, 13, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnGameStateChanged";
  EGameState oldState = {};
  EGameState newState = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("oldState", &EventOnGameStateChanged::oldState),
                      Field("newState", &EventOnGameStateChanged::newState)};
  }
};

// A player's record was set.
struct EventOnPlayerDataSet : FrameEvent<EventOnPlayerDataSet, 14, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnPlayerDataSet";
  PlayerRef player = {};
  RuntimePlayerCopy playerData = {};  // the record as the frame held it when the event was raised
  static constexpr auto OwnFields() {
    return std::tuple{PlayerField("player", &EventOnPlayerDataSet::player),
                      Field("playerData", &EventOnPlayerDataSet::playerData)};
  }
};

struct EventOnPlayerLinkedToCharacter : FrameEvent<EventOnPlayerLinkedToCharacter, 15, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnPlayerLinkedToCharacter";
  sim::EntityRef playerEntity = {};  // the character
  PlayerRef player = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("playerEntity", &EventOnPlayerLinkedToCharacter::playerEntity),
                      PlayerField("player", &EventOnPlayerLinkedToCharacter::player)};
  }
};

struct EventOnPlayerUnlinkedFromCharacter : FrameEvent<EventOnPlayerUnlinkedFromCharacter, 16, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnPlayerUnlinkedFromCharacter";
  sim::EntityRef playerEntity = {};  // the character
  PlayerRef player = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("playerEntity", &EventOnPlayerUnlinkedFromCharacter::playerEntity),
                      PlayerField("player", &EventOnPlayerUnlinkedFromCharacter::player)};
  }
};

// The team had no bot left to hand over to the player.
struct EventFailedToLinkCharacter : FrameEvent<EventFailedToLinkCharacter, 17, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventFailedToLinkCharacter";
  PlayerRef player = {};
  static constexpr auto OwnFields() {
    return std::tuple{PlayerField("player", &EventFailedToLinkCharacter::player)};
  }
};

struct EventOnBallEntitySetup : FrameEvent<EventOnBallEntitySetup, 18, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnBallEntitySetup";
  sim::EntityRef ballEntity = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("ballEntity", &EventOnBallEntitySetup::ballEntity)};
  }
};

// At the 1200th consecutive tick without input.
struct EventWarnPlayerAFK : FrameEvent<EventWarnPlayerAFK, 19, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventWarnPlayerAFK";
  sim::EntityRef playerEntity = {};  // the idle character
  PlayerRef player = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("playerEntity", &EventWarnPlayerAFK::playerEntity),
                      PlayerField("player", &EventWarnPlayerAFK::player)};
  }
};

// At the 1800th consecutive tick without input.
struct EventDisconnectPlayerAFK : FrameEvent<EventDisconnectPlayerAFK, 20, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventDisconnectPlayerAFK";
  sim::EntityRef playerEntity = {};  // the idle character
  PlayerRef player = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("playerEntity", &EventDisconnectPlayerAFK::playerEntity),
                      PlayerField("player", &EventDisconnectPlayerAFK::player)};
  }
};

struct EventUpdateRoomPropertiesJoinable : PlainEvent<EventUpdateRoomPropertiesJoinable, 21, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventUpdateRoomPropertiesJoinable";
  Bool32 joinable = {};  // true when a match starts, false when it ends
  static constexpr auto OwnFields() {
    return std::tuple{Field("joinable", &EventUpdateRoomPropertiesJoinable::joinable)};
  }
};

struct EventUpdatePlayerPropertiesTeam : PlainEvent<EventUpdatePlayerPropertiesTeam, 22, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventUpdatePlayerPropertiesTeam";
  PlayerRef player = {};
  int32_t team = {};
  static constexpr auto OwnFields() {
    return std::tuple{PlayerField("player", &EventUpdatePlayerPropertiesTeam::player),
                      Field("team", &EventUpdatePlayerPropertiesTeam::team)};
  }
};

// The match was started again. Synced, so that a mispredicted restart never
// reaches the progression counters.
struct EventOnMatchRestart : FrameEvent<EventOnMatchRestart, 23, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnMatchRestart";
};

// Once, when the simulation starts.
struct EventOnGameInitialized : FrameEvent<EventOnGameInitialized, 24, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventOnGameInitialized";
  ts::Game game = {};  // a copy of the Game singleton after initialisation
  static constexpr auto OwnFields() { return std::tuple{Field("game", &EventOnGameInitialized::game)}; }
};

struct EventOnMatchTimerLeft : FrameEvent<EventOnMatchTimerLeft, 25, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnMatchTimerLeft";
  int32_t time = {};  // whole seconds left
  EGameClockState clock = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("time", &EventOnMatchTimerLeft::time),
                      Field("clock", &EventOnMatchTimerLeft::clock)};
  }
};

struct EventOnPlayerLateJoin : FrameEvent<EventOnPlayerLateJoin, 26, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnPlayerLateJoin";
  sim::EntityRef playerEntity = {};
  PlayerRef player = {};
  sim::FP delay = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("playerEntity", &EventOnPlayerLateJoin::playerEntity),
                      PlayerField("player", &EventOnPlayerLateJoin::player),
                      Field("delay", &EventOnPlayerLateJoin::delay)};
  }
};

struct EventOnPlayerReady : FrameEvent<EventOnPlayerReady, 27, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnPlayerReady";
  sim::EntityRef playerEntity = {};  // the character
  PlayerRef player = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("playerEntity", &EventOnPlayerReady::playerEntity),
                      PlayerField("player", &EventOnPlayerReady::player)};
  }
};

// Team codes here are the request's: 0 or 1 a team, 2 either team, -1 or -2
// leave the character. They differ from RuntimePlayer.preferredTeam and from
// the match client's codes, which map them.
struct EventOnTeamRequestProcessed : FrameEvent<EventOnTeamRequestProcessed, 28, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnTeamRequestProcessed";
  PlayerRef player = {};
  int32_t team = {};   // the requested team code, see above
  Bool32 joined = {};  // false when the requested team was full
  static constexpr auto OwnFields() {
    return std::tuple{PlayerField("player", &EventOnTeamRequestProcessed::player),
                      Field("team", &EventOnTeamRequestProcessed::team),
                      Field("joined", &EventOnTeamRequestProcessed::joined)};
  }
};

struct EventOnSetTeamNameProcessed : FrameEvent<EventOnSetTeamNameProcessed, 29, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnSetTeamNameProcessed";
  int32_t team = {};       // team index
  TeamName teamName = {};  // the stored name
  static constexpr auto OwnFields() {
    return std::tuple{Field("team", &EventOnSetTeamNameProcessed::team),
                      Field("teamName", &EventOnSetTeamNameProcessed::teamName)};
  }
};

// The match client acts on it only when the sender is the room's master.
struct EventKickPlayer : FrameEvent<EventKickPlayer, 30, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventKickPlayer";
  PlayerRef player = {};  // the player to remove from the room
  PlayerRef sender = {};  // the slot that sent the command
  static constexpr auto OwnFields() {
    return std::tuple{PlayerField("player", &EventKickPlayer::player),
                      PlayerField("sender", &EventKickPlayer::sender)};
  }
};

struct EventOnLastChanceTimerChanged : PlainEvent<EventOnLastChanceTimerChanged, 31, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnLastChanceTimerChanged";
  sim::FP normalizedTime = {};  // last-chance time run over its length, 0 to 1
  static constexpr auto OwnFields() {
    return std::tuple{Field("normalizedTime", &EventOnLastChanceTimerChanged::normalizedTime)};
  }
};

struct EventOnEntityRespawned : PlainEvent<EventOnEntityRespawned, 49, sim::kUnsyncedEvent> {
  static constexpr const char* kTypeName = "EventOnEntityRespawned";
  sim::EntityRef respawnedEntity = {};
  sim::FPVector2 spawnPointPosition = {};
  sim::FP spawnPointHeight = {};    // height above the ground
  sim::FP spawnPointRotation = {};  // radians
  static constexpr auto OwnFields() {
    return std::tuple{Field("respawnedEntity", &EventOnEntityRespawned::respawnedEntity),
                      Field("spawnPointPosition", &EventOnEntityRespawned::spawnPointPosition),
                      Field("spawnPointHeight", &EventOnEntityRespawned::spawnPointHeight),
                      Field("spawnPointRotation", &EventOnEntityRespawned::spawnPointRotation)};
  }
};

struct EventOnEntityAddedToTeam : FrameEvent<EventOnEntityAddedToTeam, 50, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnEntityAddedToTeam";
  sim::EntityRef entity = {};
  int32_t team = {};
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventOnEntityAddedToTeam::entity),
                      Field("team", &EventOnEntityAddedToTeam::team)};
  }
};

struct EventOnEntityRemovedFromTeam : FrameEvent<EventOnEntityRemovedFromTeam, 51, sim::kSyncedEvent> {
  static constexpr const char* kTypeName = "EventOnEntityRemovedFromTeam";
  sim::EntityRef entity = {};
  int32_t team = {};  // the team index left
  static constexpr auto OwnFields() {
    return std::tuple{Field("entity", &EventOnEntityRemovedFromTeam::entity),
                      Field("team", &EventOnEntityRemovedFromTeam::team)};
  }
};

}  // namespace ts
