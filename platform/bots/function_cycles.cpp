#include "platform/bots/function_cycles.h"

#include <algorithm>
#include <map>

namespace bots {

std::string FindFunctionCycle(const std::vector<FunctionEdges>& functions) {
  std::map<uint64_t, size_t> index;
  for (size_t i = 0; i < functions.size(); ++i) index.emplace(functions[i].id, i);

  // Depth-first, iterative so that a long chain cannot exhaust the stack.
  enum Mark : uint8_t { kNew, kOpen, kDone };
  std::vector<Mark> mark(functions.size(), kNew);
  struct Frame {
    size_t node;
    size_t next;
  };
  for (size_t start = 0; start < functions.size(); ++start) {
    if (mark[start] != kNew) continue;
    std::vector<Frame> path{{start, 0}};
    mark[start] = kOpen;
    while (!path.empty()) {
      Frame& top = path.back();
      const auto& inputs = functions[top.node].inputs;
      if (top.next == inputs.size()) {
        mark[top.node] = kDone;
        path.pop_back();
        continue;
      }
      auto it = index.find(inputs[top.next++]);
      if (it == index.end()) continue;
      size_t to = it->second;
      if (mark[to] == kOpen) {
        auto from = std::find_if(path.begin(), path.end(), [&](const Frame& f) { return f.node == to; });
        std::string text = "a cycle of function nodes: ";
        for (auto f = from; f != path.end(); ++f) text += functions[f->node].name + " -> ";
        return text + functions[to].name;
      }
      if (mark[to] == kNew) {
        mark[to] = kOpen;
        path.push_back({to, 0});
      }
    }
  }
  return {};
}

}  // namespace bots
