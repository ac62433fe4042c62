// Plain writes of the bot's input, for graphs that press a button or point a
// direction themselves.
//   {"$type": "SetInputAction", "Action": "Dash", "Value": true}
//   {"$type": "SetInputDirection", "Direction": "MoveDirection",
//    "Position": {"source": "Function", "function": "bots/fn/ball_position"}}
#pragma once

#include "simulation/bots/node_params.h"
#include "simulation/bots/selectors.h"

namespace ts::bot_nodes {

// Presses (Value true) or releases the button Action selects.
class SetInputAction : public GameAction {
 public:
  EBotInputActions Action = EBotInputActions::Dash;
  bool Value = false;

  void VisitFields(sim::FieldVisitor& v) override;
  void Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// Points the direction Direction selects from the bot at Position, which the
// graph must set; a Position on the bot gives the zero direction.
class SetInputDirection : public GameAction {
 public:
  EBotInputDirections Direction = EBotInputDirections::MoveDirection;
  RequiredParam<sim::FPVector2> Position;

  void VisitFields(sim::FieldVisitor& v) override;
  void Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

}  // namespace ts::bot_nodes
