// The match's component types, each with its one field list (field_list.h).
// Fields are in layout order, which is also the order the list, the hash and
// the dump take them in; `unused` fields only fill what the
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
// TeamManager's lookups take Frame by reference only, so this declaration is enough here. Code
// that calls into a frame needs the full type.
class Frame;
}

namespace ts {

// ---- Singletons (on the game entity)

struct Game {
  // The FieldListed concept requires this member; without it FieldHash and AppendDump do not
  // accept the record. It also seeds the hash, so renaming it changes the hash even of a component
  // whose fields are all zero.
  static constexpr const char* kTypeName = "Game";
  // Zeroed means Running here and None for the state below, so the clock alone does not tell a
  // match that has yet to begin from one in play; `state` does.
  EGameClockState clock = {};
  EGameState state = {};
  Bool32 canStartPrivateMatch = {};
  // Only a handle sits in the component; the list itself is on the frame heap. The hash takes the
  // handle, so replacing an entry in place leaves the hash of Game as it was.
  sim::FrameListRef<PlayerRef> Players = {};  // connected players, in connection order
  sim::FP gameTime = {};
  sim::FP lastChanceTimer = {};
  sim::FP stateTime = {};
  // This field and the flag below take 4 bytes each, so together they fill 8 bytes and the record
  // ends without padding. One more 4-byte field here would need a filler beside it.
  EGameClockState goalClock = {};  // the clock as it stood before the latest goal
  Bool32 endMatchPending = {};     // the winning score: the match ends at GameSystem's next update

  // P decides what the third argument points into. For a prototype, &P::clock is the prototype's
  // own member; ForEachField reads the list with P = Game, so an authored name must be spelled the
  // same in both types.
  template <class P, class F>
  static void Fields(F&& f) {
    // The hash folds each call as h = h * 31 + the field's hash, so moving a line changes the
    // result even when all values are equal. The string reaches the dump but not the hash.
    f("clock", &Game::clock, &P::clock);
    f("state", &Game::state, &P::state);
    f("canStartPrivateMatch", &Game::canStartPrivateMatch, &P::canStartPrivateMatch);
    f("Players", &Game::Players, &P::Players);
    f("gameTime", &Game::gameTime, &P::gameTime);
    f("lastChanceTimer", &Game::lastChanceTimer, &P::lastChanceTimer);
    f("stateTime", &Game::stateTime, &P::stateTime);
    // A prototype needs no member for a kMatchOnly field. The hash and the dump still include it,
    // because ForEachListedField ignores the third argument.
    f("goalClock", &Game::goalClock, kMatchOnly);
    f("endMatchPending", &Game::endMatchPending, kMatchOnly);
  }
  template <class F>
  void ForEachField(F&& f) const {
    // f is handed on by name rather than forwarded, since the list calls it once for each field.
    // The record is const here, so the callback can read the fields but not change them.
    ForEachListedField(*this, f);
  }
};

// TeamLink is defined further down, among the character components; the lookups below take it by
// reference, so its name is enough at this point.
struct TeamLink;

// Holds both teams' records and finds characters relative to the caller's own TeamLink. Slots wrap
// modulo 3: from index 2 the first mate is slot (2 + 2) % 3 = 1 and the other mate is (2 + 1) % 3
// = 0, so the caller's own slot does not come up. A free slot gives none, which callers have to
// expect from both lookups.
struct TeamManager {
  static constexpr const char* kTypeName = "TeamManager";
  sim::FixedArray<TeamData, 2> teams = {};  // 0 red, 1 blue

  // The own team's member in slot index + 1, or index + 2 for the first
  // mate (modulo 3); none when that slot is free.
  sim::EntityRef GetTeamMate(const sim::Frame& f, sim::EntityRef entity, const TeamLink& link, bool firstMate) const;
  // The other team's member in that slot; none when it is free.
  sim::EntityRef GetEnemy(const sim::Frame& f, sim::EntityRef entity, const TeamLink& link, int32_t slot) const;

  template <class P, class F>
  static void Fields(F&& f) {
    f("teams", &TeamManager::teams, &P::teams);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

struct Goals {
  static constexpr const char* kTypeName = "Goals";
  sim::FixedArray<int32_t, 2> scores = {};

  template <class P, class F>
  static void Fields(F&& f) {
    // The scores are authored, so a prototype can start a match from something other than 0 to 0.
    f("scores", &Goals::scores, &P::scores);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

struct BallManager {
  static constexpr const char* kTypeName = "BallManager";
  sim::EntityRef ballEntity = {};

  template <class P, class F>
  static void Fields(F&& f) {
    // Prototypes map entity ids by way of this list, so an authored entity reference has to stay
    // marked as such. With kMatchOnly it would drop out of that mapping and start as a zeroed
    // reference.
    f("ballEntity", &BallManager::ballEntity, &P::ballEntity);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// Present only in a tutorial match.
struct Training {
  static constexpr const char* kTypeName = "Training";
  int32_t currentStepCount = {};
  Bool32 shouldRunTimer = {};
  sim::FrameDictionaryRef<int32_t, TrainingStep> steps = {};
  // Three 4-byte fields precede this one, so it brings trainingMode to byte 16. Being absent from
  // Fields, a value stored here would show in neither the hash nor the dump.
  int32_t unused = {};
  sim::AssetRef trainingMode = {};
  sim::EntityRef botTraining = {};
  sim::EntityRef playerCharacterTraining = {};
  sim::FP timer = {};
  // A whole TrainingStep held by value, not a key or a reference into `steps`. Changing it leaves
  // the dictionary's entry alone, and the reverse.
  TrainingStep currentStep = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("currentStepCount", &Training::currentStepCount, &P::currentStepCount);
    f("shouldRunTimer", &Training::shouldRunTimer, &P::shouldRunTimer);
    f("steps", &Training::steps, &P::steps);
    f("trainingMode", &Training::trainingMode, &P::trainingMode);
    f("botTraining", &Training::botTraining, &P::botTraining);
    f("playerCharacterTraining", &Training::playerCharacterTraining, &P::playerCharacterTraining);
    f("timer", &Training::timer, &P::timer);
    f("currentStep", &Training::currentStep, &P::currentStep);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// Present only in a tutorial match.
struct WaypointManager {
  static constexpr const char* kTypeName = "WaypointManager";
  sim::FrameListRef<sim::EntityRef> waypoints = {};

  template <class P, class F>
  static void Fields(F&& f) {
    // The walk passes the list's handle as one field; it does not visit the entity references
    // inside the list.
    f("waypoints", &WaypointManager::waypoints, &P::waypoints);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// Only an entity prototype creates it; no system of the list uses it.
struct OnFires {
  // One letter away from OnFire, the character component further down. This type holds a list
  // handle, the other holds the charge and timer themselves.
  static constexpr const char* kTypeName = "OnFires";
  sim::FrameListRef<int32_t> onFires = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("onFires", &OnFires::onFires, &P::onFires);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// ---- Characters

struct Character {
  static constexpr const char* kTypeName = "Character";
  // Zero is Idle, so a new character is in a real state before any system has written to it.
  ECharacterState CurrentState = {};
  Bool32 Aiming = {};
  Bool32 AutoTackling = {};
  Bool32 InEnemyGoalArea = {};
  Bool32 InGoalArea = {};
  Bool32 IsDodgeBufferActive = {};
  sim::FrameListRef<sim::EntityRef> tackleTargets = {};
  // Six 4-byte fields and the list handle make 28 bytes, and this filler brings Behaviour to byte
  // 32. A new 4-byte field can take its place, but then has to be added to Fields at the same
  // position.
  int32_t unused = {};
  sim::AssetRef Behaviour = {};  // CharacterBehaviour
  sim::AssetRef Aerialkick = {};
  sim::AssetRef Groundkick = {};
  sim::AssetRef Lobkick = {};
  // This member hides the component type of the same name: inside Character a plain Ball is this
  // reference, and the component has to be written ts::Ball.
  sim::EntityRef Ball = {};
  sim::EntityRef Target = {};
  sim::FP BallInteractionCooldown = {};
  // Kept in fixed point like the timers around it, unlike the tick numbers in Deployable and
  // Combo, which are plain integers.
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

  template <class P, class F>
  static void Fields(F&& f) {
    f("CurrentState", &Character::CurrentState, kMatchOnly);
    f("Aiming", &Character::Aiming, kMatchOnly);
    f("AutoTackling", &Character::AutoTackling, kMatchOnly);
    f("InEnemyGoalArea", &Character::InEnemyGoalArea, kMatchOnly);
    f("InGoalArea", &Character::InGoalArea, kMatchOnly);
    f("IsDodgeBufferActive", &Character::IsDodgeBufferActive, kMatchOnly);
    f("tackleTargets", &Character::tackleTargets, kMatchOnly);
    // This and the three kick assets below are all that a prototype supplies. Everything else is
    // match state and starts at zero, Stamina included, until the match writes it.
    f("Behaviour", &Character::Behaviour, &P::Behaviour);
    f("Aerialkick", &Character::Aerialkick, &P::Aerialkick);
    f("Groundkick", &Character::Groundkick, &P::Groundkick);
    f("Lobkick", &Character::Lobkick, &P::Lobkick);
    f("Ball", &Character::Ball, kMatchOnly);
    f("Target", &Character::Target, kMatchOnly);
    f("BallInteractionCooldown", &Character::BallInteractionCooldown, kMatchOnly);
    f("DisconnectedTicks", &Character::DisconnectedTicks, kMatchOnly);
    f("Gravity", &Character::Gravity, kMatchOnly);
    f("HoldDashTimer", &Character::HoldDashTimer, kMatchOnly);
    f("JumpTimer", &Character::JumpTimer, kMatchOnly);
    f("KickStrength", &Character::KickStrength, kMatchOnly);
    f("KnockbackFriction", &Character::KnockbackFriction, kMatchOnly);
    f("KnockbackTimer", &Character::KnockbackTimer, kMatchOnly);
    f("LateJoinTimer", &Character::LateJoinTimer, kMatchOnly);
    f("Stamina", &Character::Stamina, kMatchOnly);
    f("TackledTimer", &Character::TackledTimer, kMatchOnly);
    f("Timer", &Character::Timer, kMatchOnly);
    f("Acceleration", &Character::Acceleration, kMatchOnly);
    f("KickDirection", &Character::KickDirection, kMatchOnly);
    f("Separation", &Character::Separation, kMatchOnly);
    f("VelocityAverage", &Character::VelocityAverage, kMatchOnly);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

struct Controller {
  static constexpr const char* kTypeName = "Controller";
  InputData Input = {};

  template <class P, class F>
  static void Fields(F&& f) {
    // The whole input counts as one field: it adds a single value to the fold, however many fields
    // InputData has.
    f("Input", &Controller::Input, &P::Input);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// Present while a human controls the character.
struct PlayerLink {
  static constexpr const char* kTypeName = "PlayerLink";
  PlayerRef Player = {};
  // Zeroed means not ready, so a link added without setting this flag starts out waiting.
  Bool32 Ready = {};  // false while the player waits to take over from the bot

  template <class P, class F>
  static void Fields(F&& f) {
    f("Player", &PlayerLink::Player, &P::Player);
    f("Ready", &PlayerLink::Ready, &P::Ready);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// Tells where a character stands in the match, and is what TeamManager's lookups start from. Zero
// is a real place, slot 0 of red, so a zeroed link cannot be told from one that was set.
struct TeamLink {
  static constexpr const char* kTypeName = "TeamLink";
  int32_t index = {};  // slot 0 to 2 within the team
  int32_t team = {};   // 0 red, 1 blue

  template <class P, class F>
  static void Fields(F&& f) {
    // With the seed S the hash is (S * 31 + hash of index) * 31 + hash of team. The index
    // therefore weighs 31 times as much as the team, which keeps slot 1 of red apart from slot 0
    // of blue.
    f("index", &TeamLink::index, &P::index);
    f("team", &TeamLink::team, &P::team);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

struct Bot {
  static constexpr const char* kTypeName = "Bot";
  int32_t ActionPoints = {};
  int32_t NameIndex = {};
  Bool32 Drained = {};
  // A zeroed bot reads as disabled, the same as one a human has replaced, so this has to be set
  // for a bot that is meant to play.
  Bool32 Enabled = {};  // false once a human took over
  sim::AssetRef Config = {};
  sim::FP KickOffsetAngle = {};  // degrees
  // The eight slots match the ids 0 (Accuracy) to 7 (Teamsense). The size is written out here, so
  // a ninth personality needs a larger array as well as a new id.
  sim::FixedArray<sim::FP, 8> PersonalityValues = {};  // by EPersonalityID
  sim::FP ShouldPassTimer = {};
  sim::FP TackleReactionTimer = {};
  sim::FP TimeToKickTimer = {};
  sim::FPVector2 TargetLocation = {};

  // No entry mentions P, so a prototype of this component needs no matching members, and every
  // value, Config included, comes from the match.
  template <class P, class F>
  static void Fields(F&& f) {
    f("ActionPoints", &Bot::ActionPoints, kMatchOnly);
    f("NameIndex", &Bot::NameIndex, kMatchOnly);
    f("Drained", &Bot::Drained, kMatchOnly);
    f("Enabled", &Bot::Enabled, kMatchOnly);
    f("Config", &Bot::Config, kMatchOnly);
    f("KickOffsetAngle", &Bot::KickOffsetAngle, kMatchOnly);
    f("PersonalityValues", &Bot::PersonalityValues, kMatchOnly);
    f("ShouldPassTimer", &Bot::ShouldPassTimer, kMatchOnly);
    f("TackleReactionTimer", &Bot::TackleReactionTimer, kMatchOnly);
    f("TimeToKickTimer", &Bot::TimeToKickTimer, kMatchOnly);
    f("TargetLocation", &Bot::TargetLocation, kMatchOnly);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// A character's own tally, separate from the team scores in Goals: `score` counts badge points, so
// it does not have to agree with the goals in scoreboardStats.
struct Score {
  static constexpr const char* kTypeName = "Score";
  int32_t score = {};  // badge points
  // The size equals EScoreboardStats::COUNT but is a literal. A new statistic would take index 4,
  // one past the last slot, unless this grows with the enumeration.
  sim::FixedArray<int32_t, 4> scoreboardStats = {};  // goals, saves, assists, steals

  template <class P, class F>
  static void Fields(F&& f) {
    f("score", &Score::score, &P::score);
    f("scoreboardStats", &Score::scoreboardStats, &P::scoreboardStats);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

struct OnFire {
  static constexpr const char* kTypeName = "OnFire";
  sim::AssetRef Behaviour = {};
  // The range is a rule for the code that writes the field; the record itself does not clamp.
  sim::FP Charge = {};  // 0 to 100; 100 is on fire
  sim::FP timer = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("Behaviour", &OnFire::Behaviour, &P::Behaviour);
    f("Charge", &OnFire::Charge, &P::Charge);
    f("timer", &OnFire::timer, &P::timer);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

struct Kick {
  static constexpr const char* kTypeName = "Kick";
  sim::AssetRef Behaviour = {};  // KickBehaviour
  sim::FP Strength = {};
  sim::FPVector2 Direction = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("Behaviour", &Kick::Behaviour, &P::Behaviour);
    // A prototype chooses the behaviour only; strength and direction stay zero until the match
    // sets them for a particular kick.
    f("Strength", &Kick::Strength, kMatchOnly);
    f("Direction", &Kick::Direction, kMatchOnly);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// On characters, the ball and thrown items. The pitch plane is x and z, the
// height is y; moving things read and write it through the two views.
struct Velocity {
  static constexpr const char* kTypeName = "Velocity";
  sim::FPVector3 velocity = {};

  // (x, z) in pitch coordinates; writing leaves y.
  constexpr sim::FPVector2 horizontalVelocity() const { return {velocity.x, velocity.z}; }
  // The 2D vector's y goes to the pitch's z. Starting from (3, 5, 4), the horizontal view reads
  // (3, 4), and setting it to (1, 2) leaves (1, 5, 2): the height speed of 5 is kept.
  constexpr void setHorizontalVelocity(sim::FPVector2 v) {
    velocity.x = v.x;
    velocity.z = v.y;
  }
  // y; writing leaves x and z.
  constexpr sim::FP verticalVelocity() const { return velocity.y; }
  constexpr void setVerticalVelocity(sim::FP v) { velocity.y = v; }

  template <class P, class F>
  static void Fields(F&& f) {
    // Both views are computed from this one vector, so it alone is listed; adding them would count
    // the same state twice.
    f("velocity", &Velocity::velocity, &P::velocity);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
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
  // One enumeration, one integer and three flags make 20 bytes; this brings Behaviour to byte 24.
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

  template <class P, class F>
  static void Fields(F&& f) {
    f("CurrentState", &Ball::CurrentState, kMatchOnly);
    // Authored, yet placed between match-only entries, because the list follows the layout and
    // does not group fields by who writes them.
    f("modelIndex", &Ball::modelIndex, &P::modelIndex);
    f("BouncedAgainstGround", &Ball::BouncedAgainstGround, kMatchOnly);
    f("IsCorrectionActive", &Ball::IsCorrectionActive, kMatchOnly);
    f("ShotOnGoal", &Ball::ShotOnGoal, kMatchOnly);
    f("Behaviour", &Ball::Behaviour, &P::Behaviour);
    f("lastPlayerHeld", &Ball::lastPlayerHeld, kMatchOnly);
    f("playerHeld", &Ball::playerHeld, kMatchOnly);
    f("playerTarget", &Ball::playerTarget, kMatchOnly);
    f("prevPlayerHeld", &Ball::prevPlayerHeld, kMatchOnly);
    f("AngularVelocity", &Ball::AngularVelocity, kMatchOnly);
    f("InitialKickVerticalPosition", &Ball::InitialKickVerticalPosition, kMatchOnly);
    f("KickCharge", &Ball::KickCharge, kMatchOnly);
    f("Timer", &Ball::Timer, kMatchOnly);
    f("kickForce", &Ball::kickForce, kMatchOnly);
    f("InitialKickDirection", &Ball::InitialKickDirection, kMatchOnly);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

struct Goal {
  static constexpr const char* kTypeName = "Goal";
  // This is the team that gains, not the one that defends: the goal red defends holds 1. A zeroed
  // Goal credits red.
  int32_t scoringTeam = {};  // credited when the ball enters
  int32_t unused = {};
  sim::AssetRef behaviour = {};  // GoalBehaviour

  template <class P, class F>
  static void Fields(F&& f) {
    f("scoringTeam", &Goal::scoringTeam, &P::scoringTeam);
    f("behaviour", &Goal::behaviour, &P::behaviour);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

struct Backboard {
  static constexpr const char* kTypeName = "Backboard";
  sim::AssetRef behaviour = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("behaviour", &Backboard::behaviour, &P::behaviour);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

struct SpawnPoint {
  static constexpr const char* kTypeName = "SpawnPoint";
  // Zero is Character, so a spawn point left at its defaults reads as character spawn 0, not as an
  // invalid one.
  ESpawnPointType type = {};
  int32_t index = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("type", &SpawnPoint::type, &P::type);
    f("index", &SpawnPoint::index, &P::index);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// ---- The tutorial

struct Waypoint {
  static constexpr const char* kTypeName = "Waypoint";
  ECharacterState stateToRequire = {};
  EWaypointState state = {};
  // Zero in stateToRequire is Idle, a state that can itself be required, so that field has no
  // value for "no requirement" and this flag has to carry it.
  Bool32 requireState = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("stateToRequire", &Waypoint::stateToRequire, &P::stateToRequire);
    f("state", &Waypoint::state, &P::state);
    f("requireState", &Waypoint::requireState, &P::requireState);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// ---- Features whose systems the fixed list does not create

struct Abilities {
  static constexpr const char* kTypeName = "Abilities";
  // There are two slots at all times; one that is not in use is a zeroed Ability, not a missing
  // entry.
  sim::FixedArray<Ability, 2> abilities = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("abilities", &Abilities::abilities, &P::abilities);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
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
  // The type is qualified because the member has the same name; an unqualified name would change
  // its meaning within the struct, which C++ does not allow.
  ts::TargetMovement TargetMovement = {};

  template <class P, class F>
  static void Fields(F&& f) {
    // Of the two entity references only this one is authored; Instigator is filled in during the
    // match.
    f("BestTarget", &Hook::BestTarget, &P::BestTarget);
    f("Instigator", &Hook::Instigator, kMatchOnly);
    f("Direction", &Hook::Direction, &P::Direction);
    f("InitialPositionVertical", &Hook::InitialPositionVertical, &P::InitialPositionVertical);
    f("LastPositionVertical", &Hook::LastPositionVertical, &P::LastPositionVertical);
    f("Length", &Hook::Length, &P::Length);
    f("MovementDuration", &Hook::MovementDuration, &P::MovementDuration);
    f("Timer", &Hook::Timer, &P::Timer);
    f("Width", &Hook::Width, &P::Width);
    f("InitialPosition", &Hook::InitialPosition, &P::InitialPosition);
    f("LastPosition", &Hook::LastPosition, &P::LastPosition);
    f("TargetMovement", &Hook::TargetMovement, kMatchOnly);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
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
  // A 2D vector belonging to the banana, not the Velocity component, which has three axes and must
  // be written ts::Velocity inside this struct.
  sim::FPVector2 Velocity = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("Instigator", &Banana::Instigator, kMatchOnly);
    f("Direction", &Banana::Direction, &P::Direction);
    f("Lifetime", &Banana::Lifetime, &P::Lifetime);
    f("MovementDuration", &Banana::MovementDuration, &P::MovementDuration);
    f("Timer", &Banana::Timer, &P::Timer);
    f("length", &Banana::length, &P::length);
    f("InitialPosition", &Banana::InitialPosition, &P::InitialPosition);
    f("Velocity", &Banana::Velocity, &P::Velocity);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

// Has the fields of Banana without Lifetime, and LastPosition where Banana has Velocity. The two
// lists are independent, so a change to one has to be repeated in the other if both need it.
struct Brick {
  static constexpr const char* kTypeName = "Brick";
  sim::EntityRef Instigator = {};
  sim::FP Direction = {};
  sim::FP MovementDuration = {};
  sim::FP Timer = {};
  sim::FP length = {};
  sim::FPVector2 InitialPosition = {};
  sim::FPVector2 LastPosition = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("Instigator", &Brick::Instigator, kMatchOnly);
    f("Direction", &Brick::Direction, &P::Direction);
    f("MovementDuration", &Brick::MovementDuration, &P::MovementDuration);
    f("Timer", &Brick::Timer, &P::Timer);
    f("length", &Brick::length, &P::length);
    f("InitialPosition", &Brick::InitialPosition, &P::InitialPosition);
    f("LastPosition", &Brick::LastPosition, &P::LastPosition);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

struct Deployable {
  static constexpr const char* kTypeName = "Deployable";
  EDeployableState State = {};
  // Zero before that point, and zero can also be a tick number, so read State to know whether this
  // has been set.
  int32_t createdTick = {};      // the tick it left Initializing: its placer does that as it creates it
  sim::AssetRef Behaviour = {};  // DeployableBehaviour
  // Because a negative value means endless, clamping it to zero would turn an endless deployable
  // into one with no time left.
  sim::FP Life = {};             // seconds left while active; negative never runs out

  template <class P, class F>
  static void Fields(F&& f) {
    f("State", &Deployable::State, kMatchOnly);
    f("createdTick", &Deployable::createdTick, kMatchOnly);
    f("Behaviour", &Deployable::Behaviour, &P::Behaviour);
    f("Life", &Deployable::Life, kMatchOnly);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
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
  // Eleven 64-bit words hold only 704 bits, so 720 cells need twelve. Those give 768 bits, 48 more
  // than there are cells, so code that walks the whole array has to stop at cell 719.
  FieldCells Map = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("Dirty", &FieldColor::Dirty, kMatchOnly);
    f("MinePrototype", &FieldColor::MinePrototype, &P::MinePrototype);
    f("MineDeployementTimer", &FieldColor::MineDeployementTimer, kMatchOnly);
    f("prevBallPos", &FieldColor::prevBallPos, kMatchOnly);
    // The map is authored, so a field can start with cells already coloured, while Dirty starts at
    // zero and is left to the match.
    f("Map", &FieldColor::Map, &P::Map);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

struct Health {
  static constexpr const char* kTypeName = "Health";
  // Authored separately from maxHealth; neither value is derived from the other here, so a
  // prototype that sets only one leaves the other at its own default.
  sim::FP health = {};
  sim::FP maxHealth = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("health", &Health::health, &P::health);
    f("maxHealth", &Health::maxHealth, &P::maxHealth);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

struct MatchEvents {
  static constexpr const char* kTypeName = "MatchEvents";
  // As with other heap lists, the hash sees the handle and not the events, so events that differ
  // inside the list do not show in this component's hash.
  sim::FrameListRef<MatchEvent> matchEvents = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("matchEvents", &MatchEvents::matchEvents, &P::matchEvents);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

struct Modifiers {
  static constexpr const char* kTypeName = "Modifiers";
  // Keyed by the quality adjusted, not by the source that granted it, so there is at most one
  // entry for each EModifier value, and two sources that affect MovementSpeed meet in the same
  // entry.
  sim::FrameDictionaryRef<EModifier, Modifier> categoriesRef = {};

  template <class P, class F>
  static void Fields(F&& f) {
    f("categoriesRef", &Modifiers::categoriesRef, &P::categoriesRef);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

struct Combo {
  static constexpr const char* kTypeName = "Combo";
  // This flag and the tick below fill the first 8 bytes, so Charge needs no filler before it.
  // Removing either one would call for an `unused` field.
  Bool32 Active = {};
  // The tick on which this character last lost the ball: the regain rule's
  // clock (the ball's own Timer is 0 again by the time a new owner is heard).
  int32_t LostBallTick = {};
  sim::FP Charge = {};
  sim::FP Multiplier = {};
  sim::FP TempScore = {};
  sim::FP Timer = {};
  sim::AssetRef Prototype = {};  // a component prototype

  // As in Bot, nothing here is authored, so P is never used and a prototype adds no values of its
  // own.
  template <class P, class F>
  static void Fields(F&& f) {
    f("Active", &Combo::Active, kMatchOnly);
    f("LostBallTick", &Combo::LostBallTick, kMatchOnly);
    f("Charge", &Combo::Charge, kMatchOnly);
    f("Multiplier", &Combo::Multiplier, kMatchOnly);
    f("TempScore", &Combo::TempScore, kMatchOnly);
    f("Timer", &Combo::Timer, kMatchOnly);
    // An asset reference, but match-only, unlike MinePrototype in FieldColor: it stays zeroed
    // until the match assigns it.
    f("Prototype", &Combo::Prototype, kMatchOnly);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};

}  // namespace ts
