#include "platform/sim/system_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace sim {
namespace {

struct Mover : System {
  Mover() : System("Mover") {}
};
struct Kicker : System {
  Kicker() : System("Kicker") {}
};
struct FastKicker : Kicker {};

std::vector<std::unique_ptr<System>> Systems(std::initializer_list<System*> systems) {
  std::vector<std::unique_ptr<System>> out;
  for (System* s : systems) out.emplace_back(s);
  return out;
}

// Find keeps its answers per type; they must stay each list's own, and a
// type missing from one list must not borrow another list's system.
TEST(SystemListFind, EachListAnswersForItsOwnSystems) {
  auto* moverA = new Mover;
  auto* fastA = new FastKicker;
  auto* kickerA = new Kicker;
  const SystemList a(Systems({moverA, fastA, kickerA}));
  auto* moverB = new Mover;
  const SystemList b(Systems({moverB}));

  for (int round = 0; round < 2; ++round) {  // the first answers, then the kept ones
    SCOPED_TRACE(round);
    EXPECT_EQ(a.Find<Mover>(), moverA);
    EXPECT_EQ(b.Find<Mover>(), moverB);
    EXPECT_EQ(a.Find<Kicker>(), fastA);  // the first of the type or derived from it
    EXPECT_EQ(a.Find<FastKicker>(), fastA);
    EXPECT_EQ(b.Find<Kicker>(), nullptr);
    EXPECT_EQ(b.Find<FastKicker>(), nullptr);
    EXPECT_EQ(a.Find<System>(), moverA);
  }
}

}  // namespace
}  // namespace sim
