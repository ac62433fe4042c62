// ASCharacter: the integrator, the character range query and the jumps.
#include "platform/sim/physics_collider.h"
#include "platform/sim/physics_queries.h"
#include "platform/sim/physics_shapes.h"
#include "simulation/character/character_asset.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;

// A velocity component this small is noise: it stops.
constexpr FP kVelocitySnap = FP::FromRaw(655);
// The per-tick damping of the vertical velocity while hovering.
constexpr FP kHoverDamping = FP::FromRaw(655);
// Where a jump leaves the ground from, so that the integrator sees it airborne.
constexpr FP kTakeOffHeight = FP::FromRaw(655);

FP Snapped(FP v) { return sim::fp::Abs(v) < kVelocitySnap ? sim::fp::Zero : v; }

// Closed intervals [a0, a1] and [b0, b1] share a point; an inverted interval is empty.
bool SpansMeet(FP a0, FP a1, FP b0, FP b1) { return a0 <= a1 && b0 <= b1 && a0 <= b1 && b0 <= a1; }

}  // namespace

void ASCharacter::ApplyFriction(Velocity& velocity, FP friction) {
  velocity.setHorizontalVelocity(velocity.horizontalVelocity() * (friction * friction));
}

void ASCharacter::SetTarget(sim::Frame& f, CharacterFilter& c, sim::EntityRef target) {
  if (c.character->Target == target) return;
  c.character->Target = target;
  events::OnTargetChanged(f, c.entity, target);
}

void ASCharacter::Move(sim::Frame& f, CharacterFilter& c) const {
  const FP dt = f.DeltaTime();
  sim::Transform2D& transform = *c.transform;
  sim::Transform2DVertical& vertical = *c.vertical;
  Velocity& velocity = *c.velocity;
  Character& ch = *c.character;

  // Walls push back in proportion to how deep the next step would reach into them.
  const sim::PhysicsCollider2D* collider = f.TryGet<sim::PhysicsCollider2D>(c.entity);
  const sim::Shape2D shape = collider != nullptr ? sim::ShapeOf(*collider) : sim::Shape2D::Circle(Radius);
  FPVector2 horizontal = velocity.horizontalVelocity();
  sim::QueryOptions options;
  options.layers = ArenaCollisionMask;
  options.span = sim::VerticalSpan::Of(vertical.position, vertical.height);
  options.ignore = c.entity;
  sim::Hits2D hits;
  sim::Physics2D::Of(f).OverlapShape(shape, transform.position + horizontal * dt, transform.rotation, options, hits);
  for (const sim::Hit2D& hit : hits)
    horizontal += sim::Normalized(transform.position - hit.point) * WallSeparateForce * (hit.penetration / Radius);

  transform.position += horizontal * dt;
  velocity.setHorizontalVelocity({Snapped(horizontal.x), Snapped(horizontal.y)});

  if (vertical.position <= sim::fp::Zero) {
    // Only a fall that reaches the ground lands; standing still is no landing.
    if (velocity.verticalVelocity() != sim::fp::Zero) {
      events::CharacterLanded(f, c.entity);
      events::CharacterLandedSynced(f, c.entity);
      ch.JumpTimer = -JumpLandEndlag;
    }
    vertical.position = sim::fp::Zero;
    velocity.setVerticalVelocity(sim::fp::Zero);
    ch.Gravity = sim::fp::Zero;
    return;
  }

  FP gravity = ch.Gravity;
  if (velocity.verticalVelocity() <= VelocityStopJumpingThreshold) {
    ch.JumpTimer += dt;
    if (ch.JumpTimer < JumpApexTime) {
      velocity.setVerticalVelocity(velocity.verticalVelocity() * kHoverDamping);
      gravity = sim::fp::Zero;
    } else {
      const ECharacterState state = ch.CurrentState;
      if (state == ECharacterState::TackleBall && ch.Timer <= TackleTime + TackleEndLagTime) {
        gravity = GravityAirTackle;
      } else if (state == ECharacterState::Kicking) {
        if (ch.JumpTimer - JumpApexTime < JumpKickHoverTime) {
          velocity.setVerticalVelocity(velocity.verticalVelocity() * kHoverDamping);
          gravity = sim::fp::Zero;
        } else {
          gravity = GravityKicking;
        }
      } else {
        gravity = GravityFalling;
        // The first tick past the apex: the one before it was still below.
        if (ch.JumpTimer - dt < JumpApexTime) events::CharacterStartFalling(f, c.entity);
      }
      if (state != ECharacterState::TackleBall && state != ECharacterState::Tackled) {
        const CharacterList stomped = GetCharactersInRange(f, c.entity, RadiusGoombaStomp, -1, vertical.position,
                                                           vertical.height - GoombaStompMinHeight);
        if (!stomped.Empty()) {
          // The bounce is the stomp response's, which may set the velocity anew.
          gravity = sim::fp::Zero;
          for (sim::EntityRef other : stomped) signals::OnGoombaStompPlayer(f, c.entity, other);
        }
      }
    }
  }
  velocity.setVerticalVelocity(velocity.verticalVelocity() + gravity * dt);
  vertical.position += velocity.verticalVelocity() * dt;
}

CharacterList ASCharacter::GetCharactersInRange(sim::Frame& f, sim::EntityRef entity, FP radius, int32_t team,
                                                FP verticalPosition, FP height) const {
  CharacterList found;
  const sim::Transform2D* self = f.TryGet<sim::Transform2D>(entity);
  if (self == nullptr) return found;
  const sim::PhysicsCollider2D* collider = f.TryGet<sim::PhysicsCollider2D>(entity);
  const FP reach = radius + (collider != nullptr ? sim::BoundingRadius(*collider) : Radius);
  for (auto [e, character, transform, vertical, link] :
       f.Filter<Character, sim::Transform2D, sim::Transform2DVertical, TeamLink>()) {
    (void)character;
    if (e == entity) continue;
    if (!SpansMeet(vertical->position, vertical->position + vertical->height, verticalPosition,
                   verticalPosition + height))
      continue;
    if (sim::SqrLength(transform->position - self->position) > reach * reach) continue;
    if (team >= 0 && link->team != team) continue;
    found.Add(e);
  }
  return found;
}

void ASCharacter::TryJump(sim::Frame& f, sim::EntityRef entity) const {
  sim::Transform2DVertical* vertical = f.TryGet<sim::Transform2DVertical>(entity);
  if (vertical == nullptr || vertical->position > sim::fp::Zero) return;
  vertical->position = kTakeOffHeight;
  DoJump(f, entity);
}

void ASCharacter::DoJump(sim::Frame& f, sim::EntityRef entity) const {
  Velocity* velocity = f.TryGet<Velocity>(entity);
  Character* ch = f.TryGet<Character>(entity);
  if (velocity == nullptr || ch == nullptr) return;
  velocity->setVerticalVelocity(JumpInitialVelocity);
  ch->JumpTimer = sim::fp::Zero;
  ModifyStamina(f, entity, ch->Stamina, -JumpStaminaCost);
  // Rises exactly JumpHeight before the apex; a zero height divides to 0.
  ch->Gravity = -(JumpInitialVelocity * JumpInitialVelocity / (JumpHeight * 2));
  events::CharacterJumped(f, entity);
}

}  // namespace ts
