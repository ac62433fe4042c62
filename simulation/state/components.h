// The match's component types. Fields are in layout order, which is also the
// order the hash and the dump fold them in; `unused` fields only fill what the
// layout would otherwise leave as padding. Every component starts zeroed.
// Which system owns each one, and the registration order that fixes their
// type indices, are in component_setup.h.
#pragma once

#include <cstdint>

#include "platform/sim/asset_ref.h"
#include "platform/sim/entity.h"
#include "platform/sim/fixed_array.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/frame_heap.h"
#include "simulation/state/bool32.h"
#include "simulation/state/enums.h"
#include "simulation/state/field_list.h"
#include "simulation/state/records.h"

namespace sim {
class Frame;
}

namespace ts {

// ---- Singletons (on the game entity)

struct Game {
  static constexpr const char* kTypeName = "Game";
  EGameClockState clock = {};
  EGameState state = {};
  Bool32 canStartPrivateMatch = {};
  sim::FrameListRef<PlayerRef> Players = {};  // connected players, in connection order
  sim::FP gameTime = {};
  sim::FP lastChanceTimer = {};
  sim::FP stateTime = {};
  EGameClockState goalClock = {};  // the clock as it stood before the latest goal
  Bool32 endMatchPending = {};     // the winning score: the match ends at GameSystem's next update

  template <class F>
  void ForEachField(F&& f) const {
    f("clock", clock);
    f("state", state);
    f("canStartPrivateMatch", canStartPrivateMatch);
    f("Players", Players);
    f("gameTime", gameTime);
    f("lastChanceTimer", lastChanceTimer);
    f("stateTime", stateTime);
    f("goalClock", goalClock);
    f("endMatchPending", endMatchPending);
  }
};

struct TeamLink;

struct TeamManager {
  static constexpr const char* kTypeName = "TeamManager";
  sim::FixedArray<TeamData, 2> teams = {};  // 0 red, 1 blue

  // The own team's member in slot index + 1, or index + 2 for the first
  // mate (modulo 3); none when that slot is free.
  sim::EntityRef GetTeamMate(const sim::Frame& f, sim::EntityRef entity, const TeamLink& link, bool firstMate) const;
  // The other team's member in that slot; none when it is free.
  sim::EntityRef GetEnemy(const sim::Frame& f, sim::EntityRef entity, const TeamLink& link, int32_t slot) const;

  template <class F>
  void ForEachField(F&& f) const {
    f("teams", teams);
  }
};

struct Goals {
  static constexpr const char* kTypeName = "Goals";
  sim::FixedArray<int32_t, 2> scores = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("scores", scores);
  }
};

struct BallManager {
  static constexpr const char* kTypeName = "BallManager";
  sim::EntityRef ballEntity = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("ballEntity", ballEntity);
  }
};

// Present only in a tutorial match.
struct Training {
  static constexpr const char* kTypeName = "Training";
  int32_t currentStepCount = {};
  Bool32 shouldRunTimer = {};
  sim::FrameDictionaryRef<int32_t, TrainingStep> steps = {};
  int32_t unused = {};
  sim::AssetRef trainingMode = {};
  sim::EntityRef botTraining = {};
  sim::EntityRef playerCharacterTraining = {};
  sim::FP timer = {};
  TrainingStep currentStep = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("currentStepCount", currentStepCount);
    f("shouldRunTimer", shouldRunTimer);
    f("steps", steps);
    f("trainingMode", trainingMode);
    f("botTraining", botTraining);
    f("playerCharacterTraining", playerCharacterTraining);
    f("timer", timer);
    f("currentStep", currentStep);
  }
};

// Present only in a tutorial match.
struct WaypointManager {
  static constexpr const char* kTypeName = "WaypointManager";
  sim::FrameListRef<sim::EntityRef> waypoints = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("waypoints", waypoints);
  }
};

// Only an entity prototype creates it; no system of the list uses it.
struct OnFires {
  static constexpr const char* kTypeName = "OnFires";
  sim::FrameListRef<int32_t> onFires = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("onFires", onFires);
  }
};

// ---- Characters

struct Character {
  static constexpr const char* kTypeName = "Character";
  ECharacterState CurrentState = {};
  Bool32 Aiming = {};
  Bool32 AutoTackling = {};
  Bool32 InEnemyGoalArea = {};
  Bool32 InGoalArea = {};
  Bool32 IsDodgeBufferActive = {};
  sim::FrameListRef<sim::EntityRef> tackleTargets = {};
  int32_t unused = {};
  sim::AssetRef Behaviour = {};  // CharacterBehaviour
  sim::AssetRef Aerialkick = {};
  sim::AssetRef Groundkick = {};
  sim::AssetRef Lobkick = {};
  sim::EntityRef Ball = {};
  sim::EntityRef Target = {};
  sim::FP BallInteractionCooldown = {};
  sim::FP DisconnectedTicks = {};
  sim::FP Gravity = {};
  sim::FP HoldDashTimer = {};
  sim::FP JumpTimer = {};
  sim::FP KickStrength = {};
  sim::FP KnockbackFriction = {};
  sim::FP KnockbackTimer = {};
  sim::FP LateJoinTimer = {};
  sim::FP Stamina = {};
  sim::FP TackledTimer = {};
  sim::FP Timer = {};
  sim::FPVector2 Acceleration = {};
  sim::FPVector2 KickDirection = {};
  sim::FPVector2 Separation = {};
  sim::FPVector2 VelocityAverage = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("CurrentState", CurrentState);
    f("Aiming", Aiming);
    f("AutoTackling", AutoTackling);
    f("InEnemyGoalArea", InEnemyGoalArea);
    f("InGoalArea", InGoalArea);
    f("IsDodgeBufferActive", IsDodgeBufferActive);
    f("tackleTargets", tackleTargets);
    f("Behaviour", Behaviour);
    f("Aerialkick", Aerialkick);
    f("Groundkick", Groundkick);
    f("Lobkick", Lobkick);
    f("Ball", Ball);
    f("Target", Target);
    f("BallInteractionCooldown", BallInteractionCooldown);
    f("DisconnectedTicks", DisconnectedTicks);
    f("Gravity", Gravity);
    f("HoldDashTimer", HoldDashTimer);
    f("JumpTimer", JumpTimer);
    f("KickStrength", KickStrength);
    f("KnockbackFriction", KnockbackFriction);
    f("KnockbackTimer", KnockbackTimer);
    f("LateJoinTimer", LateJoinTimer);
    f("Stamina", Stamina);
    f("TackledTimer", TackledTimer);
    f("Timer", Timer);
    f("Acceleration", Acceleration);
    f("KickDirection", KickDirection);
    f("Separation", Separation);
    f("VelocityAverage", VelocityAverage);
  }
};

struct Controller {
  static constexpr const char* kTypeName = "Controller";
  InputData Input = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("Input", Input);
  }
};

// Present while a human controls the character.
struct PlayerLink {
  static constexpr const char* kTypeName = "PlayerLink";
  PlayerRef Player = {};
  Bool32 Ready = {};  // false while the player waits to take over from the bot

  template <class F>
  void ForEachField(F&& f) const {
    f("Player", Player);
    f("Ready", Ready);
  }
};

struct TeamLink {
  static constexpr const char* kTypeName = "TeamLink";
  int32_t index = {};  // slot 0 to 2 within the team
  int32_t team = {};   // 0 red, 1 blue

  template <class F>
  void ForEachField(F&& f) const {
    f("index", index);
    f("team", team);
  }
};

struct Bot {
  static constexpr const char* kTypeName = "Bot";
  int32_t ActionPoints = {};
  int32_t NameIndex = {};
  Bool32 Drained = {};
  Bool32 Enabled = {};  // false once a human took over
  sim::AssetRef Config = {};
  sim::FP KickOffsetAngle = {};  // degrees
  sim::FixedArray<sim::FP, 8> PersonalityValues = {};  // by EPersonalityID
  sim::FP ShouldPassTimer = {};
  sim::FP TackleReactionTimer = {};
  sim::FP TimeToKickTimer = {};
  sim::FPVector2 TargetLocation = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("ActionPoints", ActionPoints);
    f("NameIndex", NameIndex);
    f("Drained", Drained);
    f("Enabled", Enabled);
    f("Config", Config);
    f("KickOffsetAngle", KickOffsetAngle);
    f("PersonalityValues", PersonalityValues);
    f("ShouldPassTimer", ShouldPassTimer);
    f("TackleReactionTimer", TackleReactionTimer);
    f("TimeToKickTimer", TimeToKickTimer);
    f("TargetLocation", TargetLocation);
  }
};

struct Score {
  static constexpr const char* kTypeName = "Score";
  int32_t score = {};  // badge points
  sim::FixedArray<int32_t, 4> scoreboardStats = {};  // goals, saves, assists, steals

  template <class F>
  void ForEachField(F&& f) const {
    f("score", score);
    f("scoreboardStats", scoreboardStats);
  }
};

struct OnFire {
  static constexpr const char* kTypeName = "OnFire";
  sim::AssetRef Behaviour = {};
  sim::FP Charge = {};  // 0 to 100; 100 is on fire
  sim::FP timer = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("Behaviour", Behaviour);
    f("Charge", Charge);
    f("timer", timer);
  }
};

struct Kick {
  static constexpr const char* kTypeName = "Kick";
  sim::AssetRef Behaviour = {};  // KickBehaviour
  sim::FP Strength = {};
  sim::FPVector2 Direction = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("Behaviour", Behaviour);
    f("Strength", Strength);
    f("Direction", Direction);
  }
};

// On characters, the ball and thrown items. The pitch plane is x and z, the
// height is y; moving things read and write it through the two views.
struct Velocity {
  static constexpr const char* kTypeName = "Velocity";
  sim::FPVector3 velocity = {};

  // (x, z) in pitch coordinates; writing leaves y.
  constexpr sim::FPVector2 horizontalVelocity() const { return {velocity.x, velocity.z}; }
  constexpr void setHorizontalVelocity(sim::FPVector2 v) {
    velocity.x = v.x;
    velocity.z = v.y;
  }
  // y; writing leaves x and z.
  constexpr sim::FP verticalVelocity() const { return velocity.y; }
  constexpr void setVerticalVelocity(sim::FP v) { velocity.y = v; }

  template <class F>
  void ForEachField(F&& f) const {
    f("velocity", velocity);
  }
};

// ---- The ball and the pitch

struct Ball {
  static constexpr const char* kTypeName = "Ball";
  EBallState CurrentState = {};
  int32_t modelIndex = {};
  Bool32 BouncedAgainstGround = {};
  Bool32 IsCorrectionActive = {};
  Bool32 ShotOnGoal = {};
  int32_t unused = {};
  sim::AssetRef Behaviour = {};  // BallBehaviour
  sim::EntityRef lastPlayerHeld = {};
  sim::EntityRef playerHeld = {};
  sim::EntityRef playerTarget = {};
  sim::EntityRef prevPlayerHeld = {};
  sim::FP AngularVelocity = {};
  sim::FP InitialKickVerticalPosition = {};
  sim::FP KickCharge = {};
  sim::FP Timer = {};
  sim::FP kickForce = {};
  sim::FPVector2 InitialKickDirection = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("CurrentState", CurrentState);
    f("modelIndex", modelIndex);
    f("BouncedAgainstGround", BouncedAgainstGround);
    f("IsCorrectionActive", IsCorrectionActive);
    f("ShotOnGoal", ShotOnGoal);
    f("Behaviour", Behaviour);
    f("lastPlayerHeld", lastPlayerHeld);
    f("playerHeld", playerHeld);
    f("playerTarget", playerTarget);
    f("prevPlayerHeld", prevPlayerHeld);
    f("AngularVelocity", AngularVelocity);
    f("InitialKickVerticalPosition", InitialKickVerticalPosition);
    f("KickCharge", KickCharge);
    f("Timer", Timer);
    f("kickForce", kickForce);
    f("InitialKickDirection", InitialKickDirection);
  }
};

struct Goal {
  static constexpr const char* kTypeName = "Goal";
  int32_t scoringTeam = {};  // credited when the ball enters
  int32_t unused = {};
  sim::AssetRef behaviour = {};  // GoalBehaviour

  template <class F>
  void ForEachField(F&& f) const {
    f("scoringTeam", scoringTeam);
    f("behaviour", behaviour);
  }
};

struct Backboard {
  static constexpr const char* kTypeName = "Backboard";
  sim::AssetRef behaviour = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("behaviour", behaviour);
  }
};

struct SpawnPoint {
  static constexpr const char* kTypeName = "SpawnPoint";
  ESpawnPointType type = {};
  int32_t index = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("type", type);
    f("index", index);
  }
};

// ---- The tutorial

struct Waypoint {
  static constexpr const char* kTypeName = "Waypoint";
  ECharacterState stateToRequire = {};
  EWaypointState state = {};
  Bool32 requireState = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("stateToRequire", stateToRequire);
    f("state", state);
    f("requireState", requireState);
  }
};

// ---- Features whose systems the fixed list does not create

struct Abilities {
  static constexpr const char* kTypeName = "Abilities";
  sim::FixedArray<Ability, 2> abilities = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("abilities", abilities);
  }
};

struct Hook {
  static constexpr const char* kTypeName = "Hook";
  sim::EntityRef BestTarget = {};
  sim::EntityRef Instigator = {};
  sim::FP Direction = {};
  sim::FP InitialPositionVertical = {};
  sim::FP LastPositionVertical = {};
  sim::FP Length = {};
  sim::FP MovementDuration = {};
  sim::FP Timer = {};
  sim::FP Width = {};
  sim::FPVector2 InitialPosition = {};
  sim::FPVector2 LastPosition = {};
  ts::TargetMovement TargetMovement = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("BestTarget", BestTarget);
    f("Instigator", Instigator);
    f("Direction", Direction);
    f("InitialPositionVertical", InitialPositionVertical);
    f("LastPositionVertical", LastPositionVertical);
    f("Length", Length);
    f("MovementDuration", MovementDuration);
    f("Timer", Timer);
    f("Width", Width);
    f("InitialPosition", InitialPosition);
    f("LastPosition", LastPosition);
    f("TargetMovement", TargetMovement);
  }
};

struct Banana {
  static constexpr const char* kTypeName = "Banana";
  sim::EntityRef Instigator = {};
  sim::FP Direction = {};
  sim::FP Lifetime = {};
  sim::FP MovementDuration = {};
  sim::FP Timer = {};
  sim::FP length = {};
  sim::FPVector2 InitialPosition = {};
  sim::FPVector2 Velocity = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("Instigator", Instigator);
    f("Direction", Direction);
    f("Lifetime", Lifetime);
    f("MovementDuration", MovementDuration);
    f("Timer", Timer);
    f("length", length);
    f("InitialPosition", InitialPosition);
    f("Velocity", Velocity);
  }
};

struct Brick {
  static constexpr const char* kTypeName = "Brick";
  sim::EntityRef Instigator = {};
  sim::FP Direction = {};
  sim::FP MovementDuration = {};
  sim::FP Timer = {};
  sim::FP length = {};
  sim::FPVector2 InitialPosition = {};
  sim::FPVector2 LastPosition = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("Instigator", Instigator);
    f("Direction", Direction);
    f("MovementDuration", MovementDuration);
    f("Timer", Timer);
    f("length", length);
    f("InitialPosition", InitialPosition);
    f("LastPosition", LastPosition);
  }
};

struct Deployable {
  static constexpr const char* kTypeName = "Deployable";
  EDeployableState State = {};
  int32_t createdTick = {};      // the tick it left Initializing: its placer does that as it creates it
  sim::AssetRef Behaviour = {};  // DeployableBehaviour
  sim::FP Life = {};             // seconds left while active; negative never runs out

  template <class F>
  void ForEachField(F&& f) const {
    f("State", State);
    f("createdTick", createdTick);
    f("Behaviour", Behaviour);
    f("Life", Life);
  }
};

// A 720-bit set, one bit per cell of the coloured field.
using FieldCells = sim::FixedArray<uint64_t, 12>;

struct FieldColor {
  static constexpr const char* kTypeName = "FieldColor";
  Bool32 Dirty = {};
  int32_t unused = {};
  sim::AssetRef MinePrototype = {};  // an entity prototype
  sim::FP MineDeployementTimer = {};
  sim::FPVector2 prevBallPos = {};
  FieldCells Map = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("Dirty", Dirty);
    f("MinePrototype", MinePrototype);
    f("MineDeployementTimer", MineDeployementTimer);
    f("prevBallPos", prevBallPos);
    f("Map", Map);
  }
};

struct Health {
  static constexpr const char* kTypeName = "Health";
  sim::FP health = {};
  sim::FP maxHealth = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("health", health);
    f("maxHealth", maxHealth);
  }
};

struct MatchEvents {
  static constexpr const char* kTypeName = "MatchEvents";
  sim::FrameListRef<MatchEvent> matchEvents = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("matchEvents", matchEvents);
  }
};

struct Modifiers {
  static constexpr const char* kTypeName = "Modifiers";
  sim::FrameDictionaryRef<EModifier, Modifier> categoriesRef = {};

  template <class F>
  void ForEachField(F&& f) const {
    f("categoriesRef", categoriesRef);
  }
};

struct Combo {
  static constexpr const char* kTypeName = "Combo";
  Bool32 Active = {};
  // The tick on which this character last lost the ball: the regain rule's
  // clock (the ball's own Timer is 0 again by the time a new owner is heard).
  int32_t LostBallTick = {};
  sim::FP Charge = {};
  sim::FP Multiplier = {};
  sim::FP TempScore = {};
  sim::FP Timer = {};
  sim::AssetRef Prototype = {};  // a component prototype

  template <class F>
  void ForEachField(F&& f) const {
    f("Active", Active);
    f("LostBallTick", LostBallTick);
    f("Charge", Charge);
    f("Multiplier", Multiplier);
    f("TempScore", TempScore);
    f("Timer", Timer);
    f("Prototype", Prototype);
  }
};

}  // namespace ts
