// The loader's check that function nodes never feed themselves: a function's
// parameters may be bound to other functions, and a cycle would recurse
// without end on the first resolution.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace bots {

// The ids along one cycle that leaves `start` and comes back to it, `start`
// first and last ({a, b, a}); empty when no path leads back. `inputs` gives
// the functions a function's parameters are bound to. The walk is iterative,
// so a long chain cannot exhaust the stack.
std::vector<uint64_t> FindCycleThrough(uint64_t start, const std::function<std::vector<uint64_t>(uint64_t)>& inputs);

}  // namespace bots
