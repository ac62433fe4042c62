// ASBall: the ball behaviour of the match and every tuning value of the
// ball's flight. The ball dribbles in front of its holder, flies after a
// kick with a curve steered by the kicker's aim stick, homes in on a pass
// target, sweeps across the pitch bouncing off walls and solid backboards,
// falls under gravity bouncing off the ground, slows by friction, and goes
// back to kick-off spot 0 when it leaves the bounds of the match's map.
//
// Every field is authored (the code defaults are 0, an empty curve or an
// empty mask). Speeds are units per second, distances pitch units, angles
// degrees; the per-tick factors apply once per tick, whatever its length.
// On the ground means a height (vertical position) of 0 or below, in the air
// above 0.
#pragma once

#include <cstdint>

#include "platform/sim/asset_registry.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_curve.h"
#include "platform/sim/frame.h"
#include "platform/sim/layer_mask.h"
#include "platform/sim/physics_shapes.h"
#include "simulation/ball/ball_behaviour.h"

namespace ts {

// Passes of the horizontal sweep in one tick. Each wall contact takes one;
// a ball wedged between walls gives up the rest of its move after the last.
inline constexpr int32_t kMaxSweepPasses = 8;
// How far past the contact the free ball is pushed out of a wall (about 0.05).
inline constexpr sim::FP kWallPushMargin = sim::FP::FromRaw(3275);
// The kick-off pop-up: the vertical speed of a parked ball put back in play.
inline constexpr sim::FP kPopUpVelocity = sim::FP::FromInt(10);

class ASBall final : public BallBehaviour {
 public:
  sim::FP bounceGroundLoseVelocity;    // horizontal velocity factor at each ground bounce
  sim::FP bounceLoseHeight;            // share of the vertical speed kept, reversed, at a ground bounce
  sim::FPCurve FrictionCurveGround;    // per-tick horizontal velocity factor on the ground, over KickCharge
  sim::FPCurve FrictionCurveAerial;    // the same in the air
  sim::FP ballKickTime;                // seconds in Kick (no friction) before the ball is Idle
  sim::FP BallDribbleOffset;           // distance of a held ball in front of its holder
  sim::FP BallKickOffset;              // extra distance per unit of the holder's KickStrength
  sim::FP Gravity;                     // vertical acceleration; a downward pull is negative
  sim::FP VelocityAirMin;              // a bounce leaving less upward speed than this ends the bouncing
  sim::FP CorrectionDistanceThreshold; // homing stops this close to the pass target
  sim::FP MaxCorrectionAngle;          // degrees: numerator of the partial airborne turn
  sim::FP MaxCorrectionAngleAir;       // degrees: above this the airborne turn is partial
  sim::FP WallSeparateForce;           // authored and kept; nothing reads it
  sim::FP BallInterpolationSpeedCatchup;    // distance scale of the dribble catch-up (not 0)
  sim::FP BallInterpolationSpeedBase;       // base fraction of the dribble follow
  sim::FP BallDribbleOffsetPlayerVelocity;  // extra dribble distance per unit of the holder's speed
  sim::LayerMask GoalLayerMask;             // overlapping these is a shot on goal
  sim::LayerMask ArenaLayerMask;            // the free ball bounces off these
  sim::LayerMask HeldCollisionLayerMask;    // a held ball is pushed out of these
  sim::FPCurve AngularVelocityGroundCurve;  // spin on the ground, over 1 - speed / kickForce
  sim::FPCurve AngularVelocityAirCurve;     // the same in the air

  void VisitFields(sim::FieldVisitor& v) override;
  // The two collision masks must hold no trigger collider of a map or an
  // entity prototype: the sweep and the dribble treat every hit as a wall.
  void Validate(sim::AssetValidation& v) const override;

  // The tick: the machine, Timer, then the bounds of the match's map (outside
  // them, RespawnEntity to spot 0 and BallEnterState Idle).
  void Update(sim::Frame& f, BallFilter& b) const override;
  // At most one transition a tick: Kick -> Idle once Timer reaches
  // ballKickTime; Held -> Idle when the holder is none or gone; Idle -> Held
  // when a live holder is set.
  void CheckStateTransitions(sim::Frame& f, BallFilter& b) const override;
  // Nothing at all when the ball is in `state` already. Otherwise the entry
  // rule of the new state, then CurrentState, Timer 0 and
  // EventOnBallStateChanged. Works on a bare Ball too: what needs the
  // velocity is skipped when the entity has none.
  void EnterState(sim::Frame& f, sim::EntityRef ballEntity, Ball& ball, EBallState state) const override;

  // Spin, curve, homing, goal test, sweep, gravity, then friction.
  void UpdateIdleState(sim::Frame& f, BallFilter& b) const override;
  // The same without friction.
  void UpdateKickState(sim::Frame& f, BallFilter& b) const override;
  // The dribble: the ball follows its holder (ball_dribble.cpp).
  void UpdateHeldState(sim::Frame& f, BallFilter& b) const override;

  // The steps of the flight (ball_flight.cpp).
  // Spin from the aim stick of `influencer` (the last holder): a bot or
  // nobody leaves the spin alone; no kick, a ball that came down low, or a
  // released stick give 0; otherwise the side of the stick against the kick
  // direction times the spin curve at 1 - speed / kickForce.
  void InfluenceBall(sim::Frame& f, BallFilter& b, sim::EntityRef influencer) const;
  // Turns the horizontal velocity by the spin: += (w vy, -w vx) dt.
  void ApplyMagnusEffect(sim::Frame& f, BallFilter& b) const;
  // Pass homing towards a live playerTarget; keeps the speed.
  void CorrectTrajectory(sim::Frame& f, BallFilter& b) const;
  // ShotOnGoal <- the ball overlaps the goal layers.
  void CalcShotOnGoal(sim::Frame& f, BallFilter& b) const;
  // The swept move of this tick with its wall and backboard bounces.
  void MoveHorizontally(sim::Frame& f, BallFilter& b) const;
  // Gravity and the ground bounce.
  void MoveVertically(sim::Frame& f, BallFilter& b) const;
  // The friction factor of the ground, or of the air when airborne.
  void ApplyFriction(BallFilter& b) const;

  // The ball's collider shape; a point when it has no collider.
  static sim::Shape2D ShapeOf(const sim::Frame& f, sim::EntityRef ball);

 private:
  void UpdateFlight(sim::Frame& f, BallFilter& b) const;
};

// Registers ASBall and the assets the pitch's entities and kicks name:
// BackboardBehaviour, GoalBehaviour, KickBehaviour and MapConfig.
void RegisterBallAssets(sim::AssetRegistry& registry);

}  // namespace ts
