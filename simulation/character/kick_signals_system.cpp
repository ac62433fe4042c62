// KickSignalsSystem: what a kick does to the ball and to the kicker.
#include "simulation/character/kick_signals_system.h"

#include "platform/sim/fp_vector.h"
#include "platform/sim/layer_table.h"
#include "platform/sim/physics_queries.h"
#include "platform/sim/transform.h"
#include "simulation/ball/ball_behaviour.h"
#include "simulation/ball/kick_behaviour.h"
#include "simulation/character/character_asset.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;

// Above this the last kicker counted as in the air (0.01, raw 655).
constexpr FP kAerialKickHeight = FP::FromRaw(655);
// The lift every kick gives the ball, so that its vertical motion runs.
constexpr FP kKickLift = FP::FromRaw(655);
// A ball stuck in a wall is pulled back a little more than its penetration (1.01).
constexpr FP kUnstickFactor = FP::FromRaw(66191);
constexpr FP kUnstickRadius = sim::fp::One;

const KickBehaviour& BehaviourOf(const sim::Frame& f, const Kick& kick) {
  return RequireAsset<KickBehaviour>(f, kick.Behaviour, "KickSignalsSystem", "the Kick's KickBehaviour");
}

// The arena around a point, as the unstick test sees it: a circle of radius
// 1 at ground level against the layer named "Arena".
bool TouchesArena(const sim::Frame& f, const sim::Physics2D& physics, FPVector2 at, sim::EntityRef ball,
                  sim::Hits2D& hits) {
  const sim::LayerTable* layers = MatchAssets(f, "KickSignalsSystem").Layers();
  const int arena = layers != nullptr ? layers->LayerIndex("Arena") : -1;
  if (arena < 0) return false;
  sim::QueryOptions query;
  query.layers = sim::LayerMask::Of(arena);
  query.span = sim::VerticalSpan::Of(sim::fp::Zero, sim::fp::Zero);
  query.ignore = ball;
  physics.OverlapShape(sim::Shape2D::Circle(kUnstickRadius), at, sim::fp::Zero, query, hits);
  return !hits.Empty();
}

}  // namespace

void KickSignalsSystem::ChargeKick(sim::Frame& f, Kick& kick, FP strength) {
  const KickBehaviour& behaviour = BehaviourOf(f, kick);
  kick.Strength = behaviour.KickChargeCurve.Evaluate(strength * behaviour.KickChargeMultiplier);
}

void KickSignalsSystem::SetKickDirection(sim::Frame&, Kick& kick, FPVector2 direction) { kick.Direction = direction; }

void KickSignalsSystem::DoKick(sim::Frame& f, Kick& kick, sim::EntityRef shooter, sim::EntityRef ballEntity) {
  BallFilter b;
  const auto* shooterAt = f.TryGet<sim::Transform2D>(shooter);
  if (!BallFilter::TryBuild(f, ballEntity, b) || shooterAt == nullptr) return;
  const KickBehaviour& behaviour = BehaviourOf(f, kick);
  const FP v = behaviour.KickVelocityCurve.Evaluate(kick.Strength);
  const FP h = behaviour.KickHeightCurve.Evaluate(kick.Strength);
  // The height this kick's shooter is about to store is not read yet: the
  // flag tells of the kick before (false for the ball's first kick).
  const bool aerial = b.ball->InitialKickVerticalPosition > kAerialKickHeight;

  // A ball stuck in a wall goes onto the kicker's spot, and if that is stuck
  // too, back against the kick by a little more than the wall reaches in.
  const sim::Physics2D physics = sim::Physics2D::Of(f);
  sim::Hits2D hits;
  if (TouchesArena(f, physics, b.transform->position, ballEntity, hits)) {
    b.transform->position = shooterAt->position;
    if (TouchesArena(f, physics, b.transform->position, ballEntity, hits))
      b.transform->position -= kick.Direction * (hits[0].penetration * kUnstickFactor);
  }

  const bool perfect = v > sim::fp::One;
  signals::DoKickFromCharacter(f, kick, shooter, ballEntity, perfect, aerial);
  const FP force = v * behaviour.MaxVelocity;
  signals::DoKickFromBall(f, kick, ballEntity, kick.Direction * force, h * behaviour.MaxHeight);
  events::OnBallKicked(f, b.transform->position, force);
}

void KickSignalsSystem::DoKickFromCharacter(sim::Frame& f, Kick&, sim::EntityRef shooter, sim::EntityRef ballEntity,
                                            bool perfectKick, bool aerialKick) {
  Character* character = f.TryGet<Character>(shooter);
  auto* shooterAt = f.TryGet<sim::Transform2D>(shooter);
  const auto* shooterVertical = f.TryGet<sim::Transform2DVertical>(shooter);
  Ball* ball = f.TryGet<Ball>(ballEntity);
  const auto* ballAt = f.TryGet<sim::Transform2D>(ballEntity);
  if (character == nullptr || shooterAt == nullptr || shooterVertical == nullptr || ball == nullptr ||
      ballAt == nullptr)
    return;
  ball->InitialKickVerticalPosition = shooterVertical->position;
  shooterAt->position = ballAt->position;
  signals::OnBallChangeOwner(f, character->Ball, ball->playerHeld, sim::EntityRef::None());
  character->BallInteractionCooldown =
      RequireAsset<ASCharacter>(f, character->Behaviour, "KickSignalsSystem", "the shooter's ASCharacter")
          .BallInteractionCooldownTime;
  events::CharacterDidKick(f, shooter, perfectKick, aerialKick);
}

void KickSignalsSystem::DoKickFromBall(sim::Frame& f, Kick& kick, sim::EntityRef ballEntity, FPVector2 velocity,
                                       FP height) {
  BallFilter b;
  if (!BallFilter::TryBuild(f, ballEntity, b)) return;
  b.velocity->setHorizontalVelocity(velocity);
  b.velocity->setVerticalVelocity(height);
  b.vertical->position += kKickLift;
  b.ball->KickCharge = kick.Strength;
  signals::BallEnterState(f, ballEntity, EBallState::Kick);
}

}  // namespace ts
