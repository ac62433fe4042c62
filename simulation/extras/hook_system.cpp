/*
 * Implements the throwing hook, from aiming to the pull at the end. Releasing the button makes
 * AbilityBehaviourHook create a hook entity and fill in its start, end and optional target;
 * HookSystem::Update then moves it along that path tick by tick. A contact turns the flight into a
 * pull by setting TargetMovement, whose MovementDuration is zero during flight and so tells the
 * two phases apart. From then on either the thrower is drawn to the hook or a caught ball is drawn
 * to the thrower, and the hook is destroyed when that ends.
 */
#include "simulation/extras/hook_system.h"

#include "platform/sim/fp_vector.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/transform.h"
#include "simulation/character/character_asset.h"
#include "simulation/extras/ability_system.h"
#include "simulation/extras/aim_assist.h"
#include "simulation/extras/item_flight.h"
#include "simulation/state/facing.h"
#include "simulation/events/signals.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts {
namespace {

using sim::EntityRef;
using sim::FP;
using sim::FPVector2;

// This and the next two are the seconds a pull takes over the hook's full length. They are scaled
// by how far out the contact was: at half the length, kThrowerPull gives 0.25 s.
constexpr FP kDownwardPull = FP::FromRaw(21845);  // 1/3
constexpr FP kThrowerPull = sim::fp::Half;
constexpr FP kBallPull = sim::fp::One;
// The share of the height difference the thrower covers: from the ground to a hook at height 2 it
// ends at 1.5.
constexpr FP kVerticalPull = FP::FromRaw(49152);  // 0.75
// Speed given to the thrower along the pull when a downward throw ends.
constexpr FP kDownwardPush = FP::FromInt(5);

// False for anything that is not a ball, so callers can pass an arbitrary entity.
bool HeldBy(const sim::Frame& f, EntityRef ball, EntityRef holder) {
  const Ball* b = f.TryGet<Ball>(ball);
  return b != nullptr && b->playerHeld == holder;
}

// An entity without a height counts as being on the ground.
FP VerticalOf(const sim::Frame& f, EntityRef e) {
  const auto* v = f.TryGet<sim::Transform2DVertical>(e);
  return v != nullptr ? v->position : FP{};
}

// The candidate nearest to the facing, within range and angle; the first on a tie.
template <class Component, class Skip>
EntityRef NearestToFacing(sim::Frame& f, EntityRef instigator, FP range, FP maxAngle, Skip&& skip) {
  const auto* at = f.TryGet<sim::Transform2D>(instigator);
  if (at == nullptr) return EntityRef::None();
  const FPVector2 facing = FacingOf(*at);
  EntityRef best = EntityRef::None();
  FP bestAngle;
  for (auto [e, component, transform] : f.Filter<Component, sim::Transform2D>()) {
    (void)component;
    if (skip(e)) continue;
    const FPVector2 to = transform->position - at->position;
    if (sim::Length(to) > range) continue;
    const FP angle = sim::AngleDegrees(facing, to);
    // bestAngle means nothing until a candidate has been taken, hence the IsValid test. With >= a
    // later candidate at the same angle loses to the first.
    if (angle > maxAngle || (best.IsValid() && angle >= bestAngle)) continue;
    best = e;
    bestAngle = angle;
  }
  return best;
}

}  // namespace

// ---- AbilityBehaviourHook

void AbilityBehaviourHook::VisitFields(sim::FieldVisitor& v) {
  AbilityBehaviour::VisitFields(v);
  v.Field("hookPrototype", hookPrototype);
  // The minimum is one raw step, the smallest positive value: the contact distance is divided by
  // this length, and the duration below sets the pace of the flight.
  v.Field("BaseLength", BaseLength, {.min = FP::FromRaw(1)});
  v.Field("HookMovementDuration", HookMovementDuration, {.min = FP::FromRaw(1)});
  v.Field("AimAssistMaxAngle", AimAssistMaxAngle);
}

bool AbilityBehaviourHook::ShouldDeactivate(sim::Frame&, AbilityData, FPVector2, sim::Button button) const {
  return !button.IsDown();
}

void AbilityBehaviourHook::Update(sim::Frame& f, AbilityData& data, FPVector2 direction, sim::Button button) const {
  // The release that throws is also what ShouldDeactivate answers to. If the ability stayed active
  // with the button up, another hook would be thrown on every further call.
  if (!button.IsDown()) ThrowHook(f, AbilitySystem::Assets(f), data, direction);
}

EntityRef AbilityBehaviourHook::GetBestTargetBall(sim::Frame& f, EntityRef instigator) const {
  const EntityRef ball =
      NearestToFacing<Ball>(f, instigator, BaseLength, AimAssistMaxAngle, [](EntityRef) { return false; });
  return f.Exists(ball) && !HeldBy(f, ball, instigator) ? ball : EntityRef::None();
}

// Goes by team membership: it skips the instigator and everyone not on its team, so the result is
// a team mate.
EntityRef AbilityBehaviourHook::GetBestTargetEnnemyCharacter(sim::Frame& f, EntityRef instigator) const {
  return NearestToFacing<Character>(f, instigator, BaseLength, AimAssistMaxAngle, [&](EntityRef e) {
    return e == instigator || !TurfstormHelper::AreInSameTeam(f, e, instigator);
  });
}

void AbilityBehaviourHook::ThrowHook(sim::Frame& f, const sim::AssetDB& assets, const AbilityData& data,
                                     FPVector2 direction) const {
  const EntityRef hookEntity = sim::CreateEntity(f, assets, hookPrototype);
  Hook* hook = f.TryGet<Hook>(hookEntity);
  const auto* thrower = f.TryGet<sim::Transform2D>(data.instigator);
  if (hook == nullptr || thrower == nullptr) return;
  hook->Instigator = data.instigator;
  hook->Length = BaseLength;
  hook->MovementDuration = HookMovementDuration;
  // The launch point is stored because the thrower may move on during the flight.
  hook->InitialPosition = thrower->position;

  // Aim is settled in a fixed order: a given direction wins and leaves the hook without a target;
  // otherwise the ball, then a team mate, and last the way the thrower is turned.
  EntityRef target = EntityRef::None();
  if (direction != FPVector2::Zero()) {
    hook->Direction = sim::SignedAngleFromX(direction);
  } else if (const EntityRef ball = GetBestTargetBall(f, data.instigator); ball.IsValid()) {
    target = ball;
    hook->Direction =
        sim::SignedAngleFromX(sim::Normalized(f.Get<sim::Transform2D>(ball).position - thrower->position));
  } else if (const EntityRef mate = GetBestTargetEnnemyCharacter(f, data.instigator); mate.IsValid()) {
    target = mate;
    // A mate is aimed at through LeadAngle, unlike the ball above, whose present position is used.
    hook->Direction = LeadAngle(f, assets, thrower->position, mate);
  } else {
    hook->Direction = thrower->rotation;
  }
  // The end of a straight flight, also for a thrower without a height: a
  // hook whose target goes flies there.
  hook->LastPosition = hook->InitialPosition + sim::FromAngle(hook->Direction) * hook->Length;

  if (const auto* iv = f.TryGet<sim::Transform2DVertical>(data.instigator)) {
    if (iv->position > sim::fp::Zero) {
      hook->InitialPositionVertical = iv->position;
      const bool reachable = target.IsValid() && (f.Has<Character>(target) || !HeldBy(f, target, data.instigator));
      hook->BestTarget = target;
      // Without a target the throw from the air aims below the ground.
      hook->LastPositionVertical = reachable ? VerticalOf(f, target) : -iv->position;
    } else if (const auto* hv = f.TryGet<sim::Transform2DVertical>(hookEntity)) {
      if (target.IsValid()) {
        hook->BestTarget = target;
        const Velocity* velocity = f.TryGet<Velocity>(target);
        // The target's vertical velocity is added to its height, so the end height allows for a
        // jump or fall.
        hook->LastPositionVertical =
            VerticalOf(f, target) + (velocity != nullptr ? velocity->verticalVelocity() : FP{});
        hook->InitialPositionVertical = hv->position;
      } else {
        // Without a target the hook flies level at the height it was created with.
        hook->InitialPositionVertical = hook->LastPositionVertical = hv->position;
      }
    }
  }
  hook->Timer = sim::fp::Zero;
  // It starts in the thrower's hands, not where its prototype stands.
  if (auto* at = f.TryGet<sim::Transform2D>(hookEntity)) *at = {thrower->position, hook->Direction};
}

// ---- HookSystem

void HookSystem::Update(sim::Frame& f) {
  // A hook lacking one of these four components is not moved at all; the collider is asked for but
  // not used.
  for (auto [e, hook, at, vertical, collider] :
       f.Filter<Hook, sim::Transform2D, sim::Transform2DVertical, sim::PhysicsCollider2D>()) {
    (void)collider;
    hook->Timer += f.DeltaTime();
    // A duration other than zero means something was caught. The pull then owns the movement, and
    // continue keeps the flight code, with its own destroy, away from it.
    if (hook->TargetMovement.MovementDuration != sim::fp::Zero) {
      if (hook->TargetMovement.TargetIsPulled) PullTowardsEntity(f, e, *hook, *at, *vertical);
      else HookTowards(f, e, *hook, *at, *vertical);
      continue;
    }
    const FP t = items::FlightFraction(hook->Timer, hook->MovementDuration);
    const auto* target = f.TryGet<sim::Transform2D>(hook->BestTarget);
    if (target == nullptr || HeldBy(f, hook->BestTarget, hook->Instigator)) {
      // No target, or it is gone: straight to the end of the flight.
      at->position = items::Lerp(hook->InitialPosition, hook->LastPosition, t);
      vertical->position = sim::fp::Lerp(hook->InitialPositionVertical, hook->LastPositionVertical, t);
    } else {
      // A targeted hook homes in on where the target is now and arrives early: in a flight of 0.6
      // s it reaches the position at 0.3 s and the height at 0.2 s.
      at->position = items::Lerp(hook->InitialPosition, target->position, t * 2);
      vertical->position = sim::fp::Lerp(hook->InitialPositionVertical, VerticalOf(f, hook->BestTarget), t * 3);
    }
    // The flight ended without a catch.
    if (t >= sim::fp::One) f.Destroy(e);
  }
}

void HookSystem::OnCollisionEnter2D(sim::Frame& f, sim::CollisionInfo2D info) {
  Hook* hook = f.TryGet<Hook>(info.entity);
  // The first catch counts; a hook that is already pulling ignores further contacts.
  if (hook == nullptr || hook->TargetMovement.MovementDuration != sim::fp::Zero) return;
  const EntityRef other = info.other;
  const EntityRef instigator = hook->Instigator;
  const auto* thrower = f.TryGet<sim::Transform2D>(instigator);
  if (thrower == nullptr) return;

  // Stays 0 for the thrower itself and for a ball it holds.
  FP fraction = sim::fp::Zero;
  if (other != instigator && !HeldBy(f, other, instigator)) {
    const FPVector2 c = info.contactPoint;
    const FPVector2 dir = sim::Normalized(c - thrower->position);
    // How far out the contact was, as a share of the full length: 3 units out on a length of 6
    // gives 0.5. It has to be worked out before the next line replaces the launch point with the
    // thrower's present position.
    fraction = hook->Length > sim::fp::Zero ? sim::Length(hook->InitialPosition - c) / hook->Length : sim::fp::Zero;
    hook->InitialPosition = thrower->position;
    hook->InitialPositionVertical = VerticalOf(f, instigator);
    // One unit short of the contact point, on the thrower's side. With no caught entity, the hook
    // rests here.
    hook->LastPosition = c - dir;
  }

  bool pulled = false;
  FP factor;
  if (f.Has<Character>(other) && other != instigator) {
    factor = kThrowerPull;
  } else if (Ball* ball = f.TryGet<Ball>(other); ball != nullptr && ball->playerHeld != instigator) {
    // Stops the ball's own horizontal motion, which would otherwise work against the pull.
    if (Velocity* v = f.TryGet<Velocity>(other)) v->setHorizontalVelocity({});
    // A ball in someone's hands is released first, and its former holder gets the interaction
    // cooldown so as not to take it straight back.
    if (const EntityRef holder = ball->playerHeld; f.Exists(holder)) {
      signals::OnBallChangeOwner(f, other, holder, EntityRef::None());
      if (Character* c = f.TryGet<Character>(holder)) {
        const auto* tuning = assets_.FindAsset<ASCharacter>(c->Behaviour);
        if (tuning != nullptr) c->BallInteractionCooldown = tuning->BallInteractionCooldownTime;
      }
    }
    // The ball is the one catch that travels to the thrower; in the other cases the thrower
    // travels.
    pulled = true;
    factor = kBallPull;
  } else if (f.Has<Deployable>(other)) {
    factor = kThrowerPull;
  } else if (info.otherIsStatic) {
    // A wall has no entity to follow, so TargetEntity is left unset and HookTowards falls back on
    // LastPosition.
    hook->TargetMovement = {};
    hook->TargetMovement.MovementDuration =
        fraction * (hook->LastPositionVertical < sim::fp::Zero ? kDownwardPull : kThrowerPull);
    return;
  } else {
    return;
  }
  // Starting from an empty record also sets the pull's own timer back to zero.
  hook->TargetMovement = {};
  hook->TargetMovement.TargetIsPulled = pulled;
  hook->TargetMovement.TargetEntity = other;
  // A downward throw uses kDownwardPull whatever was caught: at a fraction of 0.6 a ball takes
  // about 0.2 s instead of 0.6 s.
  hook->TargetMovement.MovementDuration =
      fraction * (hook->LastPositionVertical < sim::fp::Zero ? kDownwardPull : factor);
}

void HookSystem::HookTowards(sim::Frame& f, EntityRef hookEntity, Hook& hook, sim::Transform2D& at,
                             sim::Transform2DVertical& vertical) {
  TargetMovement& pull = hook.TargetMovement;
  pull.Timer += f.DeltaTime();
  const FP s = items::FlightFraction(pull.Timer, pull.MovementDuration);
  const auto* caught = f.TryGet<sim::Transform2D>(pull.TargetEntity);
  // The hook sticks to a caught entity that moves, so the thrower's destination moves along with
  // it.
  at.position = caught != nullptr ? caught->position : hook.LastPosition;
  const FPVector2 dir = sim::Normalized(at.position - hook.InitialPosition);
  // The thrower stops one unit before the hook, so as not to end up inside what was caught.
  if (auto* thrower = f.TryGet<sim::Transform2D>(hook.Instigator))
    thrower->position = items::Lerp(hook.InitialPosition, at.position - dir, s);
  if (auto* tv = f.TryGet<sim::Transform2DVertical>(hook.Instigator))
    tv->position = sim::fp::Lerp(hook.InitialPositionVertical, vertical.position, s * kVerticalPull);
  if (s < sim::fp::One) return;
  // The push comes on top of the speed the thrower already has and is given once, in the last
  // tick.
  if (hook.LastPositionVertical < sim::fp::Zero)
    if (Velocity* v = f.TryGet<Velocity>(hook.Instigator))
      v->setHorizontalVelocity(v->horizontalVelocity() + dir * kDownwardPush);
  f.Destroy(hookEntity);
}

void HookSystem::PullTowardsEntity(sim::Frame& f, EntityRef hookEntity, Hook& hook, sim::Transform2D& at,
                                   sim::Transform2DVertical& vertical) {
  TargetMovement& pull = hook.TargetMovement;
  auto* caught = f.TryGet<sim::Transform2D>(pull.TargetEntity);
  if (caught == nullptr) return;
  pull.Timer += f.DeltaTime();
  const FP s = items::FlightFraction(pull.Timer, pull.MovementDuration);
  // Blends from the ball's present position, not from where it was caught, so the steps compound:
  // with a still thrower, fractions of 0.1 and then 0.2 leave 0.9 and then 0.72 of the distance.
  caught->position = items::Lerp(caught->position, hook.InitialPosition, s);
  auto* caughtVertical = f.TryGet<sim::Transform2DVertical>(pull.TargetEntity);
  if (caughtVertical != nullptr)
    caughtVertical->position = sim::fp::Lerp(caughtVertical->position, hook.InitialPositionVertical, s);
  // The hook rides on the ball, and keeps its own height if the ball has none.
  at.position = caught->position;
  vertical.position = caughtVertical != nullptr ? caughtVertical->position : vertical.position;
  // The ball follows a thrower on the move.
  if (const auto* thrower = f.TryGet<sim::Transform2D>(hook.Instigator)) hook.InitialPosition = thrower->position;
  hook.InitialPositionVertical = VerticalOf(f, hook.Instigator);
  // Measured against the thrower's updated position, so the pull also ends early once the ball is
  // within one unit.
  if (s >= sim::fp::One || sim::Length(caught->position - hook.InitialPosition) < sim::fp::One) f.Destroy(hookEntity);
}

// Makes the ability known to the registry under this name, so the string has to match the type
// name that assets use.
void RegisterHookAssets(sim::AssetRegistry& registry) {
  registry.RegisterAsset<AbilityBehaviourHook>("AbilityBehaviourHook");
}

}  // namespace ts
