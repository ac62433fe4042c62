// The shockwave around the user and the frost beam ahead of it: both act on
// every update while active.
#include <algorithm>

#include "platform/sim/physics_queries.h"
#include "platform/sim/transform.h"
#include "simulation/state/components.h"
#include "simulation/map/enum_names.h"
#include "simulation/extras/ability_kinds.h"
#include "simulation/extras/ability_system.h"
#include "simulation/events/signals.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts {

using sim::FP;
using sim::FPVector2;

namespace {

// Characters' colliders are met at ground level.
constexpr FP kGroundQueryHeight = FP::FromRaw(655);

// The authored fields of a ModifierSource.
struct SourceFields {
  // Held by reference, so the visitor is handed the fields of the caller's own ModifierSource and
  // not of a copy. The wrapper must not outlive that object; the frost beam uses it for a single
  // call.
  ModifierSource& source;
  void VisitFields(sim::FieldVisitor& v) {
    v.Field("stackBehaviour", source.stackBehaviour);
    v.Field("duration", source.duration);
    v.Field("value", source.value);
  }
};

}  // namespace

// ---- Shockwave

void AbilityBehaviourShockwave::VisitFields(sim::FieldVisitor& v) {
  AbilityBehaviour::VisitFields(v);
  // Update divides by Radius, so the smallest positive value is the lower limit and zero is ruled
  // out.
  v.Field("Radius", Radius, sim::FPRule{.min = FP::FromRaw(1)});
  v.Field("Strength", Strength);
  v.Field("BallStrength", BallStrength);
  v.Field("Friction", Friction);
  v.Field("StunTime", StunTime);
}

void AbilityBehaviourShockwave::Activate(sim::Frame& f, AbilityData& data, FPVector2 direction, sim::Button button) const {
  AbilityBehaviour::Activate(f, data, direction, button);
}

void AbilityBehaviourShockwave::Update(sim::Frame& f, AbilityData& data, FPVector2, sim::Button) const {
  const auto* user = f.TryGet<sim::Transform2D>(data.instigator);
  const auto* vertical = f.TryGet<sim::Transform2DVertical>(data.instigator);
  // Without either transform nothing is pushed at all, not even the players, although their pass
  // does not use the vertical one.
  if (user == nullptr || vertical == nullptr) return;
  const FPVector2 centre = user->position;
  const sim::Shape2D circle = sim::Shape2D::Circle(Radius);
  const sim::Physics2D physics = sim::Physics2D::Of(f);
  // The push of something at `position`: away from the user, fading to 0 at the rim.
  auto push = [&](FPVector2 position) {
    const FPVector2 delta = position - centre;
    // The query meets colliders, so something can be hit while its position lies beyond Radius.
    // The clamp makes its push 0; without it the falloff would turn negative and pull it inwards.
    // With Radius 4 and Strength 8, a target at distance 1 has falloff 0.75 and a push of 6.
    const FP falloff = std::clamp(sim::fp::One - sim::Length(delta) / Radius, sim::fp::Zero, sim::fp::One);
    return sim::Normalized(delta) * (falloff * Strength);
  };

  sim::QueryOptions query;
  query.layers = AbilitySystem::Layer(f, "Player");
  query.span = sim::VerticalSpan::Of(sim::fp::Zero, kGroundQueryHeight);
  sim::Hits2D hits;
  physics.OverlapShape(circle, centre, sim::fp::Zero, query, hits);
  for (const sim::Hit2D& hit : hits) {
    // The circle is centred on the user, who would otherwise knock back themselves.
    if (hit.entity == data.instigator) continue;
    const auto* at = f.TryGet<sim::Transform2D>(hit.entity);
    if (at == nullptr) continue;
    signals::KnockbackPlayer(f, data.instigator, hit.entity, push(at->position), StunTime, Friction, false);
  }

  query.layers = AbilitySystem::Layer(f, "Ability");
  // From here the height range is the user's own, no longer the ground one. The ball pass below
  // reuses this query and changes just the layer, so it keeps this range.
  query.span = sim::VerticalSpan::Of(vertical->position, vertical->height);
  hits.Clear();
  physics.OverlapShape(circle, centre, sim::fp::Zero, query, hits);
  for (const sim::Hit2D& hit : hits) {
    const auto* at = f.TryGet<sim::Transform2D>(hit.entity);
    if (at == nullptr) continue;
    // Assigned and not added, so repeated updates do not build up speed.
    if (Banana* banana = f.TryGet<Banana>(hit.entity)) banana->Velocity = push(at->position);
    Brick* brick = f.TryGet<Brick>(hit.entity);
    // Once turned, a brick has the user as its Instigator, so this check leaves it alone on later
    // updates and it is not restarted each time.
    if (brick == nullptr || brick->Instigator == data.instigator) continue;
    // Turned back at its thrower, who is now the one it flies for.
    const auto* thrower = f.TryGet<sim::Transform2D>(brick->Instigator);
    brick->InitialPosition = at->position;
    if (thrower != nullptr) brick->LastPosition = thrower->position;
    // Must come after the thrower's transform has been looked up through the old Instigator; done
    // earlier, the brick would be aimed at the user.
    brick->Instigator = data.instigator;
    brick->Timer = sim::fp::Zero;
  }

  query.layers = AbilitySystem::Layer(f, "Ball");
  hits.Clear();
  physics.OverlapShape(circle, centre, sim::fp::Zero, query, hits);
  for (const sim::Hit2D& hit : hits) {
    const Ball* ball = f.TryGet<Ball>(hit.entity);
    const auto* at = f.TryGet<sim::Transform2D>(hit.entity);
    Velocity* velocity = f.TryGet<Velocity>(hit.entity);
    // Only an idle ball is pushed; the frost beam is wider and leaves out just a held one.
    if (ball == nullptr || at == nullptr || velocity == nullptr || ball->CurrentState != EBallState::Idle) continue;
    // Added at full BallStrength wherever the ball is in the circle, with no falloff, and again on
    // each update. With BallStrength 2, three updates in the same direction add 6.
    velocity->setHorizontalVelocity(velocity->horizontalVelocity() +
                                    sim::Normalized(at->position - centre) * BallStrength);
  }
}

// ---- Frost beam

void AbilityFrostBeam::VisitFields(sim::FieldVisitor& v) {
  AbilityBehaviour::VisitFields(v);
  v.Field("Width", Width);
  v.Field("Length", Length);
  v.Field("FrostedBallFriction", FrostedBallFriction);
  SourceFields source{frostModifier};
  v.Field("frostModifier", source);
  v.Field("debugColor", debugColor);
}

void AbilityFrostBeam::Activate(sim::Frame& f, AbilityData& data, FPVector2 direction, sim::Button button) const {
  AbilityBehaviour::Activate(f, data, direction, button);
}

void AbilityFrostBeam::Update(sim::Frame& f, AbilityData& data, FPVector2 direction, sim::Button button) const {
  const auto* user = f.TryGet<sim::Transform2D>(data.instigator);
  if (user == nullptr) return;
  FP angle = user->rotation;
  // The aim counts only while the button is down and a direction is given; otherwise the beam
  // follows the user's rotation. The test for zero also keeps a vector without direction out of
  // Normalized.
  if (button.IsDown() && direction != FPVector2::Zero()) angle = sim::SignedAngleFromX(sim::Normalized(direction));
  const FPVector2 beam = sim::Normalized(TurfstormHelper::RadToDir(angle));
  const sim::Physics2D physics = sim::Physics2D::Of(f);

  // Whatever the line meets cuts the beam; the last hit in the query's order
  // (the farthest) decides. The user's own collider does not count.
  FP length = Length;
  sim::QueryOptions line;
  line.ignore = data.instigator;
  sim::Hits2D hits;
  physics.LineCast(user->position, user->position + beam * Length, line, hits);
  for (const sim::Hit2D& hit : hits) length = sim::Distance(user->position, hit.point);

  // From half a beam length behind the user to one and a half ahead.
  const sim::Shape2D box = sim::Shape2D::Box({length, Width});
  // With a length of 4 the centre lies 2 ahead and the box reaches 4 each way along the beam, so
  // it runs from 2 behind the user to 6 ahead.
  const FPVector2 centre = user->position + beam * (length / 2);
  sim::QueryOptions query;
  query.span = sim::VerticalSpan::Of(sim::fp::Zero, sim::fp::Zero);
  query.layers = AbilitySystem::Layer(f, "Player");
  hits.Clear();
  physics.OverlapShape(box, centre, angle, query, hits);
  for (const sim::Hit2D& hit : hits) {
    // The box starts behind the user, so the user's own collider can be among the hits and must
    // not be slowed.
    if (hit.entity == data.instigator || !hit.entity.IsValid()) continue;
    signals::AddModifier(f, hit.entity, EModifier::MovementSpeed, EModifierSource::Frost, frostModifier);
  }

  query.layers = AbilitySystem::Layer(f, "Ball");
  hits.Clear();
  physics.OverlapShape(box, centre, angle, query, hits);
  for (const sim::Hit2D& hit : hits) {
    const Ball* ball = f.TryGet<Ball>(hit.entity);
    Velocity* velocity = f.TryGet<Velocity>(hit.entity);
    if (ball == nullptr || velocity == nullptr || ball->CurrentState == EBallState::Held) continue;
    const FPVector2 v = velocity->horizontalVelocity();
    // FrostedBallFriction is the share of speed kept per update, so it compounds: at 0.9 a speed
    // of 10 becomes 9, then 8.1.
    velocity->setHorizontalVelocity({v.x * FrostedBallFriction, v.y * FrostedBallFriction});
  }
}

}  // namespace ts
