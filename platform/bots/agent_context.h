// AgentContext: what the toolkit hands every node of an agent during one
// Update. The game's per-bot context extends it with the game's own fields
// (struct AIContext : bots::AgentContext { ... }); the toolkit fills only
// these. A context lives for one call and carries nothing between ticks.
#pragma once

#include "platform/bots/agent.h"
#include "platform/bots/blackboard.h"
#include "platform/bots/config_set.h"
#include "platform/sim/asset_db.h"

namespace bots {

struct AgentContext {
  const sim::AssetDB* assets = nullptr;
  StateMachineAgent* agent = nullptr;
  const ConfigSet* config = nullptr;   // none: every configuration lookup gives its default
  Blackboard blackboard;               // empty when the entity has no blackboard
  int32_t level = 0;                   // the hierarchy level of the node being run

  // Time the running node's level has spent in its current state.
  sim::FP StateTime() const { return agent ? agent->times[level] : sim::FP{}; }

  template <class T>
  T Config(AIKey key, T fallback) const { return ConfigValue<T>(config, key, fallback); }
};

}  // namespace bots
