#include "platform/bots/function_cycles.h"

#include <set>

namespace bots {

std::vector<uint64_t> FindCycleThrough(uint64_t start, const std::function<std::vector<uint64_t>(uint64_t)>& inputs) {
  struct Step {
    uint64_t id;
    std::vector<uint64_t> next;
    size_t i = 0;
  };
  std::set<uint64_t> seen{start};
  std::vector<Step> path;
  path.push_back({start, inputs(start)});
  while (!path.empty()) {
    Step& top = path.back();
    if (top.i == top.next.size()) {
      path.pop_back();
      continue;
    }
    uint64_t to = top.next[top.i++];
    if (to == start) {
      std::vector<uint64_t> cycle;
      for (const Step& s : path) cycle.push_back(s.id);
      cycle.push_back(start);
      return cycle;
    }
    // A node already explored either led nowhere back or is on the path now
    // (a cycle that does not pass through start): neither needs a second walk.
    if (seen.insert(to).second) path.push_back({to, inputs(to)});
  }
  return {};
}

}  // namespace bots
