/*
 * Carries out the life of placed items: state changes, the countdown of timed kinds, and what
 * happens when something touches a pad or a mine. Behaviours are shared assets with const methods,
 * so what belongs to one item lives in its Deployable component. A behaviour that ends its item
 * raises the ChangeDeployableState signal, which comes back through DeployableSystem and into the
 * same behaviour's OnStateChanged before the call returns. Destroying an entity takes full effect
 * only when the tick ends, which is why MakeRoomForDeployable also removes components by hand.
 */
#include "simulation/extras/deployable_system.h"

#include "platform/sim/physics_collider.h"
#include "simulation/ball/ball_behaviour.h"
#include "simulation/events/events.h"

namespace ts {
namespace {

using sim::FP;

constexpr FP kLaunchHeight = FP::FromRaw(655);  // 0.01: off the ground
// The smallest step above zero, enough to make the ball's height positive.
constexpr FP kBallLaunchHeight = FP::FromRaw(1);

// Returns a pointer so that having no team differs from team 0. It points into the TeamLink
// component, so use it at once.
const int32_t* TeamOf(const sim::Frame& f, sim::EntityRef e) {
  const TeamLink* link = f.TryGet<TeamLink>(e);
  return link != nullptr ? &link->team : nullptr;
}

}  // namespace

// ---- DeployableBehaviour

void DeployableBehaviour::EnableCollider(sim::Frame& f, sim::EntityRef e, bool enabled) {
  if (sim::PhysicsCollider2D* c = f.TryGet<sim::PhysicsCollider2D>(e)) c->enabled = enabled ? 1 : 0;
}

// Initialize runs whatever the new state is, so an item that skips Deploying is still set up.
void DeployableBehaviour::OnStateChanged(sim::Frame& f, sim::EntityRef e, Deployable& d, EDeployableState oldState,
                                         EDeployableState) const {
  if (oldState == EDeployableState::Initializing) Initialize(f, e, d);
}

void DeployableBehaviour::ApplyState(sim::Frame& f, sim::EntityRef e, Deployable& d, EDeployableState oldState,
                                     EDeployableState newState) const {
  // The qualified name calls the base version directly. A plain OnStateChanged would reach the
  // kind's override, which calls ApplyState again, without end.
  DeployableBehaviour::OnStateChanged(f, e, d, oldState, newState);
  switch (newState) {
    case EDeployableState::Deploying:
    case EDeployableState::Inactive:
      EnableCollider(f, e, false);
      break;
    case EDeployableState::Active:
      EnableCollider(f, e, true);
      break;
    case EDeployableState::Destroyed:
      f.Destroy(e);
      break;
    // Destroying, among others, leaves the collider as it was; touches are then refused by the
    // State check in the trigger handlers.
    default:
      break;
  }
}

// ---- Timed items

void TimedDeployableBehaviour::Initialize(sim::Frame&, sim::EntityRef, Deployable& d) const { d.Life = Lifetime; }

void TimedDeployableBehaviour::Update(sim::Frame& f, DeployableFilter& item) const {
  Deployable& d = *item.deployable;
  // Tested first, so an item whose Life has just run out spends one tick in Destroying before it
  // is destroyed.
  if (d.State == EDeployableState::Destroying) {
    signals::ChangeDeployableState(f, item.entity, EDeployableState::Destroyed);
    return;
  }
  if (d.State != EDeployableState::Active || d.Life < sim::fp::Zero) return;
  // The clamp matters because a negative Life means endless. With raw 655 left and a tick of raw
  // 1092, plain subtraction gives -437 and the item would never end; clamped to 0 it ends now.
  d.Life = sim::fp::Max(d.Life - f.DeltaTime(), sim::fp::Zero);
  if (d.Life == sim::fp::Zero) signals::ChangeDeployableState(f, item.entity, EDeployableState::Destroying);
}

void TimedDeployableBehaviour::OnStateChanged(sim::Frame& f, sim::EntityRef e, Deployable& d, EDeployableState oldState,
                                              EDeployableState newState) const {
  ApplyState(f, e, d, oldState, newState);
}

void JumpPadDeployableBehaviour::VisitFields(sim::FieldVisitor& v) {
  v.Field("Lifetime", Lifetime);
  v.Field("characterJumpVelocity", characterJumpVelocity);
  // The minimum is the smallest positive value, so content cannot bring a zero or negative height
  // to the division in OnTriggerEnter.
  v.Field("characterJumpHeight", characterJumpHeight, {.min = FP::FromRaw(1)});
  v.Field("ballAirVelocity", ballAirVelocity);
  v.Field("maxBallVelocity", maxBallVelocity);
}

void JumpPadDeployableBehaviour::OnTriggerEnter(sim::Frame& f, Deployable& d, const sim::TriggerInfo2D& info) const {
  if (d.State != EDeployableState::Active) return;
  const sim::EntityRef e = info.other;
  if (Character* c = f.TryGet<Character>(e)) {
    if (auto* v = f.TryGet<sim::Transform2DVertical>(e)) v->position = kLaunchHeight;
    c->JumpTimer = sim::fp::Zero;
    // The gravity under which the launch speed peaks at the pad's height.
    if (characterJumpHeight > sim::fp::Zero)
      c->Gravity = -(characterJumpVelocity * characterJumpVelocity) / (FP::FromInt(2) * characterJumpHeight);
    // This must be the speed the gravity was worked out from. A speed of 8 and a height of 2 give
    // gravity -16, and 8 x 8 / (2 x 16) is 2 again.
    if (Velocity* velocity = f.TryGet<Velocity>(e)) velocity->setVerticalVelocity(characterJumpVelocity);
  } else if (f.Has<Ball>(e)) {
    if (auto* v = f.TryGet<sim::Transform2DVertical>(e)) v->position = kBallLaunchHeight;
    if (Velocity* velocity = f.TryGet<Velocity>(e)) {
      velocity->setVerticalVelocity(ballAirVelocity);
      velocity->setHorizontalVelocity(sim::ClampMagnitude(velocity->horizontalVelocity(), maxBallVelocity));
    }
  } else {
    // Other touchers leave without the triggered event. The pad's state is not changed by a
    // launch, so it can launch again.
    return;
  }
  events::OnDeployableTriggered(f, info.entity);
}

void ShieldWallDeployableBehaviour::VisitFields(sim::FieldVisitor& v) { v.Field("Lifetime", Lifetime); }

// ---- FieldColorMine

void FieldColorMine::OnTriggerEnter(sim::Frame& f, Deployable& d, const sim::TriggerInfo2D& info) const {
  if (d.State != EDeployableState::Active) return;
  const int32_t* team = f.Has<Character>(info.other) ? TeamOf(f, info.other) : nullptr;
  // Also reached by a character without a team. If the ball's last holder has no team either, the
  // mine stays unspent.
  if (team == nullptr)
    if (const Ball* ball = f.TryGet<Ball>(info.other)) team = TeamOf(f, ball->lastPlayerHeld);
  if (team == nullptr) return;
  const sim::Transform2D* at = f.TryGet<sim::Transform2D>(info.entity);
  signals::SplatFieldCross(f, at != nullptr ? at->position : sim::FPVector2{}, *team);
  // Sent before the change to Destroyed, so the trigger is announced ahead of the removal.
  events::OnDeployableTriggered(f, info.entity);
  signals::ChangeDeployableState(f, info.entity, EDeployableState::Destroyed);
}

void FieldColorMine::OnStateChanged(sim::Frame& f, sim::EntityRef e, Deployable& d, EDeployableState oldState,
                                    EDeployableState newState) const {
  ApplyState(f, e, d, oldState, newState);
}

// ---- DeployableSystem

const DeployableBehaviour& DeployableSystem::BehaviourOf(const Deployable& d) const {
  // The lookup is by type as well as by reference, so an asset of another type ends in the same
  // error as a missing one.
  const auto* b = assets_.FindAsset<DeployableBehaviour>(d.Behaviour);
  if (b == nullptr) ThrowMissingAsset("DeployableSystem", "the deployable's DeployableBehaviour", d.Behaviour);
  return *b;
}

void DeployableSystem::Update(sim::Frame& f) {
  // An item needs both transforms to be updated; a timed one lacking either would not count down.
  for (auto [e, d, transform, vertical] : f.Filter<Deployable, sim::Transform2D, sim::Transform2DVertical>()) {
    DeployableFilter item{e, d, transform, vertical};
    BehaviourOf(*d).Update(f, item);
  }
}

void DeployableSystem::ChangeDeployableState(sim::Frame& f, sim::EntityRef entity, EDeployableState newState) {
  Deployable* d = f.TryGet<Deployable>(entity);
  if (d == nullptr) return;
  // Kept because State is overwritten before the event and the behaviour need the old value.
  // Nothing compares old with new, so asking for the current state again repeats both.
  const EDeployableState old = d->State;
  // Stamped once, on leaving Initializing; MakeRoomForDeployable judges a mine's age by it.
  if (old == EDeployableState::Initializing) d->createdTick = f.Tick();
  d->State = newState;
  events::OnDeployableStateChanged(f, entity, old, newState);
  BehaviourOf(*d).OnStateChanged(f, entity, *d, old, newState);
}

void DeployableSystem::OnTriggerEnter2D(sim::Frame& f, sim::TriggerInfo2D info) {
  if (Deployable* d = f.TryGet<Deployable>(info.entity)) BehaviourOf(*d).OnTriggerEnter(f, *d, info);
}

void DeployableSystem::OnTriggerStay2D(sim::Frame& f, sim::TriggerInfo2D info) {
  if (Deployable* d = f.TryGet<Deployable>(info.entity)) BehaviourOf(*d).OnTriggerStay(f, *d, info);
}

void DeployableSystem::OnTriggerExit2D(sim::Frame& f, sim::TriggerInfo2D info) {
  if (Deployable* d = f.TryGet<Deployable>(info.entity)) BehaviourOf(*d).OnTriggerExit(f, *d, info);
}

void MakeRoomForDeployable(sim::Frame& f, const sim::AssetDB& assets, int32_t mineLimit) {
  const sim::ComponentTypeId type = sim::ComponentIdOf<Deployable>();
  const int32_t capacity = f.Layout().Store(type).capacity;
  sim::EntityRef oldest;
  int32_t oldestTick = 0, mines = 0;
  for (auto [e, d] : f.Filter<Deployable>()) {
    if (d->State != EDeployableState::Active || assets.FindAsset<FieldColorMine>(d->Behaviour) == nullptr) continue;
    ++mines;
    // The strict comparison keeps the first mine met when two share a tick.
    if (oldest == sim::EntityRef::None() || d->createdTick < oldestTick) {
      oldest = e;
      oldestTick = d->createdTick;
    }
  }
  if (f.ComponentCount(type) >= capacity) {
    // An item destroyed this tick keeps its slot until the tick ends.
    for (int32_t i = 0; i < f.Layout().Config().entityCapacity && f.ComponentCount(type) >= capacity; ++i) {
      // Slots without a live entity give None. The loop stops as soon as one Deployable slot is
      // free, so it removes no more than needed.
      const sim::EntityRef e = f.EntityAt(i);
      if (e != sim::EntityRef::None() && f.IsDestroyPending(e)) f.Remove<Deployable>(e);
    }
  }
  // With a limit of 3 and 3 mines lying, 3 < 3 fails and the oldest goes even if slots are free.
  // When there is no active mine to give up, nothing is removed and the store may still be full.
  if ((f.ComponentCount(type) < capacity && mines < mineLimit) || oldest == sim::EntityRef::None()) return;
  signals::ChangeDeployableState(f, oldest, EDeployableState::Destroyed);
  // Frees the slot at once instead of at the end of the tick. It must follow the signal, whose
  // handler does nothing for an entity without a Deployable.
  f.Remove<Deployable>(oldest);
}

void RegisterDeployableAssets(sim::AssetRegistry& registry) {
  registry.RegisterAsset<JumpPadDeployableBehaviour>("JumpPadDeployableBehaviour");
  registry.RegisterAsset<ShieldWallDeployableBehaviour>("ShieldWallDeployableBehaviour");
  registry.RegisterAsset<FieldColorMine>("FieldColorMine");
}

}  // namespace ts
