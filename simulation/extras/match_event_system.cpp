/*
 * Runs timed match events from lists of records stored in the simulation frame. Behaviours are
 * assets with const methods, so what changes for one event lives in its MatchEventData: an active
 * flag and two timers. The system finds the behaviour through the record's reference, calls its
 * virtual methods with that data, then notifies listeners of activation and deactivation through
 * signals and events. Player commands only append inactive records; the change to RoundStarting is
 * what tries to activate them. Ticks then run an active event down to its deactivation, or cool
 * down an inactive one.
 */
#include "simulation/extras/match_event_system.h"

#include <algorithm>

#include "platform/sim/entity_prototype.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/platform_prototypes.h"
#include "platform/sim/tick_context.h"
#include "platform/sim/transform.h"
#include "simulation/map/enum_names.h"
#include "simulation/events/events.h"
#include "simulation/extras/modifier_system.h"
#include "simulation/map/prototype_config.h"

namespace ts {
namespace {

using sim::FP;

// Stops at zero when the tick is larger than what is left: 0.25 with a tick of 0.5 gives 0, not
// -0.25. A timer already at or below zero is left as it is.
void TickDown(FP& timer, FP tick) {
  if (timer > sim::fp::Zero) timer = sim::fp::Max(timer - tick, sim::fp::Zero);
}

// The collider size the ball and grab code read: the radius of a circle.
void ResizeBalls(sim::Frame& f, FP radius, FP height) {
  for (auto [e, ball] : f.Filter<Ball>()) {
    (void)ball;
    if (sim::PhysicsCollider2D* c = f.TryGet<sim::PhysicsCollider2D>(e)) {
      // A collider of another shape gets the new bounding radius but keeps its own dimensions.
      c->boundingRadius = radius;
      if (c->shape == sim::ColliderShape::Circle) c->radius = radius;
    }
    // Collider and height are looked up separately, so a ball that lacks one of them still gets
    // the other.
    if (sim::Transform2DVertical* v = f.TryGet<sim::Transform2DVertical>(e)) v->height = height;
  }
}

}  // namespace

void AuthoredModifierSource::VisitFields(sim::FieldVisitor& v) {
  v.Field("stackBehaviour", source.stackBehaviour);
  v.Field("duration", source.duration);
  v.Field("value", source.value);
}

// ---- MatchEventBehaviour

void MatchEventBehaviour::VisitFields(sim::FieldVisitor& v) {
  v.Field("duration", duration);
  v.Field("cooldown", cooldown);
}

bool MatchEventBehaviour::CanActivate(sim::Frame&, MatchEventData data) const {
  return !data.isActive && data.cooldownTimer <= sim::fp::Zero;
}

bool MatchEventBehaviour::ShouldDeactivate(sim::Frame&, MatchEventData data) const {
  return data.isActive && data.durationTimer <= sim::fp::Zero;
}

// Loads the full duration without testing CanActivate; TryActivate does that first. Even a
// duration of 0 gets one Update, because the system tests for expiry only after updating and
// ticking the event.
void MatchEventBehaviour::Activate(sim::Frame&, MatchEventData& data) const {
  data.isActive = true;
  data.durationTimer = duration;
}

// What is left in durationTimer stays there, without effect: ShouldDeactivate also needs isActive,
// and the next activation overwrites the timer.
void MatchEventBehaviour::Deactivate(sim::Frame&, MatchEventData& data) const {
  data.isActive = false;
  data.cooldownTimer = cooldown;
}

void MatchEventBehaviour::TickCooldown(sim::Frame& f, MatchEventData& data) const {
  TickDown(data.cooldownTimer, f.DeltaTime());
}

void MatchEventBehaviour::TickDuration(sim::Frame& f, MatchEventData& data) const {
  TickDown(data.durationTimer, f.DeltaTime());
}

// ---- BeachballBehaviour

void BeachballBehaviour::VisitFields(sim::FieldVisitor& v) {
  MatchEventBehaviour::VisitFields(v);
  v.Field("sizeModifier", sizeModifier);
  v.Field("BaseBallRadius", BaseBallRadius);
  v.Field("BaseBallHeight", BaseBallHeight);
  v.Field("BiggerballRadius", BiggerballRadius);
  v.Field("BiggerballHeight", BiggerballHeight);
}

// Compares the authored base size with the ball prototype of each PrototypeConfig among the
// assets. A config whose ball is not found, or a ball without the component in question, is passed
// over rather than reported.
void BeachballBehaviour::Validate(sim::AssetValidation& v) const {
  const sim::AssetDB& assets = v.Assets();
  for (size_t i = 0; i < assets.Count(); ++i) {
    const auto* config = dynamic_cast<const PrototypeConfig*>(&assets.At(i));
    if (config == nullptr) continue;
    const auto* ball = assets.FindAsset<sim::EntityPrototype>(config->ballPrototype.Asset());
    if (ball == nullptr) continue;
    const auto* collider =
        dynamic_cast<const sim::PhysicsCollider2D_Prototype*>(ball->components.Find("PhysicsCollider2D"));
    const auto* vertical =
        dynamic_cast<const sim::Transform2DVertical_Prototype*>(ball->components.Find("Transform2DVertical"));
    if (collider != nullptr) {
      // A positive bounding radius wins over the shape's radius: 0.75 and 0.5 compare 0.75 with
      // BaseBallRadius, while 0 and 0.5 compare 0.5. The comparison below is exact, with no
      // tolerance.
      const FP radius = collider->boundingRadius.raw > 0 ? collider->boundingRadius : collider->radius;
      if (radius != BaseBallRadius)
        v.Fail("BaseBallRadius", "differs from the collider radius of the ball prototype " + ball->Path());
    }
    if (vertical != nullptr && vertical->height != BaseBallHeight)
      v.Fail("BaseBallHeight", "differs from the height of the ball prototype " + ball->Path());
  }
}

void BeachballBehaviour::Activate(sim::Frame& f, MatchEventData& data) const {
  MatchEventBehaviour::Activate(f, data);
  for (auto [e, ball] : f.Filter<Ball>()) {
    (void)ball;
    ModifierSystem::AddSource(f, e, EModifier::BeachBall, EModifierSource::BeachBallEvent, sizeModifier.source);
  }
  ResizeBalls(f, BiggerballRadius, BiggerballHeight);
}

// Also called at round start for an event that was not active, so it must work on balls that never
// got the modifier.
void BeachballBehaviour::Deactivate(sim::Frame& f, MatchEventData& data) const {
  MatchEventBehaviour::Deactivate(f, data);
  for (auto [e, ball] : f.Filter<Ball>()) {
    (void)ball;
    // The modifier and source pair must match the one given to AddSource in Activate, since it is
    // what identifies the source to remove.
    ModifierSystem::RemoveSource(f, e, EModifier::BeachBall, EModifierSource::BeachBallEvent);
  }
  ResizeBalls(f, BaseBallRadius, BaseBallHeight);
}

// ---- IncreaseSpeedBehaviour

void IncreaseSpeedBehaviour::VisitFields(sim::FieldVisitor& v) {
  MatchEventBehaviour::VisitFields(v);
  v.Field("speedModifier", speedModifier);
}

void IncreaseSpeedBehaviour::Activate(sim::Frame& f, MatchEventData& data) const {
  MatchEventBehaviour::Activate(f, data);
  for (auto [e, character] : f.Filter<Character>()) {
    (void)character;
    ModifierSystem::AddSource(f, e, EModifier::MovementSpeed, EModifierSource::SpeedEvent, speedModifier.source);
  }
}

// Names SpeedEvent, the source used in Activate; the sources that Update adds go under Adrenaline
// and are not addressed here.
void IncreaseSpeedBehaviour::Deactivate(sim::Frame& f, MatchEventData& data) const {
  MatchEventBehaviour::Deactivate(f, data);
  for (auto [e, character] : f.Filter<Character>()) {
    (void)character;
    ModifierSystem::RemoveSource(f, e, EModifier::MovementSpeed, EModifierSource::SpeedEvent);
  }
}

void IncreaseSpeedBehaviour::Update(sim::Frame& f, MatchEventData&) const {
  for (auto [e, character, modifiers] : f.Filter<Character, Modifiers>()) {
    (void)character;
    if (ModifiersOps::TryGetModifier(f, *modifiers, EModifier::MovementSpeed) != nullptr) return;
    ModifierSystem::AddSource(f, e, EModifier::MovementSpeed, EModifierSource::Adrenaline, speedModifier.source);
  }
}

void MatchEventDefinition::VisitFields(sim::FieldVisitor& v) {
  v.Field("behaviour", behaviour, {.kind = sim::KindOf<MatchEventBehaviour>("MatchEventBehaviour")});
}

// ---- MatchEventOps

void MatchEventOps::Set(MatchEvent& e, sim::AssetRef behaviour) {
  e.behaviour = behaviour;
  e.data = {};
}

MatchEvent* MatchEventOps::GetMatchEvent(const sim::Frame& f, const MatchEvents& m, int32_t index) {
  return &f.List(m.matchEvents)[index];
}

// A false result does not imply a null `out`: an index inside the list sets it even when the
// record there has no behaviour.
bool MatchEventOps::TryGetMatchEvent(const sim::Frame& f, const MatchEvents& m, int32_t index, MatchEvent*& out) {
  out = nullptr;
  if (index < 0 || index >= GetMatchEventCount(f, m)) return false;
  out = GetMatchEvent(f, m, index);
  return IsValid(*out);
}

// A list that was never allocated counts as empty, so loops bounded by this count never reach
// GetMatchEvent for it.
int32_t MatchEventOps::GetMatchEventCount(const sim::Frame& f, const MatchEvents& m) {
  return m.matchEvents.IsAllocated() ? f.List(m.matchEvents).Count() : 0;
}

// Stores the new list's handle in `m`, so pass the component itself, not a copy. Duplicates are
// not checked here; ApplySetMatchEvent does that before calling.
void MatchEventOps::AddMatchEvent(sim::Frame& f, MatchEvents& m, const MatchEvent& e) {
  if (!m.matchEvents.IsAllocated()) m.matchEvents = f.AllocateList<MatchEvent>(2);
  f.List(m.matchEvents).Add(e);
}

bool MatchEventOps::RemoveMatchEvent(sim::Frame& f, MatchEvents& m, const MatchEvent& e) {
  return m.matchEvents.IsAllocated() && f.List(m.matchEvents).Remove(e);
}

// ---- CommandSetMatchEvent

void CommandSetMatchEvent::Write(sim::BitWriter& w) const {
  w.WriteInt32(entity.index);
  w.WriteInt32(entity.version);
  w.WriteAssetId(behaviour.id);
}

// Must read the fields in the order and widths that Write uses: index, version, then asset id.
void CommandSetMatchEvent::Read(sim::BitReader& r) {
  entity.index = r.ReadInt32();
  entity.version = r.ReadInt32();
  behaviour.id = r.ReadAssetId();
}

// ---- MatchEventSystem

const MatchEventBehaviour* MatchEventSystem::BehaviourOf(const MatchEvent& e) const {
  return assets_.FindAsset<MatchEventBehaviour>(e.behaviour);
}

void MatchEventSystem::ApplySetMatchEvent(sim::Frame& f, int32_t sender, const CommandSetMatchEvent& command) const {
  if (!f.IsPlayerConnected(sender)) return;
  MatchEvents* events = f.TryGet<MatchEvents>(command.entity);
  // The lookup is by type, so a reference to some other kind of asset is turned away before the
  // list is touched.
  if (events == nullptr || assets_.FindAsset<MatchEventBehaviour>(command.behaviour) == nullptr) return;
  const int32_t count = MatchEventOps::GetMatchEventCount(f, *events);
  for (int32_t i = 0; i < count; ++i)
    if (MatchEventOps::GetMatchEvent(f, *events, i)->behaviour == command.behaviour) return;
  MatchEvent added;
  MatchEventOps::Set(added, command.behaviour);
  MatchEventOps::AddMatchEvent(f, *events, added);
}

void MatchEventSystem::Update(sim::Frame& f) {
  const int32_t players = sim::PlayerCount(f);
  // Commands apply in slot order. If slots 0 and 1 name the same behaviour for the same entity in
  // one tick, slot 0 adds it and slot 1 finds it already listed.
  for (int32_t slot = 0; slot < players; ++slot)
    if (const CommandSetMatchEvent* command = sim::GetPlayerCommand<CommandSetMatchEvent>(f, slot)) {
      const CommandSetMatchEvent copy = *command;
      ApplySetMatchEvent(f, slot, copy);
    }

  // Runs after the commands, so an event added this tick is already visited here.
  for (auto [e, events] : f.Filter<MatchEvents>()) {
    (void)e;
    const int32_t count = MatchEventOps::GetMatchEventCount(f, *events);
    for (int32_t i = 0; i < count; ++i) UpdateMatchEvent(f, MatchEventOps::GetMatchEvent(f, *events, i));
  }
}

// An inactive event only cools down here; reaching zero does not activate it. For an active one
// the order matters: the behaviour acts and listeners get their update on the last tick too,
// before deactivation. With a duration of 1 and ticks of 0.25, the fourth update is the last and
// deactivates the event.
void MatchEventSystem::UpdateMatchEvent(sim::Frame& f, MatchEvent* e) const {
  const MatchEventBehaviour* b = BehaviourOf(*e);
  if (b == nullptr) return;
  if (!e->data.isActive) {
    b->TickCooldown(f, e->data);
    return;
  }
  b->Update(f, e->data);
  b->TickDuration(f, e->data);
  events::OnMatchEventUpdate(f, *e);
  if (ShouldDeactivate(f, e)) Deactivate(f, e);
}

bool MatchEventSystem::CanActivate(sim::Frame& f, MatchEvent* e) const {
  const MatchEventBehaviour* b = BehaviourOf(*e);
  return b != nullptr && b->CanActivate(f, e->data);
}

bool MatchEventSystem::ShouldDeactivate(sim::Frame& f, MatchEvent* e) const {
  const MatchEventBehaviour* b = BehaviourOf(*e);
  return b != nullptr && b->ShouldDeactivate(f, e->data);
}

void MatchEventSystem::Activate(sim::Frame& f, MatchEvent* e) const {
  const MatchEventBehaviour* b = BehaviourOf(*e);
  if (b == nullptr) return;
  b->Activate(f, e->data);
  // Taken after the behaviour has run, so listeners see the event active with its duration loaded.
  const MatchEvent copy = *e;
  signals::OnMatchEventActivated(f, copy);
  events::OnMatchEventActivated(f, copy);
}

// Does not ask whether the event is active, so listeners are notified at round start for inactive
// events as well.
void MatchEventSystem::Deactivate(sim::Frame& f, MatchEvent* e) const {
  const MatchEventBehaviour* b = BehaviourOf(*e);
  if (b == nullptr) return;
  b->Deactivate(f, e->data);
  const MatchEvent copy = *e;
  signals::OnMatchEventDeactivated(f, copy);
  events::OnMatchEventDeactivated(f, copy);
}

// The result tells whether the event was activated by this call; an event that is already running
// gives false.
bool MatchEventSystem::TryActivate(sim::Frame& f, MatchEvent* e) const {
  const bool can = CanActivate(f, e);
  if (can) Activate(f, e);
  return can;
}

void MatchEventSystem::OnGameStateChanged(sim::Frame& f, EGameState, EGameState newState) {
  if (newState != EGameState::RoundStarting) return;
  for (auto [entity, events] : f.Filter<MatchEvents>()) {
    (void)entity;
    const int32_t count = MatchEventOps::GetMatchEventCount(f, *events);
    for (int32_t i = 0; i < count; ++i) {
      MatchEvent* e = MatchEventOps::GetMatchEvent(f, *events, i);
      // Has to come before TryActivate, because CanActivate refuses an active event. It also
      // restarts the cooldown that TryActivate then tests: a cooldown of 5 blocks activation, one
      // of 0 lets it through.
      Deactivate(f, e);
      TryActivate(f, e);
    }
  }
}

// The base behaviour is registered too; it is a concrete class, and an event using it only runs
// its timers and notifies listeners.
void RegisterMatchEventAssets(sim::AssetRegistry& registry) {
  registry.RegisterAsset<MatchEventBehaviour>("MatchEventBehaviour");
  registry.RegisterAsset<BeachballBehaviour>("BeachballBehaviour");
  registry.RegisterAsset<IncreaseSpeedBehaviour>("IncreaseSpeedBehaviour");
  registry.RegisterAsset<MatchEventDefinition>("MatchEventDefinition");
}

}  // namespace ts
