// The loader's check that function nodes never feed themselves: a function's
// parameters may be bound to other functions, and a cycle would recurse
// without end on the first resolution.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bots {

struct FunctionEdges {
  uint64_t id = 0;               // the function node
  std::string name;              // for the error text (its path)
  std::vector<uint64_t> inputs;  // functions its parameters are bound to
};

// Empty when the graph has no cycle; otherwise a text that walks one cycle,
// e.g. "a cycle of function nodes: a.json -> b.json -> a.json". Inputs that
// name no listed function are ignored here (a dangling reference is the
// loader's own error).
std::string FindFunctionCycle(const std::vector<FunctionEdges>& functions);

}  // namespace bots
