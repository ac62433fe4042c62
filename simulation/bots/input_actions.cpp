/*
 * Writes a bot's input straight into its Controller, one button or one direction per node. Both
 * updates do nothing without a Controller, and a selector that matches no case leaves the input as
 * it was.
 */
#include "simulation/bots/input_actions.h"

namespace ts::bot_nodes {

void SetInputAction::VisitFields(sim::FieldVisitor& v) {
  v.Field("Action", Action);
  v.Field("Value", Value);
}

void SetInputAction::Update(sim::Frame& f, sim::EntityRef, AIContext& c) const {
  if (c.Controller == nullptr) return;
  InputData& input = c.Controller->Input;
  switch (Action) {
    case EBotInputActions::Dash: SetButton(f, input.Dash, Value); break;
    case EBotInputActions::Tackle: SetButton(f, input.Tackle, Value); break;
    case EBotInputActions::Kick: SetButton(f, input.Kick, Value); break;
  }
}

void SetInputDirection::VisitFields(sim::FieldVisitor& v) {
  v.Field("Direction", Direction);
  v.Field("Position", Position);
}

void SetInputDirection::Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  // Resolved ahead of the Controller check, so a Position that runs a function node is evaluated
  // even when there is no input to write.
  const sim::FPVector2 at = Position.Resolve(f, e, c);
  if (c.Controller == nullptr) return;
  const sim::FPVector2 direction = sim::Normalized(at - c.PositionSelf);
  switch (Direction) {
    case EBotInputDirections::MoveDirection: c.Controller->Input.MoveDirection = direction; break;
    case EBotInputDirections::KickDirection: c.Controller->Input.KickDirection = direction; break;
  }
}

}  // namespace ts::bot_nodes
