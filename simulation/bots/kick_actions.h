// The kick sequence and the pass. A shot runs StartKickAction on entering its
// state (Kick pressed: the character charges), RandomizeKickOffsetAngle once,
// UpdateKickAction while charging, and EndKickAction to let go.
//   {"$type": "RandomizeKickOffsetAngle", "MaxOffsetAngle": {"source": "Config", "key": "Aim", "default": 10}}
//   {"$type": "StartKickAction"}  {"$type": "UpdateKickAction"}  {"$type": "EndKickAction"}
//   {"$type": "StartPassAction"}
#pragma once

#include "simulation/bots/node_params.h"

namespace ts::bot_nodes {

// Presses Kick, releases Dash and Tackle, draws Bot.TimeToKickTimer in
// [0.5, 1.5) and starts the kick direction at the bot's facing.
class StartKickAction : public GameAction {
 public:
  void Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// Turns the kick direction, by at most 4 per second, towards the enemy goal
// point turned by Bot.KickOffsetAngle degrees.
class UpdateKickAction : public GameAction {
 public:
  void Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// Releases Kick and clears the kick direction.
class EndKickAction : public GameAction {
 public:
  void Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// Bot.KickOffsetAngle := KickOffset(MaxOffsetAngle, theta), theta drawn in
// [-pi/2, pi/2] with both ends included.
class RandomizeKickOffsetAngle : public GameAction {
 public:
  bots::AIParam<sim::FP> MaxOffsetAngle = bots::AIParam<sim::FP>::Constant(sim::fp::Zero);

  void VisitFields(sim::FieldVisitor& v) override;
  void Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// m x sign(theta) x (1 - cos theta): offsets near 0 are likelier than near +-m.
sim::FP KickOffset(sim::FP maxOffset, sim::FP theta);

// Clears the kick direction; with a pass target, faces the move direction at
// it and presses Kick. Releases Dash and Tackle in every case.
class StartPassAction : public GameAction {
 public:
  void Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

}  // namespace ts::bot_nodes
