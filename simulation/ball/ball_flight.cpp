// The free ball's flight: spin from the aim stick, the curve it gives, pass
// homing, the goal-layer test, the swept horizontal move with its bounces,
// and gravity with the ground bounce.
#include <string_view>

#include "platform/sim/fp_vector.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/physics_queries.h"
#include "simulation/ball/ball_asset.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/map/backboard_behaviour.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;

// The tag that makes a map collider count as a goal post in the bounce event.
constexpr std::string_view kGoalTag = "GoalTag";
// The low band of a descending ball: above 0.5 and below 1 it counts as come down.
constexpr FP kLowBandBottom = sim::fp::Half;
constexpr FP kLowBandTop = sim::fp::One;
constexpr FP kSplatRadiusMax = sim::FP::FromInt(5);

// A query with the ball's height and vertical extent, meeting every body
// kind and trigger of the mask, never the ball itself.
sim::QueryOptions BallQuery(const BallFilter& b, sim::FP height, sim::LayerMask layers) {
  sim::QueryOptions o;
  o.layers = layers;
  o.span = sim::VerticalSpan::Of(height, b.vertical->height);
  o.ignore = b.entity;
  return o;
}

// The sweep casts a circle, while the overlap tests use the real shape. A collider that is no
// circle is swept by its bounding radius.
FP CastRadius(const sim::Shape2D& shape) {
  return shape.type == sim::ColliderShape::Circle ? shape.radius : sim::BoundingRadius(shape);
}

}  // namespace

// A ball without a collider is treated as a point, so the queries still have a shape to work with.
sim::Shape2D ASBall::ShapeOf(const sim::Frame& f, sim::EntityRef ball) {
  const auto* collider = f.TryGet<sim::PhysicsCollider2D>(ball);
  return collider != nullptr ? sim::ShapeOf(*collider) : sim::Shape2D::Circle(sim::fp::Zero);
}

// Sets the spin that ApplyMagnusEffect turns into a curve. The aim's side of the kick direction
// gives the sign, and the loss of speed since the kick gives the size.
void ASBall::InfluenceBall(sim::Frame& f, BallFilter& b, sim::EntityRef influencer) const {
  Ball& ball = *b.ball;
  // A bot (or nobody, or a character gone since) adds no spin of its own.
  if (!f.Has<PlayerLink>(influencer)) return;
  // Leaving here on a zero kickForce also protects the division by it below.
  if (ball.kickForce == sim::fp::Zero || ball.BouncedAgainstGround) {
    ball.AngularVelocity = {};
    return;
  }
  const Controller* controller = f.TryGet<Controller>(influencer);
  const FPVector2 aim = controller != nullptr ? controller->Input.KickDirection : FPVector2{};
  if (sim::Length(aim).raw < 1) {
    ball.AngularVelocity = {};
    return;
  }
  // Only the side counts, not how far the stick is pushed. For a kick along (1, 0) and an aim of
  // (0, 1) the cross product is 1, so side is -1; an aim along the kick gives 0 and no spin.
  const FP side = sim::fp::Sign(-sim::Cross(ball.InitialKickDirection, sim::Normalized(aim)));
  // t is the share of the kick's speed that is left, and the curves are read at 1 - t, so they are
  // authored over slow-down. A ball faster than kickForce clamps to the curve's start.
  const FP t = sim::fp::Clamp01(sim::Length(b.velocity->horizontalVelocity()) / ball.kickForce);
  const bool airborne = b.vertical->position > sim::fp::Zero;
  const FP spin = (airborne ? AngularVelocityAirCurve : AngularVelocityGroundCurve).Evaluate(sim::fp::One - t);
  ball.AngularVelocity = side * spin;
}

void ASBall::ApplyMagnusEffect(sim::Frame& f, BallFilter& b) const {
  // The result is (w * v.y, -w * v.x), at right angles to the velocity. A negative spin on a ball
  // moving along +x pushes it towards +y, the side of the aim that InfluenceBall gave that sign.
  const FPVector2 v = b.velocity->horizontalVelocity();
  // The spin axis is up; the pitch plane is (x, z).
  const sim::FPVector3 force = sim::Cross(sim::FPVector3{sim::fp::Zero, b.ball->AngularVelocity, sim::fp::Zero},
                                          sim::FPVector3{v.x, sim::fp::Zero, v.y});
  const FP dt = f.DeltaTime();
  b.velocity->setHorizontalVelocity(v + FPVector2{force.x * dt, force.z * dt});
}

// Turns the velocity towards the pass target and keeps its length.
void ASBall::CorrectTrajectory(sim::Frame& f, BallFilter& b) const {
  Ball& ball = *b.ball;
  // Only characters are ever stored as targets; one gone since is none.
  const auto* target = f.Exists(ball.playerTarget) ? f.TryGet<sim::Transform2D>(ball.playerTarget) : nullptr;
  if (target == nullptr) return;
  const FPVector2 to = target->position - b.transform->position;
  const FPVector2 dir = sim::Normalized(to);
  // This is a latch: once the ball has come this close, homing stays off even if the target runs
  // away again. ResetBallForNewHolder arms it again.
  if (sim::Length(to) <= CorrectionDistanceThreshold) ball.IsCorrectionActive = false;
  if (!ball.IsCorrectionActive) return;

  const FPVector2 v = b.velocity->horizontalVelocity();
  const FPVector2 heading = sim::Normalized(v);
  FPVector2 turned = dir;
  if (b.velocity->verticalVelocity() != sim::fp::Zero) {
    const FP angle = sim::AngleDegrees(heading, dir);
    // MaxCorrectionAngleAir decides whether the turn is limited, and MaxCorrectionAngle how much
    // of it is made. With limits of 30 and 10, a turn of 90 degrees takes 10/90 of the way between
    // the two headings, while one of 27 degrees is made in full.
    if (angle > MaxCorrectionAngleAir) {
      const FP t = sim::fp::Clamp01(MaxCorrectionAngle / angle);
      turned = sim::Normalized(heading + (dir - heading) * t);
    }
  }
  b.velocity->setHorizontalVelocity(turned * sim::Length(v));
}

void ASBall::CalcShotOnGoal(sim::Frame& f, BallFilter& b) const {
  sim::Hits2D hits;
  sim::Physics2D::Of(f).OverlapShape(ShapeOf(f, b.entity), b.transform->position, b.transform->rotation,
                                     BallQuery(b, b.vertical->position, GoalLayerMask), hits);
  // Written on each call, so the flag also drops when the ball leaves the goal layer.
  b.ball->ShotOnGoal = !hits.Empty();
}

// Spends the tick's distance in passes: push out of overlaps, cast, then either finish the move or
// reflect and go on with what is left. Speed and direction are kept apart so that a wall changes
// only the direction and a board can take speed as well.
void ASBall::MoveHorizontally(sim::Frame& f, BallFilter& b) const {
  const FP dt = f.DeltaTime();
  FP speed = sim::Length(b.velocity->horizontalVelocity());
  FPVector2 dir = sim::Normalized(b.velocity->horizontalVelocity());
  FP dist = speed * dt;
  FPVector2 position = b.transform->position;

  if (dist.raw >= 1) {
    const sim::Physics2D physics = sim::Physics2D::Of(f);
    const sim::Shape2D shape = ShapeOf(f, b.entity);
    const FP radius = CastRadius(shape);
    sim::Hits2D hits;
    // Every contact takes a pass; a wedged ball stops here for this tick.
    for (int32_t pass = 0; pass < kMaxSweepPasses && dist > sim::fp::Zero; ++pass) {
      const sim::QueryOptions query = BallQuery(b, b.vertical->position, ArenaLayerMask);
      physics.OverlapShape(shape, position, b.transform->rotation, query, hits);
      // The margin leaves a gap to the surface, so that the cast does not start in contact with
      // it. This loop must finish before the cast, which reuses `hits`.
      for (const sim::Hit2D& contact : hits) position += contact.normal * (contact.penetration + kWallPushMargin);

      const FPVector2 cast = dir * dist;
      physics.ShapeCast(radius, position, cast, query, hits);
      const sim::Hit2D* hit = hits.Nearest();
      if (hit == nullptr) {
        position += cast;
        break;
      }
      const FPVector2 bounced = sim::Reflect(dir, hit->normal);
      bool hitGoalPost = hit->IsMapCollider() && hit->tag == kGoalTag;
      // With a distance of 1 and a hit at fraction 0.3, 0.7 is left for the next pass; a board
      // with a bounciness of 0.6 cuts that to 0.42.
      FP remaining = dist * (sim::fp::One - hit->fraction);
      if (!hit->IsMapCollider()) {
        if (const Backboard* board = f.TryGet<Backboard>(hit->entity)) {
          const auto& behaviour =
              RequireAsset<BackboardBehaviour>(f, board->behaviour, "ASBall", "the Backboard's BackboardBehaviour");
          speed = speed * behaviour.BackboardBouncinessX;
          b.velocity->setVerticalVelocity(b.velocity->verticalVelocity() + behaviour.BackboardBouncinessY);
          const auto* boardVertical = f.TryGet<sim::Transform2DVertical>(hit->entity);
          const FP boardHeight = boardVertical != nullptr ? boardVertical->position : sim::fp::Zero;
          // Up to one unit above the board's vertical position, a hit is reported like one on a
          // goal post.
          if (b.vertical->position <= boardHeight + sim::fp::One) hitGoalPost = true;
          remaining = remaining * behaviour.BackboardBouncinessX;
        }
      }
      // The speed is passed on after the board's loss: 30 into a board of 0.6 reports 18.
      events::BallBounced(f, b.entity, sim::FPVector3{hit->normal.x, sim::fp::Zero, hit->normal.y}, speed,
                          hitGoalPost, hit->point);
      position += cast * hit->fraction;
      dir = bounced;
      dist = remaining;
    }
  }
  b.velocity->setHorizontalVelocity(dir * speed);
  b.transform->position = position;
}

void ASBall::MoveVertically(sim::Frame& f, BallFilter& b) const {
  FP h = b.vertical->position;
  // A resting ball stays down whatever its vertical velocity (a kick lifts it first).
  if (h <= sim::fp::Zero) return;
  const FP dt = f.DeltaTime();
  // The new velocity moves the ball in the same tick, so gravity already counts in this step's
  // height.
  FP vz = b.velocity->verticalVelocity() + Gravity * dt;
  h += vz * dt;
  Ball& ball = *b.ball;
  // Judged on the height after the move. A ball that passes the ground in this step takes the
  // other branch, and its flags stay as they are.
  if (h > kLowBandBottom && h < kLowBandTop && vz < sim::fp::Zero) {
    ball.IsCorrectionActive = false;
    ball.BouncedAgainstGround = true;
  } else if (h < sim::fp::Zero) {
    const FPVector2 at = b.transform->position;
    // The event must come before the loss. At -8 it reports 16, and a bounceLoseHeight of 0.5 then
    // sends the ball up at 4.
    events::BallBounced(f, b.entity, sim::FPVector3::Up(), sim::fp::Abs(vz) * 2, false, at);
    vz = -vz * bounceLoseHeight;
    b.velocity->setHorizontalVelocity(b.velocity->horizontalVelocity() * bounceGroundLoseVelocity);
    // A last holder gone since has no team.
    if (const TeamLink* team = f.TryGet<TeamLink>(ball.lastPlayerHeld)) {
      // The radius comes from the rebound speed after the loss, not from the impact.
      const int32_t radius = static_cast<int32_t>(sim::fp::Min(sim::fp::Abs(vz), kSplatRadiusMax).AsInt());
      signals::SplatField(f, at, radius, team->team);
    }
    if (vz < VelocityAirMin) {
      vz = {};
      h = {};
    } else {
      // The depth below the ground becomes height above it: -0.08 turns into 0.08.
      h = -h;
    }
  }
  b.velocity->setVerticalVelocity(vz);
  b.vertical->position = h;
}

}  // namespace ts
