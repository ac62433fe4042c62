/*
 * Plays a scripted match up to tick 1600 and prints what was heard at five chosen ticks, followed
 * by the state changes, for reading.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulation/match_flow_test_fixture.h"

namespace ts {
namespace {

using test::ScriptedMatch;
using ::testing::ElementsAre;

TEST(MatchFlowTest, Smoke) {
  ScriptedMatch m;
  m.TickTo(1600);
  for (int t : {0, 1, 902, 1203, 1263}) { std::printf("-- %d\n", t); for (const auto& s : m.Heard(t)) std::printf("%s\n", s.c_str()); }
  for (auto [t, s] : m.StateChanges()) std::printf("%d %d\n", t, static_cast<int>(s));
}

}  // namespace
}  // namespace ts
