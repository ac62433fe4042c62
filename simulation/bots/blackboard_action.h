// SetBlackboardBool: stores Value, which the graph must set, as a boolean
// under Key in the bot's blackboard.
//   {"$type": "SetBlackboardBool", "Key": "HasEmoted", "Value": {"value": true}}
#pragma once

#include <string>

#include "platform/bots/key.h"
#include "simulation/bots/node_params.h"

namespace ts::bot_nodes {

class SetBlackboardBool : public GameAction {
 public:
  std::string Key;
  RequiredParam<bool> Value;

  void VisitFields(sim::FieldVisitor& v) override;
  void Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;

 private:
  bots::AIKey key_;
};

}  // namespace ts::bot_nodes
