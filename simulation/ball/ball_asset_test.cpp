// What content must hold for the ball and kicks to run, and what a broken
// reference does in a tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/ball/ball_test_fixture.h"
#include "simulation/session/content_test_fixture.h"

namespace ts {
namespace {

using namespace sim::literals;

// Each case swaps one line of ball/ball.json for a value that has the right type but that the ball
// cannot play with. The load must report an error for that file and field, and must leave the
// database empty. The two layer mask cases also expect the map entity that clashes with the mask
// to be named.
TEST(BallAssetTest, ContentTheBallCannotPlayWithIsRefused) {
  struct Case {
    const char* what;
    std::string from, to;
    std::string field, message;
  };
  const Case cases[] = {
      {"the free ball bouncing off the board triggers", R"("ArenaLayerMask": ["Arena"])",
       R"("ArenaLayerMask": ["Arena", "Backboard"])", "ArenaLayerMask", "maps/pitch.json entities[4]"},
      {"the held ball pushed out of the goal areas", R"("HeldCollisionLayerMask": ["Arena"])",
       R"("HeldCollisionLayerMask": ["GoalArea"])", "HeldCollisionLayerMask", "maps/pitch.json entities[2]"},
      {"a dribble catch-up of 0", R"("BallInterpolationSpeedCatchup": 2)", R"("BallInterpolationSpeedCatchup": 0)",
       "BallInterpolationSpeedCatchup", "0"},
      {"a negative airborne homing angle", R"("MaxCorrectionAngleAir": 10)", R"("MaxCorrectionAngleAir": -1)",
       "MaxCorrectionAngleAir", ""},
  };
  for (const Case& c : cases) {
    test::ContentFiles content;
    content.Edit("ball/ball.json", c.from, c.to);
    sim::AssetDB db;
    const auto errors = content.Load(db);
    bool found = false;
    // One matching error is enough. A single edit may upset several checks, so other errors are
    // allowed and are printed only on failure.
    for (const sim::AssetError& e : errors)
      found |= e.file == "ball/ball.json" && e.field == c.field && e.message.find(c.message) != std::string::npos;
    EXPECT_TRUE(found) << c.what << "; got:\n" << test::Joined(errors);
    // Nothing else from the content may stay loaded either: one bad field refuses the whole set.
    EXPECT_EQ(db.Count(), 0u) << c.what;
  }
}

TEST(BallAssetTest, ABallOrKickNamingNoBehaviourStopsTheSession) {
  struct Case {
    const char* what;
    void (*breakIt)(sim::Frame&);
    const char* message;
  };
  const Case cases[] = {
      {"the ball's update", [](sim::Frame& f) { f.Get<Ball>(test::BallOf(f)).Behaviour = {}; }, "BallSystem"},
      {"a state change", [](sim::Frame& f) {
         // The signal is raised by hand straight after the reference is cleared, so the error must
         // name the signal's handler and not BallSystem, which the first case expects.
         f.Get<Ball>(test::BallOf(f)).Behaviour = {};
         signals::BallEnterState(f, test::BallOf(f), EBallState::Idle);
       }, "BallSignalsSystem"},
      {"a kick", [](sim::Frame& f) {
         Kick& kick = f.Get<Kick>(test::AddCharacter(f, {0_fp, 0_fp}, 0_fp, 0));
         kick.Behaviour = {};
         signals::ChargeKick(f, kick, 1_fp);
       }, "KickSignalsSystem"},
  };
  for (const Case& c : cases) {
    test::BallWorld w;
    // One sound tick comes first, which is why the verified tick must still read 1 after the
    // second one fails.
    w.Tick();
    std::string error;
    EXPECT_FALSE(w.TryTick(c.breakIt, error)) << c.what;
    EXPECT_NE(w.Session().Error().message.find(c.message), std::string::npos) << w.Session().Error().message;
    EXPECT_EQ(w.Session().VerifiedTick(), 1) << c.what;  // the broken tick never became a frame
  }
}

}  // namespace
}  // namespace ts
