/*
 * Writes the bot's move input on its Controller. MoveToTarget replaces MoveDirection with a turned
 * direction times a speed, and KeepDistanceToTeamMates adds to whatever is there. Their order
 * matters: a push added before MoveToTarget runs is blended into the turn and rescaled to that
 * node's speed.
 */
#include "simulation/bots/movement_actions.h"

#include "simulation/bots/selectors.h"

namespace ts::bot_nodes {
namespace {

constexpr sim::FP kSlowestSpeed = sim::FP::FromRaw(13107);  // 0.2
constexpr sim::FP kGoalAreaTurn = sim::FP::FromRaw(49152);  // 0.75

sim::FPVector2 Lerp(sim::FPVector2 a, sim::FPVector2 b, sim::FP t) {
  const sim::FP u = sim::fp::Clamp01(t);
  return a + (b - a) * u;
}

}  // namespace

void MoveToTarget::VisitFields(sim::FieldVisitor& v) {
  v.Field("DistanceMin", DistanceMin);
  v.Field("DistanceMax", DistanceMax);
  v.Field("DistanceSprint", DistanceSprint);
  v.Field("TurnRate", TurnRate);
  v.Field("DrainedMovementSpeed", DrainedMovementSpeed);
  v.Field("ClampXPosition", ClampXPosition);
}

void MoveToTarget::Update(sim::Frame& f, sim::EntityRef, AIContext& c) const {
  if (c.Bot == nullptr || c.Controller == nullptr) return;
  const sim::FPVector2 target = c.Bot->TargetLocation;
  const sim::FPVector2 t{ClampToField(c, target.x, ClampXPosition), target.y};
  // Measured to the clamped point, so the speed and the sprint test below ignore the part of the
  // target beyond the clamp.
  const sim::FPVector2 d = t - c.PositionSelf;
  const sim::FP dist = sim::Length(d);

  const bool drained = c.Bot->Drained;
  sim::FP speed = sim::fp::InverseLerp(DistanceMin, DistanceMax, dist);
  // Scaled before the cutoff, so a drained bot stops farther out: with bounds 1 and 5 and a factor
  // of 0.5, distance 2.5 gives 0.375, then 0.1875, which becomes 0.
  if (drained) speed = speed * DrainedMovementSpeed;
  if (speed < kSlowestSpeed) speed = sim::fp::Zero;

  const bool inGoalArea = c.Character != nullptr && c.Character->InGoalArea;
  const sim::FP turn = inGoalArea ? kGoalAreaTurn : TurnRate;
  InputData& input = c.Controller->Input;
  // Normalizing after the blend leaves speed alone to set the length. A stopped bot stores (0, 0),
  // so its next move, at any turn above 0, faces the target at once.
  input.MoveDirection = sim::Normalized(Lerp(input.MoveDirection, sim::Normalized(d), turn)) * speed;
  if (!drained) SetButton(f, input.Dash, dist >= DistanceSprint);
}

void KeepDistanceToTeamMates::VisitFields(sim::FieldVisitor& v) {
  v.Field("distMin", distMin);
  v.Field("distMax", distMax);
}

void KeepDistanceToTeamMates::Update(sim::Frame&, sim::EntityRef, AIContext& c) const {
  if (c.Controller == nullptr) return;
  const sim::FP teamsense = Personality(c, EPersonalityID::Teamsense);
  sim::FPVector2 move = c.Controller->Input.MoveDirection;
  for (const sim::FPVector2 mate : {c.PositionMateA, c.PositionMateB}) {
    const sim::FPVector2 away = c.PositionSelf - mate;
    // The bounds are passed far one first, so closeness rises as the mate nears: with 2 and 6,
    // distance 4 gives 0.5.
    const sim::FP closeness = sim::fp::InverseLerp(distMax, distMin, sim::Length(away));
    move += sim::Normalized(away) * (teamsense * closeness);
  }
  c.Controller->Input.MoveDirection = sim::ClampMagnitude(move, sim::fp::One);
}

}  // namespace ts::bot_nodes
