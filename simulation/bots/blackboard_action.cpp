/*
 * Writes a resolved boolean to the blackboard on each Update, under a key that VisitFields must
 * have built from Key beforehand.
 */
#include "simulation/bots/blackboard_action.h"

namespace ts::bot_nodes {

void SetBlackboardBool::VisitFields(sim::FieldVisitor& v) {
  v.Field("Key", Key, {.nonEmpty = true});
  key_ = bots::AIKey::FromName(Key);
  v.Field("Value", Value);
}

void SetBlackboardBool::Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  c.blackboard.Set(key_, Value.Resolve(f, e, c));
}

}  // namespace ts::bot_nodes
