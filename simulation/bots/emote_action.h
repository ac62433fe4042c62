// EmoteAction: the bot shows one of its six emotes.
//   {"$type": "EmoteAction"}
// The six follow from the bot's NameIndex (1 for an entity without a Bot)
// by e := (31 e + 17) mod 48, the non-negative remainder: each bot keeps
// its own set of six out of the 48. One is picked by a draw in [0, 6) and
// raised as the event ShowEmote with the bot's team (-1 without one). No
// signal follows, so a bot's emote never counts for the tutorial.
#pragma once

#include <array>

#include "simulation/bots/node_params.h"

namespace ts::bot_nodes {

class EmoteAction : public GameAction {
 public:
  void Update(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// The six emote indexes of a seed, in the order the draw picks from.
std::array<int32_t, 6> EmoteSet(int32_t seed);

}  // namespace ts::bot_nodes
