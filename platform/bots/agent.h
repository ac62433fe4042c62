// The toolkit's components. They are plain records in the frame: copied,
// hashed and dumped with it, and holding no pointers. The game registers them
// with its other components (their indices are the game's to fix), using the
// options of components.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/bots/key.h"
#include "platform/sim/asset_ref.h"
#include "platform/sim/fp.h"
#include "platform/sim/frame_heap.h"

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
  int32_t states[kMaxLevels];   // active state of each level (an index into the root's states), -1 beyond
  sim::FP times[kMaxLevels];    // time each level has spent in its current state
};

// One typed blackboard value in the frame heap (the two words as in AIValue).
struct BlackboardEntry {
  AIKey key;
  int32_t type;  // ValueType
  int32_t reserved;
  int64_t a;
  int64_t b;
};

struct AIBlackboard {
  sim::FrameListRef<BlackboardEntry> entries;  // 0: not allocated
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

// Field hashes and dump lines, found by the frame's component registry.
uint64_t FieldHash(const StateMachineAgent& a);
uint64_t FieldHash(const AIBlackboard& b);
void AppendDump(std::string& out, const StateMachineAgent& a);

}  // namespace bots
