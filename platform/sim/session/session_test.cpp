#include "platform/sim/session/local_session.h"
#include "platform/sim/session/predictive_session.h"
#include "platform/sim/session/toy_game.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(LocalSessionSmoke, Runs) {
  LocalSession s(toy::Setup(3));
  s.SetConnected(0, true);
  s.SetConnected(1, true);
  for (int t = 1; t <= 3000; ++t) {
    s.SetInput(0, toy::Bytes(toy::ScriptedInput(3, t, 0)));
    s.SetInput(1, toy::Bytes(toy::ScriptedInput(3, t, 1)));
    ASSERT_TRUE(s.Tick()) << Describe(s.Error());
  }
  EXPECT_EQ(s.VerifiedTick(), 300);
  std::printf("%s\n", s.Verified().Dump().c_str());
}

}  // namespace
}  // namespace sim
