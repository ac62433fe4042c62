// The bot toolkit's five component types, which the game registers among its
// own. Until the toolkit's types are in the build, plain placeholders hold
// their type indices.
#pragma once

#include <cstdint>

namespace ts::toolkit {

struct AIBlackboard {
  uint32_t reserved = 0;
};
struct BehaviourTreeAgent {
  uint32_t reserved = 0;
};
struct GoalPlannerAgent {
  uint32_t reserved = 0;
};
struct StateMachineAgent {
  uint32_t reserved = 0;
};
struct UtilityAgent {
  uint32_t reserved = 0;
};

}  // namespace ts::toolkit
