// ASCharacter: the character behaviour of the match, and every tuning value
// of a character's play. One authored asset drives every character (each
// character prototype names the same one).
//
// Fields are authored in this order; those without an initialiser start at
// 0, an empty curve or an empty mask. Times are seconds, speeds units per
// second, distances pitch units. Fields marked "not read" are authored and
// kept, but no operation reads them.
//
// Terms of the operations: a character is on the ground when its vertical
// position is 0 or below, at ground level when it is exactly 0, airborne when
// it is above 0. It is bot-driven when it has an enabled Bot. The move input
// is the Controller's MoveDirection; the facing is the 2D rotation.
//
// The tick, stamina, running and dribbling are in character_states.cpp, the
// integrator and the jumps in character_move.cpp; the other rules name their
// files below.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/sim/asset_registry.h"
#include "platform/sim/entity.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_curve.h"
#include "platform/sim/frame.h"
#include "platform/sim/layer_mask.h"
#include "simulation/character/character_behaviour.h"

namespace ts {

// Characters found by a range query: a scratch collection outside the frame,
// with room for six before it grows.
class CharacterList {
 public:
  static constexpr int kInlineCapacity = 6;

  void Add(sim::EntityRef e);
  int32_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  std::span<const sim::EntityRef> Items() const {
    return count_ <= kInlineCapacity ? std::span<const sim::EntityRef>(inline_.data(), static_cast<size_t>(count_))
                                     : std::span<const sim::EntityRef>(more_);
  }
  const sim::EntityRef* begin() const { return Items().data(); }
  const sim::EntityRef* end() const { return Items().data() + Items().size(); }

 private:
  std::array<sim::EntityRef, kInlineCapacity> inline_{};
  std::vector<sim::EntityRef> more_;  // every element, once there are more than six
  int32_t count_ = 0;
};

class ASCharacter final : public CharacterBehaviour {
 public:
  sim::FP SpeedWalk;  // running speed in SeekBall and Exhausted; base of the sprint
  sim::FP SpeedRush;  // sprint speed on top of SpeedWalk, scaled by RushCurve
  sim::FP SpeedDribbling;  // top speed in HoldBall
  sim::FP SpeedGetBallBoost;  // added along the velocity when the ball is won from SeekBall
  sim::FP SpeedTackle;
  sim::FP SpeedKicking;
  sim::FPCurve SpeedKickRecoveryCurve;  // factor of SpeedWalk over the post-kick cooldown's progress
  sim::FP SpeedKnockbacked;
  sim::FP SpeedDodging;
  sim::FP GrabBallSlowDown;  // per-tick factor on a speed above SpeedDribbling
  sim::FP KickBallSlowDown;
  sim::FP RushToWalkSlowDown;  // per-tick factor on a speed above SpeedWalk
  sim::FP Friction;  // per-tick velocity factor, squared, without move input
  sim::FP TackledFriction;
  sim::FP KnockbackedFriction;
  sim::FP AirDrag;
  sim::FPCurve RushCurve;  // sprint speed factor over the sprint ramp
  sim::FP RushTimeIncrease;  // rate of the sprint ramp, per second
  sim::FP TurnRateRush = sim::FP::FromInt(10);  // turn rate while sprinting
  sim::FP TurnRateTackle = sim::FP::FromInt(5);  // not read
  sim::FP RushStaminaUseMultiplier;  // stamina per second of sprint, times RushStaminaCostCurve
  sim::FPCurve RushStaminaCostCurve;  // over the current stamina
  sim::FP RushReleaseTackleTime;  // a Dash hold this long or shorter tackles on release
  sim::FP StaminaRefillDelay;
  sim::FP StaminaRefillDelayExhausted;
  sim::FP StaminaRefillRate;
  sim::FPCurve StaminaRefillCurve;  // over the current stamina (SeekBall, HoldBall)
  sim::FP StaminaRefillRateExhausted;
  sim::FPCurve StaminaRefillCurveExhausted;
  sim::FP StaminaRefillRateHoldBall;
  sim::FP Radius;  // wall push scale; the shape and own reach without a collider
  sim::FP RadiusTackling;
  sim::FP RadiusGoombaStomp;  // horizontal reach of a stomp
  sim::FP RadiusInGoalArea;
  sim::FP RadiusAirInGoalArea;
  sim::FP RadiusGoaliePushBack;  // not read
  sim::FP GrabBallRadius;
  sim::FP GrabBallRadiusInAir;
  sim::FP GrabBallRadiusTackling;
  sim::FP playerSeparateForce;  // not read
  sim::FP GoaliePushForce;  // not read
  sim::FP WallSeparateForce;
  sim::FP AverageVelocityAdjustmentSpeed = sim::FP::FromRaw(13107);  // blend of VelocityAverage per tick
  sim::FP RadiusBallAutoJumpDetection;
  sim::FP RadiusBallAutoJumpDetectionTackle;
  sim::FP AutoJumpBallHeightMin;
  sim::FP AutoJumpBallHeightMax;
  sim::FP PlayerHeightStanding;  // height restored when a tackle ends; a divisor
  sim::FP PlayerHeightTackling;  // not read
  sim::LayerMask ArenaCollisionMask;  // the walls, for the wall push
  sim::LayerMask PlayerLayerMask;
  sim::LayerMask GoalLayerMask;
  sim::FPCurve TackleSpeedCurve;
  sim::FPCurve TackleAirSpeedCurve;  // not read
  sim::FP TackleTime;
  sim::FP TackleEndLagTime;
  sim::FP TackleEndLagTimeGotBall;
  sim::FP TackleEndLagTimeAerial;
  sim::FP TackleEndLagTimeGoalie;
  sim::FP TackleStunTime;
  sim::FP TackleStunTimeMultiplierNoBall;
  sim::FP AirTackleMinHeight;  // not read
  sim::FPCurve AirTackleVelocityFallingCurve;  // not read
  sim::FP MinRadiusAdjustTackleDirection;
  sim::FP OffsetTackling;
  sim::FP MaxTackleAngleDiff;
  sim::FP BallInteractionCooldownTime;
  sim::FP AimAssistMaxAngle;  // not read
  sim::FP PredictionVelocityWeight;
  sim::FP PredictionTargetVelocityMax;
  sim::FP PredictionOppositeDirAdjust;
  sim::FP TapToPassHoldThreshold;
  sim::FP TapToPassMaxDistance;
  sim::FP TapToPassKickStrength;
  sim::FP TapToPassMaxAngle;
  sim::FP TapToPassAngleDistModifier;
  sim::FP AimAssistDistanceToGoal;
  sim::FP GoalAssistTraceRadius;
  sim::FP offsetShape;
  sim::FP KnockbackedTime;
  sim::FP KnockbackedVelocityThreshold;  // not read
  sim::FP knockbackBallEnnemy;
  sim::FP knockbackPlayer;
  sim::FP knockbackPlayerAirMultiplier;
  sim::FP PlayerBallBounceBackFactor;
  sim::FP MinKickStrengthKnockbackTimeMultiplier;
  sim::FP MaxKickStrengthKnockbackTimeMultiplier;
  sim::FP JumpInitialVelocity;
  sim::FP JumpStompVelocity;
  sim::FP JumpHeight;  // a jump's gravity is -JumpInitialVelocity^2 / (2 JumpHeight)
  sim::FP GravityFalling;
  sim::FP GravityKicking;
  sim::FP GravityAirTackle;
  sim::FP JumpApexTime;  // hover at the top of a jump
  sim::FP VelocityStopJumpingThreshold;  // vertical speed at or below which the apex begins
  sim::FP GoombaStompMinHeight;  // upper part of the height that does not stomp
  sim::FP JumpKickHoverTime;
  sim::FP JumpLandEndlag;  // a landing sets JumpTimer to minus this
  sim::FP JumpStaminaCost;
  sim::FP DodgeTime;
  sim::FPCurve DodgeSpeedCurve;
  sim::FPCurve DodgeSpeedCurveAir;
  sim::FP HoldBallBufferTime = sim::FP::FromRaw(13107);
  sim::FP DodgeBufferTime = sim::FP::FromRaw(13107);
  sim::FP KickBufferTimeDodge = sim::FP::FromRaw(13107);
  sim::FP KickBufferTimeTackle = sim::FP::FromRatio(1, 4);
  sim::FP AutoLobDistanceThresholdMultiplier = sim::fp::Half;
  sim::FP AutoLobRaycastRadiusAim = sim::FP::FromInt(2);
  sim::FP AutoLobRaycastRadiusTap = sim::FP::FromRatio(3, 2);
  sim::FP AutoLobAllyThreshold = sim::FP::FromInt(10);
  sim::FP respawnTime = sim::FP::FromInt(3);
  sim::FP maxGoalAreaDribbleDistance = sim::FP::FromInt(7);  // reach of the facing bend near the own goal
  sim::FP goalX = sim::FP::FromInt(40);  // the goal mouths lie at x = +-goalX
  sim::FP goalPostsY = sim::FP::FromInt(3);  // half-width of a goal mouth

  void VisitFields(sim::FieldVisitor& v) override;

  // ---- The tick
  // The timers, the smoothed velocity and the move input, the machine, then
  // full stamina outside a running round and the Dash hold time.
  void Update(sim::Frame& f, CharacterFilter& c) const override;

  // ---- Stamina
  // stamina = clamp(stamina + amount, 0, 1), with the depleted event when it
  // falls to 0 and the refilled event when it reaches 1. `entity` owns it.
  static void ModifyStamina(sim::Frame& f, sim::EntityRef entity, sim::FP& stamina, sim::FP amount);

  // ---- States
  // A running tackle timer gives Tackled, else a knockback timer Knockbacked.
  bool CheckAnyStateTransitions(sim::Frame& f, CharacterFilter& c) const override;

  void OnEnterSeekBallState(sim::Frame& f, CharacterFilter& c, ECharacterState previous) const override;
  bool CheckSeekBallStateTransitions(sim::Frame& f, CharacterFilter& c) const override;
  void UpdateSeekBallState(sim::Frame& f, CharacterFilter& c) const override;

  bool CheckSprintingStateTransitions(sim::Frame& f, CharacterFilter& c) const override;
  void UpdateSprintingState(sim::Frame& f, CharacterFilter& c) const override;

  bool CheckExhaustedStateTransitions(sim::Frame& f, CharacterFilter& c) const override;
  void UpdateExhaustedState(sim::Frame& f, CharacterFilter& c) const override;

  void OnEnterHoldBallState(sim::Frame& f, CharacterFilter& c, ECharacterState previous) const override;
  void OnExitHoldBallState(sim::Frame& f, CharacterFilter& c, ECharacterState next) const override;
  bool CheckHoldBallStateTransitions(sim::Frame& f, CharacterFilter& c) const override;
  void UpdateHoldBallState(sim::Frame& f, CharacterFilter& c) const override;

  // ---- Movement
  // The running speed of SeekBall and Exhausted: the kick recovery while the
  // ball-interaction cooldown runs, else a sprint ebbing away above
  // SpeedWalk, else SpeedWalk.
  sim::FP GroundSpeed(const CharacterFilter& c) const;
  // HoldBall's: SpeedDribbling, or an ebbing faster speed.
  sim::FP DribbleSpeed(const CharacterFilter& c) const;
  // In the own goal area, a facing towards the own goal bends away from it,
  // the more the nearer the goal mouth.
  void BendFacingNearOwnGoal(const sim::Frame& f, CharacterFilter& c) const;
  // Horizontal velocity x friction squared.
  static void ApplyFriction(Velocity& velocity, sim::FP friction);
  // The integrator every moving state calls: wall push, position, and the
  // vertical motion (rise, apex hover, gravity, landing, stomps).
  void Move(sim::Frame& f, CharacterFilter& c) const;
  // Stores the target; EventOnTargetChanged only when it changes.
  static void SetTarget(sim::Frame& f, CharacterFilter& c, sim::EntityRef target);
  // The other characters with a TeamLink whose vertical span meets [v, v + h]
  // and whose distance is at most radius + the entity's own radius (its
  // collider's bounding radius, or Radius without one); of `team` only when
  // team >= 0. Bounds count as meeting.
  CharacterList GetCharactersInRange(sim::Frame& f, sim::EntityRef entity, sim::FP radius, int32_t team,
                                     sim::FP verticalPosition, sim::FP height) const;

  // ---- Jumps
  // On the ground only: lifts the character off and takes off.
  void TryJump(sim::Frame& f, sim::EntityRef entity) const;
  void DoJump(sim::Frame& f, sim::EntityRef entity) const;

  // ---- Tackles (character_tackle.cpp)
  // Aims a tackle about to start: along the move input; without one, at an
  // opposing ball carrier nearer than MinRadiusAdjustTackleDirection; else
  // the facing stays.
  void CalculateTackleDirection(sim::Frame& f, CharacterFilter& c) const;
  // Clears the tackle's targets; unless AutoTackling, jumps for an airborne
  // ball within RadiusBallAutoJumpDetectionTackle that is loose, or held by
  // an opponent that is no character or has its dodge buffer off.
  void OnEnterTackleState(sim::Frame& f, CharacterFilter& c, ECharacterState previous) const override;
  // The slide along the facing, then the hit test while Timer <= TackleTime:
  // one OnTacklePlayer per opponent in front, once per tackle.
  void UpdateTackleState(sim::Frame& f, CharacterFilter& c) const override;
  // A won ball ends the tackle (at once in the air in the own goal area, else
  // after the got-ball recovery, or into Kicking with Kick held near its
  // end); otherwise the aerial, goalie or normal recovery ends in SeekBall,
  // or Exhausted without stamina.
  bool CheckTackleStateTransitions(sim::Frame& f, CharacterFilter& c) const override;
  // Standing height back, dodge buffer and AutoTackling off.
  void OnExitTackleState(sim::Frame& f, CharacterFilter& c, ECharacterState next) const override;

  // ---- Stuns, knockbacks, dodges, respawns (character_contact_states.cpp)
  void OnEnterTackledState(sim::Frame& f, CharacterFilter& c, ECharacterState previous) const override;
  // TackledTimer runs down; the slide, then TackledFriction.
  void UpdateTackledState(sim::Frame& f, CharacterFilter& c) const override;
  bool CheckTackledStateTransitions(sim::Frame& f, CharacterFilter& c) const override;
  // KnockbackTimer runs down; the slide, then the knockback's own friction.
  void UpdateKnockbackedState(sim::Frame& f, CharacterFilter& c) const override;
  bool CheckKnockbackedStateTransitions(sim::Frame& f, CharacterFilter& c) const override;
  // From HoldBall the dodge spends all stamina; the dodge buffer goes on.
  void OnEnterDodgingState(sim::Frame& f, CharacterFilter& c, ECharacterState previous) const override;
  // The dash along the facing; while the buffer lasts (DodgeBufferTime), a
  // hop over the first grounded character ahead nearer than 1.
  void UpdateDodgingState(sim::Frame& f, CharacterFilter& c) const override;
  bool CheckDodgingStateTransitions(sim::Frame& f, CharacterFilter& c) const override;
  void OnExitDodgingState(sim::Frame& f, CharacterFilter& c, ECharacterState next) const override;
  // A dying carrier lets the ball go.
  void OnEnterDeadState(sim::Frame& f, CharacterFilter& c, ECharacterState previous) const override;
  // Past respawnTime: SeekBall, then RespawnEntity at the slot's spawn point.
  void UpdateDeadState(sim::Frame& f, CharacterFilter& c) const override;
  // The jump for a loose ball coming within reach at a catchable height.
  void AutoJump(sim::Frame& f, CharacterFilter& c) const;

  // ---- Kicks and aim (character_kick.cpp, character_aim.cpp)
  // Kicking charges while Kick is held and fires on release; the kick reaches
  // the ball only through the kick signals and Kick.Behaviour.
  void OnEnterKickingState(sim::Frame& f, CharacterFilter& c, ECharacterState previous) const override;
  void OnExitKickingState(sim::Frame& f, CharacterFilter& c, ECharacterState next) const override;
  bool CheckKickingStateTransitions(sim::Frame& f, CharacterFilter& c) const override;
  void UpdateKickingState(sim::Frame& f, CharacterFilter& c) const override;
  // Fires the charged kick: along KickDirection, or at the target, led to a
  // receiving team-mate with at least the tap-pass strength.
  void PerformKick(sim::Frame& f, CharacterFilter& c) const;
  // The aim assist: an opposing goal in the box ahead, else the team-mate
  // with the best angle-plus-distance score; none when neither.
  sim::EntityRef GetBestTarget(sim::Frame& f, CharacterFilter& c) const;
  // Whether a ground kick along `kickVector` turns into a lob: an opponent
  // in the way, or a clearance from the own goal area.
  bool ShouldAutoLob(sim::Frame& f, CharacterFilter& c, sim::FPVector2 kickVector) const;
};

// The registration of ASCharacter with the content loader.
void RegisterCharacterAssets(sim::AssetRegistry& registry);

}  // namespace ts
