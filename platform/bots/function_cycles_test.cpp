#include "platform/bots/function_cycles.h"

#include <gtest/gtest.h>

namespace bots {
namespace {

TEST(FunctionCycles, FindsCyclesAndAcceptsSharedInputs) {
  struct Case {
    const char* what;
    std::vector<FunctionEdges> graph;
    std::string error;
  };
  const Case cases[] = {
      {"chain", {{1, "a", {2}}, {2, "b", {3}}, {3, "c", {}}}, ""},
      {"diamond: one input shared by two parameters", {{1, "a", {2, 3}}, {2, "b", {4}}, {3, "c", {4}}, {4, "d", {}}}, ""},
      {"dangling input is not a cycle", {{1, "a", {9}}}, ""},
      {"self", {{1, "a", {1}}}, "a cycle of function nodes: a -> a"},
      {"two", {{1, "a", {2}}, {2, "b", {1}}}, "a cycle of function nodes: a -> b -> a"},
      {"cycle behind a clean prefix",
       {{1, "a", {2}}, {2, "b", {3}}, {3, "c", {4}}, {4, "d", {2}}},
       "a cycle of function nodes: b -> c -> d -> b"},
  };
  for (const Case& c : cases) EXPECT_EQ(FindFunctionCycle(c.graph), c.error) << c.what;
}

TEST(FunctionCycles, LongChainDoesNotExhaustTheStack) {
  std::vector<FunctionEdges> graph;
  for (uint64_t i = 1; i <= 200000; ++i) graph.push_back({i, "f", {i + 1}});
  EXPECT_EQ(FindFunctionCycle(graph), "");
  graph.back().inputs = {1};
  EXPECT_NE(FindFunctionCycle(graph), "");
}

}  // namespace
}  // namespace bots
