// The tutorial's content: what the loader refuses, what the shipped tutorial
// holds, and settings that name no tutorial.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/sim/session/local_session.h"
#include "simulation/session/content_test_fixture.h"
#include "simulation/session/match_session.h"
#include "simulation/training/training_system.h"
#include "simulation/training/training_tutorial.h"
#include "simulation/training/tutorial_settings.h"
#include "simulation/training/waypoint_system.h"

namespace ts {
namespace {

// Wraps one step in the smallest tutorial, which is why the expected error fields all begin with
// trainingSteps[0].
std::string Tutorial(const std::string& step) {
  return R"({"$type": "TrainingTutorial", "trainingSteps": [)" + step + "]}";
}

TEST(TrainingContent, TheLoaderRefusesStepsThatCouldNeverComplete) {
  // Each case is a step, the field blamed and a fragment of the message. The path first_run has 3
  // waypoints, so 2 sub-steps do not fit it, and a text of 71 characters is one over the limit.
  const struct {
    std::string step;
    std::string field;
    std::string message;
  } cases[] = {
      {R"({"trainingGoal": "Emote", "nbSubsteps": 0})", "trainingSteps[0].nbSubsteps", "must be 1 or more"},
      {R"({"trainingGoal": "CharacterTackle", "nbSubsteps": 1})", "trainingSteps[0].trainingGoal", "reported by nothing"},
      {R"({"trainingGoal": "PathCompleted", "nbSubsteps": 2, "waypointData": "tutorial/paths/first_run"})",
       "trainingSteps[0].waypointData", "holds 3 waypoints for 2 sub-steps"},
      {R"({"trainingGoal": "PathCompleted", "nbSubsteps": 1})", "trainingSteps[0].waypointData", "needs a path"},
      {R"({"trainingGoal": "Emote", "nbSubsteps": 1, "trainingGoalText": ")" + std::string(71, 'x') + R"("})",
       "trainingSteps[0].trainingGoalText", "70"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    // The bad file is added to the shipped content, so the reference to first_run resolves and the
    // waypoint count itself is what fails.
    test::ContentFiles files;
    files.Add("tutorial/bad.json", Tutorial(c.step));
    sim::AssetDB assets;
    auto errors = files.Load(assets);
    // A refusal may come from either stage; Freeze is tried only when Load had nothing to report.
    if (errors.empty()) errors = assets.Freeze();
    EXPECT_TRUE(test::ReportsError(errors, "tutorial/bad.json", c.field, c.message));
  }
}

TEST(TrainingContent, TheShippedTutorialTeachesEveryGoalButTheTackle) {
  sim::AssetDB assets;
  const auto errors = test::ContentFiles().Load(assets);
  ASSERT_TRUE(errors.empty()) << test::Joined(errors);
  ASSERT_TRUE(assets.Freeze().empty());
  const auto* tutorial = assets.FindAsset<TrainingTutorial>(sim::AssetRefFromPath("tutorial/tutorial"));
  ASSERT_NE(tutorial, nullptr);
  // A set, because several steps may teach the same goal and only distinct goals are counted.
  std::set<ETrainingGoals> goals;
  for (const TrainingStep& step : tutorial->Steps()) {
    goals.insert(step.trainingGoal);
    EXPECT_FALSE(step.dialogueDataStep.IsEmpty());
    EXPECT_FALSE(step.trainingGoalText.View().empty());
  }
  // The same 13 goals that have a case in the goals test.
  EXPECT_EQ(goals.size(), 13u);
  EXPECT_EQ(goals.count(ETrainingGoals::CharacterTackle), 0u);
}

TEST(TrainingContent, SettingsNamingNoTrainingModeStopTheMatchAtSetUp) {
  sim::AssetDB assets;
  ASSERT_TRUE(test::ContentFiles().Load(assets).empty());
  ASSERT_TRUE(assets.Freeze().empty());
  MatchSetup setup;
  setup.assets = &assets;
  // Must come before the next line, which replaces the training mode among these settings.
  ApplyTutorialSettings(setup.config);
  // The reference names a real asset of the wrong type, so it is the type that is refused and not
  // a missing path.
  setup.config.trainingMode = sim::AssetRefFromPath("tutorial/mode");  // a game mode
  sim::LocalSession session(MakeSessionSetup(setup));
  // The failure shows as a false Tick with the reason kept in Error(); it does not reach the test
  // as an exception.
  EXPECT_FALSE(session.Tick());
  EXPECT_THAT(sim::Describe(session.Error()), ::testing::HasSubstr("names no TrainingMode"));
}

// The tutorial's systems, counting what reaches them.
struct Heard {
  // Both counting systems add to this one number, so a tick that updates both adds 2.
  int32_t updates = 0;
  int32_t signals = 0;
};
// Counts and then calls the base class, so the tutorial plays on as it would with the plain
// system.
class CountingWaypoints final : public WaypointSystem {
 public:
  explicit CountingWaypoints(Heard& heard) : heard_(heard) {}
  void Update(sim::Frame& f) override {
    ++heard_.updates;
    WaypointSystem::Update(f);
  }
  void OnWaypointTriggered(sim::Frame& f, sim::EntityRef w, sim::EntityRef e) override {
    ++heard_.signals;
    WaypointSystem::OnWaypointTriggered(f, w, e);
  }

 private:
  // Refers to the caller's counter, which must outlive the session that owns this system.
  Heard& heard_;
};
class CountingTraining final : public TrainingSystem {
 public:
  explicit CountingTraining(Heard& heard) : heard_(heard) {}
  void Update(sim::Frame& f) override {
    ++heard_.updates;
    TrainingSystem::Update(f);
  }
  void OnGameStateChanged(sim::Frame& f, EGameState o, EGameState n) override {
    ++heard_.signals;
    TrainingSystem::OnGameStateChanged(f, o, n);
  }
  void OnBallChangeOwner(sim::Frame& f, sim::EntityRef b, sim::EntityRef o, sim::EntityRef n) override {
    ++heard_.signals;
    TrainingSystem::OnBallChangeOwner(f, b, o, n);
  }

 private:
  Heard& heard_;
};

// Plays 600 ticks of the same content match; the training mode set here is the only difference
// between the two runs.
Heard PlayWithCountingSystems(bool tutorial) {
  sim::AssetDB assets;
  MatchSetup setup;
  test::SetUpContentMatch(assets, setup);
  if (tutorial) setup.config.trainingMode = sim::AssetRefFromPath("tutorial/tutorial");
  // Declared before the session, so it is destroyed after the systems that refer to it.
  Heard heard;
  sim::SessionSetup s = MakeSessionSetup(setup);
  // These positions must match the order of the systems in MakeSessionSetup. If that order shifts,
  // the counting systems would push out others and the plain ones would run beside them.
  s.systems[21] = std::make_unique<CountingWaypoints>(heard);
  s.systems[22] = std::make_unique<CountingTraining>(heard);
  sim::LocalSession session(std::move(s));
  for (int32_t tick = 0; tick < 600; ++tick) EXPECT_TRUE(session.Tick());
  return heard;
}

TEST(TrainingContent, AnOrdinaryMatchNeverReachesTheTutorialsSystems) {
  const Heard ordinary = PlayWithCountingSystems(false);
  EXPECT_EQ(ordinary.updates, 0);
  EXPECT_EQ(ordinary.signals, 0);
  const Heard tutorial = PlayWithCountingSystems(true);
  // Two systems updated in each of 600 ticks make 1200. The signals depend on how play goes, so
  // they are only required to occur.
  EXPECT_EQ(tutorial.updates, 2 * 600);
  EXPECT_GT(tutorial.signals, 0);
}

}  // namespace
}  // namespace ts
