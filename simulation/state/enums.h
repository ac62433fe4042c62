// The match's enumerations that state records hold. Each is a 32-bit signed
// integer in the frame; the values are part of the wire and frame contract.
#pragma once

#include <cstdint>

namespace ts {

enum class EGameState : int32_t {
  None = 0,  // before the match exists
  MatchWarmup = 1,
  MatchStarting = 2,
  RoundStarting = 3,
  RoundRunning = 4,
  RoundOvertime = 5,  // reserved: no rule enters it
  RoundEnding = 6,
  RoundFinished = 7,
  MatchEnding = 8,
  MatchFinished = 9,
};

enum class EGameClockState : int32_t {
  Running = 0,
  TimeUp = 1,
  Overtime = 2,
  LastBall = 3,
  LastChance = 4,
};

enum class ESpawnPointType : int32_t { Character = 0, Ball = 1 };

enum class ECharacterState : int32_t {
  Idle = 0,
  SeekBall = 1,
  TackleBall = 2,
  HoldBall = 3,
  Tackled = 4,
  Kicking = 5,
  Dodging = 6,
  Sprinting = 7,
  Knockbacked = 8,
  Exhausted = 9,
  Dead = 10,
};

enum class EBallState : int32_t { Idle = 0, Held = 1, Kick = 2, Inactive = 3 };

enum class EWaypointState : int32_t { Inactive = 0, Active = 1 };

enum class ETrainingGoals : int32_t {
  DialogueOnly = 0,
  PathCompleted = 1,
  CharacterTackle = 2,
  CharacterTackled = 3,
  CharacterStoleBall = 4,
  CharacterTapPass = 5,
  CharacterKick = 6,
  CharacterPerfectKick = 7,
  CharacterKnockbackWithBall = 8,
  CharacterLob = 9,
  CharacterDodge = 10,
  CharacterJump = 11,
  CharacterStomp = 12,
  Emote = 13,
};

enum class EDeployableState : int32_t {
  Initializing = 0,
  Deploying = 1,
  Active = 2,
  Inactive = 3,
  Destroying = 4,
  Destroyed = 5,
};

// A bot's eight personality slots, the indices of Bot.PersonalityValues.
enum class EPersonalityID : int32_t {
  Accuracy = 0,
  Aggression = 1,
  Chaotic = 2,
  Inertia = 3,
  Intensity = 4,
  Protective = 5,
  Reactivity = 6,
  Teamsense = 7,
};

// The qualities a timed modifier adjusts, and who granted it.
enum class EModifier : int32_t { MovementSpeed = 0, JumpVelocity = 1, StaminaRegen = 2, BeachBall = 3 };

enum class EModifierSource : int32_t {
  Banana = 0,
  OnFireEffect = 1,
  Adrenaline = 2,
  JumpPad = 3,
  Frost = 4,
  BeachBallEvent = 5,
  SpeedEvent = 6,
  PositiveColor = 7,
  NegativeColor = 8,
};

enum class EModifierStackBehaviour : int32_t { Multiplicative = 0, Additive = 1 };

// Notable deeds a character is awarded; the values index the badge totals of
// the player's profile.
enum class EBadges : int32_t {
  Assist = 0,
  Goal = 1,
  AerialGoal = 2,
  LobGoal = 3,
  HatTrick = 4,
  MVP = 5,
  OvertimeGoal = 6,
  Save = 7,
  Steal = 8,
  Win = 9,
  Lose = 10,
  Stomp = 11,
  Dodge = 12,
  Knockback = 13,
  TapPass = 14,
  OnFire = 15,
  MAX = 16,  // the number of badges; never awarded
};

// A character's scoreboard counters, the indices of Score.scoreboardStats.
enum class EScoreboardStats : int32_t { Goals = 0, Saves = 1, Assists = 2, Steals = 3, COUNT = 4 };

// The touch controls a tutorial step hides or shows.
enum class EUIToHide : int32_t { MoveJoystick = 0, KickJoystick = 1, TackleButton = 2, EmoteJoystick = 3 };

}  // namespace ts
