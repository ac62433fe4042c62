// The toolkit's components. They are plain records in the frame: copied,
// hashed and dumped with it, and holding no pointers.
#pragma once

#include <cstdint>

#include "platform/sim/fp.h"

namespace bots {

// How deep a graph's machines may nest. The content loader refuses deeper
// graphs, so a running agent never needs more.
inline constexpr int kMaxLevels = 8;

// A hierarchical state machine's progress for one entity. Level 0 is the
// root machine; level l + 1 is the child machine of the level-l state.
struct StateMachineAgent {
  sim::AssetRef root;
  sim::AssetRef config;   // the configuration set; empty: every lookup gives its default
  uint32_t generation;    // counts Inits, so an Update notices being replaced mid-step
  int32_t started;        // 0 until the first Update has entered the initial states
  int32_t levelCount;     // active levels; 0 when the root could not be found
  int32_t reserved;
  int32_t states[kMaxLevels];   // active state of each level, an index into the root's states
  sim::FP times[kMaxLevels];    // time each level has spent in its current state
};

// Typed entries in the frame heap; see blackboard.h.
struct AIBlackboard {
  uint32_t entries;  // frame-heap list handle; 0: not allocated
  uint32_t reserved;
};

// The other agent kinds keep their component slots (and so the game's
// component indices) but carry nothing yet.
struct BehaviourTreeAgent {
  uint32_t reserved;
};
struct GoalPlannerAgent {
  uint32_t reserved;
};
struct UtilityAgent {
  uint32_t reserved;
};

}  // namespace bots
