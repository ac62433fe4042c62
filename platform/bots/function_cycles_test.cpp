/*
 * Checks the cycle search on small graphs written as adjacency maps, where a node absent from the
 * map has no inputs, and on a chain long enough to show that the walk does not recurse.
 */
#include "platform/bots/function_cycles.h"

#include <gtest/gtest.h>

#include <map>

namespace bots {
namespace {

TEST(FunctionCycles, FindsTheCycleThroughTheStart) {
  using Graph = std::map<uint64_t, std::vector<uint64_t>>;
  struct Case {
    const char* what;
    Graph graph;
    std::vector<uint64_t> cycle;  // from node 1
  };
  // In the last row the walk goes 1, 2, 3, finds 2 already seen, drops 3, then reaches 1 through
  // 4: the dead branch must not appear in the result.
  const Case cases[] = {
      {"chain", {{1, {2}}, {2, {3}}}, {}},
      {"diamond: one input shared by two parameters", {{1, {2, 3}}, {2, {4}}, {3, {4}}}, {}},
      {"dangling input", {{1, {9}}}, {}},
      {"self", {{1, {1}}}, {1, 1}},
      {"two", {{1, {2}}, {2, {1}}}, {1, 2, 1}},
      {"a cycle elsewhere does not pass through the start", {{1, {2}}, {2, {3}}, {3, {2}}}, {}},
      {"back to the start behind a side cycle", {{1, {2}}, {2, {3, 4}}, {3, {2}}, {4, {1}}}, {1, 2, 4, 1}},
  };
  for (const Case& c : cases) {
    auto inputs = [&](uint64_t id) {
      auto it = c.graph.find(id);
      return it == c.graph.end() ? std::vector<uint64_t>{} : it->second;
    };
    EXPECT_EQ(FindCycleThrough(1, inputs), c.cycle) << c.what;
  }
}

TEST(FunctionCycles, LongChainDoesNotExhaustTheStack) {
  const uint64_t n = 200000;
  auto open = [&](uint64_t id) { return id < n ? std::vector<uint64_t>{id + 1} : std::vector<uint64_t>{}; };
  EXPECT_TRUE(FindCycleThrough(1, open).empty());
  // The last node points back to 1, so the cycle holds all n nodes plus the repeated start.
  auto closed = [&](uint64_t id) { return std::vector<uint64_t>{id < n ? id + 1 : 1}; };
  EXPECT_EQ(FindCycleThrough(1, closed).size(), n + 1);
}

}  // namespace
}  // namespace bots
