// Decisions on passing, with line and ray queries of the physics at the
// bot's vertical position and height, meeting every collider kind and
// triggers too.
//   {"$type": "CheckValidPassTarget", "FreeTargetTimerMin": 0.5, "HumanTargetTimerMin": 0.75,
//    "AnyTargetTimerMin": 1, "PlayerLayerMask": ["Player"]}
//   {"$type": "DoIHaveAFreeTarget"}
#pragma once

#include "platform/sim/asset_db.h"
#include "platform/sim/layer_mask.h"
#include "simulation/bots/node_params.h"

namespace ts::bot_nodes {

// Whether it is time to pass, for a bot whose character has a pass target.
// With timer = Bot.ShouldPassTimer and react = the bot's Reactivity, true
// when timer >= react x AnyTargetTimerMin; or when the target is a human's
// and timer >= react x HumanTargetTimerMin; or when a lane is clear and timer
// >= react x FreeTargetTimerMin. Lane A is the line from the bot to mate A
// on the layers of PlayerLayerMask, lane B the line to mate B on the layer
// "Player" (both towards the mates' slots, not the pass target); a lane is
// clear when everything on it is of the bot's side. An empty mask meets
// nothing, so lane A is then clear; a map collider on a lane blocks it.
class CheckValidPassTarget : public GameDecision {
 public:
  sim::FP FreeTargetTimerMin = sim::fp::Half;
  sim::FP HumanTargetTimerMin = sim::FP::FromRaw(49152);  // 0.75
  sim::FP AnyTargetTimerMin = sim::fp::One;
  sim::LayerMask PlayerLayerMask;

  void VisitFields(sim::FieldVisitor& v) override;
  void Loaded(const sim::AssetDB& assets) override;
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;

 private:
  sim::LayerMask player_;
};

// Whether the pass line is open: three rays on the layer "Player", each as
// long as the distance to the pass target, from the bot towards the target
// and turned by +5 and -5 degrees; true when they meet nothing but the bot
// and its target. False without a target, or when the target has no position.
class DoIHaveAFreeTarget : public GameDecision {
 public:
  void Loaded(const sim::AssetDB& assets) override;
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;

 private:
  sim::LayerMask player_;
};

}  // namespace ts::bot_nodes
