#include "platform/sim/button.h"

#include <gtest/gtest.h>

#include <string>

namespace sim {
namespace {

// Steps a button from tick 1 through a sequence of down (D) and up (.) values
// and writes what it reports each tick: P pressed, R released, d down, - up.
std::string Play(const std::string& downs) {
  Button b;
  std::string seen;
  for (size_t i = 0; i < downs.size(); ++i) {
    b.Step(static_cast<int32_t>(i + 1), downs[i] == 'D');
    seen += b.WasPressed() ? 'P' : b.WasReleased() ? 'R' : b.IsDown() ? 'd' : '-';
    EXPECT_FALSE(b.WasPressed() && b.WasReleased());
  }
  return seen;
}

TEST(Button, EdgesLastExactlyOneTick) {
  struct Case {
    const char* downs;
    const char* seen;
  };
  const Case cases[] = {
      {"DDD.", "PddR"},      // held three ticks from the very first tick
      {"..DD..", "--PdR-"},  // a later press
      {"D.D", "PRP"},        // released and pressed again at once
      {"....", "----"},      // never touched: no release reported either
  };
  for (const Case& c : cases) EXPECT_EQ(Play(c.downs), c.seen) << c.downs;
}

TEST(Button, IsDownWhileHeldAndUntouchedIsUp) {
  Button b;
  EXPECT_FALSE(b.IsDown() || b.WasPressed() || b.WasReleased());
  for (int32_t t = 1; t <= 3; ++t) {
    b.Step(t, true);
    EXPECT_TRUE(b.IsDown());
    EXPECT_EQ(b.WasPressed(), t == 1);
  }
  EXPECT_TRUE(Button::FromDown(true).IsDown());
  EXPECT_FALSE(Button::FromDown(false).IsDown());
}

}  // namespace
}  // namespace sim
