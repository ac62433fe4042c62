// ASBall: fields, validation, and the state machine. The flight is in
// ball_flight.cpp, the dribble in ball_dribble.cpp.
#include "simulation/ball/ball_asset.h"

#include <string>

#include "platform/sim/asset_db.h"
#include "platform/sim/entity_prototype.h"
#include "platform/sim/platform_prototypes.h"
#include "simulation/ball/kick_behaviour.h"
#include "simulation/events/events.h"
#include "simulation/map/backboard_behaviour.h"
#include "simulation/map/goal_behaviour.h"
#include "simulation/map/map.h"
#include "simulation/map/map_config.h"
#include "simulation/events/signals.h"

namespace ts {
namespace {

// Fails for every trigger collider of `set` on a layer of `mask`.
void CheckNoTrigger(sim::AssetValidation& v, const char* field, sim::LayerMask mask, const sim::Asset& owner,
                    const std::string& where, const sim::ComponentPrototypeSet& set) {
  // Only a trigger collider sharing a layer with the mask fails; a set without a collider, or with
  // a solid one, passes.
  const auto* collider = dynamic_cast<const sim::PhysicsCollider2D_Prototype*>(set.Find("PhysicsCollider2D"));
  if (collider == nullptr || !collider->isTrigger || !collider->layer.Intersects(mask)) return;
  v.Fail(field, "holds the layer of the trigger collider of " + owner.File() + " " + where +
                    ": the ball would bounce off a trigger zone");
}

}  // namespace

void ASBall::VisitFields(sim::FieldVisitor& v) {
  v.Field("bounceGroundLoseVelocity", bounceGroundLoseVelocity);
  v.Field("bounceLoseHeight", bounceLoseHeight);
  v.Field("FrictionCurveGround", FrictionCurveGround);
  v.Field("FrictionCurveAerial", FrictionCurveAerial);
  v.Field("ballKickTime", ballKickTime);
  v.Field("BallDribbleOffset", BallDribbleOffset);
  v.Field("BallKickOffset", BallKickOffset);
  // Pulls down: with none or upwards, a ball in the air never lands.
  v.Field("Gravity", Gravity, {.max = -sim::FP::FromRaw(1)});
  v.Field("VelocityAirMin", VelocityAirMin);
  v.Field("CorrectionDistanceThreshold", CorrectionDistanceThreshold);
  v.Field("MaxCorrectionAngle", MaxCorrectionAngle);
  // The partial turn divides by an angle above this one, so it must not be negative.
  v.Field("MaxCorrectionAngleAir", MaxCorrectionAngleAir, {.min = sim::fp::Zero});
  v.Field("WallSeparateForce", WallSeparateForce);
  v.Field("BallInterpolationSpeedCatchup", BallInterpolationSpeedCatchup, {.nonZero = true});
  v.Field("BallInterpolationSpeedBase", BallInterpolationSpeedBase);
  v.Field("BallDribbleOffsetPlayerVelocity", BallDribbleOffsetPlayerVelocity);
  v.Field("GoalLayerMask", GoalLayerMask);
  v.Field("ArenaLayerMask", ArenaLayerMask);
  v.Field("HeldCollisionLayerMask", HeldCollisionLayerMask);
  v.Field("AngularVelocityGroundCurve", AngularVelocityGroundCurve);
  v.Field("AngularVelocityAirCurve", AngularVelocityAirCurve);
}

// Colliders live in other assets, so this walks the whole database: each entity of each map, and
// each entity prototype. A failure names the field and the owning asset, with the entity's index
// for a map, such as entities[3].
void ASBall::Validate(sim::AssetValidation& v) const {
  const sim::AssetDB& assets = v.Assets();
  for (size_t i = 0; i < assets.Count(); ++i) {
    const sim::Asset& asset = assets.At(i);
    // Each mask travels with its field name, so a collider on a layer of both is reported once for
    // each field.
    for (const auto& [field, mask] : {std::pair{"ArenaLayerMask", ArenaLayerMask},
                                      std::pair{"HeldCollisionLayerMask", HeldCollisionLayerMask}}) {
      if (const auto* map = dynamic_cast<const Map*>(&asset)) {
        for (size_t e = 0; e < map->entities.size(); ++e)
          CheckNoTrigger(v, field, mask, asset, "entities[" + std::to_string(e) + "]", map->entities[e].components);
      } else if (const auto* prototype = dynamic_cast<const sim::EntityPrototype*>(&asset)) {
        CheckNoTrigger(v, field, mask, asset, "", prototype->components);
      }
    }
  }
}

// ---- The tick

void ASBall::Update(sim::Frame& f, BallFilter& b) const {
  // The base update runs first and Timer grows after it, so a state entered during that update
  // ends its first tick with Timer at one DeltaTime, not 0.
  BallBehaviour::Update(f, b);
  b.ball->Timer += f.DeltaTime();
  const Map& map = RequireAsset<Map>(f, f.Globals().map, "ASBall", "the match's map");
  if (!map.BallInBounds(b.transform->position)) {
    signals::RespawnEntity(f, b.entity, 0);
    signals::BallEnterState(f, b.entity, EBallState::Idle);
  }
}

// Kick does not look at playerHeld: a holder set during a kick is picked up only after the ball
// has become Idle, one check later. Inactive has no way out here, so a parked ball waits for a
// call to EnterState from elsewhere.
void ASBall::CheckStateTransitions(sim::Frame& f, BallFilter& b) const {
  Ball& ball = *b.ball;
  switch (ball.CurrentState) {
    case EBallState::Kick:
      if (ball.Timer >= ballKickTime) EnterState(f, b.entity, ball, EBallState::Idle);
      break;
    case EBallState::Held:
      // A holder destroyed since is as good as none; its data is never read.
      if (!f.Exists(ball.playerHeld)) EnterState(f, b.entity, ball, EBallState::Idle);
      break;
    case EBallState::Idle:
      if (f.Exists(ball.playerHeld)) EnterState(f, b.entity, ball, EBallState::Held);
      break;
    case EBallState::Inactive:
      break;
  }
}

// The entry rules run while CurrentState still holds the old state, because some depend on where
// the ball comes from. Moving the assignment above the switch would break the pop-up, which tests
// for Inactive.
void ASBall::EnterState(sim::Frame& f, sim::EntityRef ballEntity, Ball& ball, EBallState state) const {
  if (state == ball.CurrentState) return;
  Velocity* velocity = f.TryGet<Velocity>(ballEntity);
  switch (state) {
    case EBallState::Idle:
      // Only a parked ball pops up; one coming from Kick or Held keeps its vertical speed.
      if (ball.CurrentState == EBallState::Inactive && velocity != nullptr) velocity->setVerticalVelocity(kPopUpVelocity);
      break;
    case EBallState::Held:
      ResetBallForNewHolder(ball, velocity);
      break;
    case EBallState::Kick:
      if (velocity != nullptr) {
        // The kick velocity must be set before the ball enters Kick, since strength and direction
        // are taken from it here: (3, 4) gives kickForce 5 and direction (0.6, 0.8). The spin
        // curves later measure the ball's speed against this kickForce.
        const sim::FPVector2 v = velocity->horizontalVelocity();
        ball.kickForce = sim::Length(v);
        ball.InitialKickDirection = sim::Normalized(v);
      }
      break;
    case EBallState::Inactive:
      // A live holder is released through the signal before the ball is parked, so handlers still
      // see the ball's old state.
      if (f.Exists(ball.playerHeld)) signals::OnBallChangeOwner(f, ballEntity, ball.playerHeld, sim::EntityRef::None());
      break;
  }
  const EBallState old = ball.CurrentState;
  ball.CurrentState = state;
  ball.Timer = {};
  // Raised last, so a handler that reads the ball finds the new state and a Timer of 0.
  events::OnBallStateChanged(f, ballEntity, old, state);
}

// Friction comes after the move, so it slows the next tick's travel, and it judges the height
// after the fall: a ball that has just come to rest on the ground already uses the ground curve.
void ASBall::UpdateIdleState(sim::Frame& f, BallFilter& b) const {
  UpdateFlight(f, b);
  ApplyFriction(b);
}

void ASBall::UpdateKickState(sim::Frame& f, BallFilter& b) const { UpdateFlight(f, b); }

// The order matters. The spin is set before the Magnus step turns the velocity by it, and homing
// then corrects the turned velocity, so the sweep moves along the final direction. The goal test
// comes before the sweep and sees the position at the start of the move.
void ASBall::UpdateFlight(sim::Frame& f, BallFilter& b) const {
  InfluenceBall(f, b, b.ball->lastPlayerHeld);
  ApplyMagnusEffect(f, b);
  CorrectTrajectory(f, b);
  CalcShotOnGoal(f, b);
  MoveHorizontally(f, b);
  MoveVertically(f, b);
}

void ASBall::ApplyFriction(BallFilter& b) const {
  const bool airborne = b.vertical->position > sim::fp::Zero;
  // The curve is read at the charge of the kick, not at the current speed, so the factor changes
  // only with KickCharge or between ground and air. A factor of 0.9 takes (10, 0) to (9, 0) in one
  // tick and to (8.1, 0) in the next.
  const sim::FP factor = (airborne ? FrictionCurveAerial : FrictionCurveGround).Evaluate(b.ball->KickCharge);
  b.velocity->setHorizontalVelocity(b.velocity->horizontalVelocity() * factor);
}

void RegisterBallAssets(sim::AssetRegistry& registry) {
  registry.RegisterAsset<ASBall>("ASBall");
  registry.RegisterAsset<BackboardBehaviour>("BackboardBehaviour");
  registry.RegisterAsset<GoalBehaviour>("GoalBehaviour");
  registry.RegisterAsset<KickBehaviour>("KickBehaviour");
  registry.RegisterAsset<MapConfig>("MapConfig");
}

}  // namespace ts
