/*
 * Checks the system list directly and then through sessions that tick once. The first test
 * compares names and enabled flags by position, the second appends a probe system to read the game
 * mode while a tick runs, and the third feeds in unusable game modes. Bad settings are expected to
 * be refused twice: when the session setup is made, and again at the first tick if the systems
 * were built around that check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sim/session/local_session.h"
#include "simulation/ball/backboard_system.h"
#include "simulation/ball/ball_signals_system.h"
#include "simulation/ball/ball_system.h"
#include "simulation/character/character_signals_system.h"
#include "simulation/character/grab_ball_system.h"
#include "simulation/character/kick_signals_system.h"
#include "simulation/character/separation_system.h"
#include "simulation/match/badge_system.h"
#include "simulation/match/game_system.h"
#include "simulation/match/goal_system.h"
#include "simulation/match/on_fire_system.h"
#include "simulation/match/score_system.h"
#include "simulation/match/spawn_system.h"
#include "simulation/match/team_system.h"
#include "simulation/session/match_test_fixture.h"
#include "simulation/session/system_setup.h"

namespace ts {
namespace {

TEST(SystemSetup, TheFixedListInOrder) {
  test::TestMatch match;
  const std::vector<std::string> names = {
      "PhysicsSystem2D",  "DebugCommandSystem",     "EntityPrototypeSystem", "PlayerConnectionSystem",
      "GameSystem",       "ControllerSystem",       "TeamSystem",            "ScoreSystem",
      "SpawnSystem",      "BadgeSystem",            "GoalSystem",            "BallSignalsSystem",
      "CharacterSignalsSystem", "KickSignalsSystem", "BallSystem",           "CharacterSystem",
      "GrabBallSystem",   "BackboardSystem",        "SeparationSystem",      "EmoteSystem",
      "OnFireSystem",     "WaypointSystem",         "TrainingSystem"};
  const auto systems = SystemSetup::CreateSystems(match.setup);
  // Stops the test on a wrong size, since the loop below indexes names by the position in systems.
  ASSERT_EQ(systems.size(), static_cast<size_t>(kSystemCount));
  for (size_t i = 0; i < systems.size(); ++i) {
    EXPECT_EQ(systems[i]->Name(), names[i]) << "position " << i;
    // Positions 0 to 20 must start enabled, and 21 and 22 disabled.
    EXPECT_EQ(systems[i]->StartsEnabled(), i < 21) << names[i];
  }

  // In a running match the two tutorial systems stay off, the rest on.
  sim::LocalSession session(MakeSessionSetup(match.setup));
  ASSERT_TRUE(session.Tick()) << sim::Describe(session.Error());
  for (int i = 0; i < kSystemCount; ++i)
    EXPECT_EQ(session.Verified().IsSystemEnabled(i), i < 21) << names[static_cast<size_t>(i)];
}

// Reads the game mode from inside a tick.
class GameModeProbe : public sim::System {
 public:
  GameModeProbe() : System("GameModeProbe") {}
  // The lookup needs the frame of a running tick, so the results are kept in members for the test
  // to compare afterwards.
  void Update(sim::Frame& f) override {
    plain = GameSystem::GetGameMode(f);
    football = GameSystem::GetGameMode<FootballGameMode>(f);
  }
  const GameMode* plain = nullptr;
  const FootballGameMode* football = nullptr;
};

TEST(SystemSetup, GameModeOfTheMatch) {
  test::TestMatch match;
  sim::SessionSetup setup = MakeSessionSetup(match.setup);
  auto probe = std::make_unique<GameModeProbe>();
  // Ownership moves into the setup and then into the session, so this raw pointer is the test's
  // way back to the probe; it is valid only while the session lives.
  GameModeProbe* p = probe.get();
  setup.systems.push_back(std::move(probe));
  sim::LocalSession session(std::move(setup));
  ASSERT_TRUE(session.Tick());
  // Compares addresses: the tick must see the very object held in the asset set. The null check
  // that follows is needed because two failed lookups would also compare equal.
  EXPECT_EQ(p->football, match.assets.FindAsset<FootballGameMode>(match.setup.config.gameMode));
  EXPECT_NE(p->football, nullptr);
  EXPECT_EQ(p->plain, p->football);
  // Outside a tick the frame is bound to no match.
  EXPECT_EQ(GameSystem::GetGameMode(session.Verified()), nullptr);
}

TEST(SystemSetup, AMatchNeedsAFootballGameMode) {
  test::TestMatch match;
  struct Case {
    sim::AssetRef gameMode;
    const char* error;
  };
  // The cases are an asset that exists but has the wrong type, the default reference, reported as
  // asset 0, and an id that resolves to nothing.
  for (const Case& c : {Case{sim::AssetRefFromPath("modes/plain"), "'modes/plain' (a GameMode) is not a FootballGameMode"},
                        Case{{}, "asset 0 (no such asset) is not a FootballGameMode"},
                        Case{{42}, "asset 42 (no such asset)"}}) {
    // Changes a copy, because match.setup has to stay valid for the session setup made further
    // down.
    MatchSetup bad = match.setup;
    bad.config.gameMode = c.gameMode;
    EXPECT_NE(CheckMatchSettings(bad.config, match.assets).find(c.error), std::string::npos);
    try {
      MakeSessionSetup(bad);
      // Reached only if no exception was thrown. An exception of another type is not caught here
      // and fails the test as well.
      ADD_FAILURE() << c.error;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }

    // A session set up around the check still refuses to start, on every device alike.
    sim::SessionSetup setup = MakeSessionSetup(match.setup);
    // Swaps in systems built from the bad settings while the rest of the setup stays valid. They
    // may refer to bad, which is declared before the session and so outlives it.
    setup.systems = SystemSetup::CreateSystems(bad);
    sim::LocalSession session(std::move(setup));
    // At this stage the failure comes back as a false result and a stored error, not as an
    // exception.
    EXPECT_FALSE(session.Tick());
    EXPECT_NE(session.Error().message.find(c.error), std::string::npos) << session.Error().message;
  }
}

}  // namespace
}  // namespace ts
