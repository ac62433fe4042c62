// For tests of the step machinery: the match bench on the tutorial match of
// content/ running a tutorial built in the test, with the learner's
// character linked (slot 0 joins during the warm-up and never moves by
// itself), and two scripts the test may give (and a listening system of its
// own, last): the bench's standing rules (SetRules) run every tick right
// before TrainingSystem, `afterTraining` right after it. The tutorial's
// events are kept as text in delivery order.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/session/local_session.h"
#include "simulation/events/events.h"
#include "simulation/map/enum_names.h"
#include "simulation/map/map.h"
#include "simulation/match/game_system.h"
#include "simulation/session/content_test_fixture.h"
#include "simulation/session/match_session.h"
#include "simulation/session/script_test_fixture.h"
#include "simulation/training/training_system.h"
#include "simulation/training/training_tutorial.h"
#include "simulation/training/tutorial_test_fixture.h"
#include "simulation/training/tutorial_learner.h"
#include "simulation/training/tutorial_settings.h"
#include "simulation/training/waypoint_data.h"

namespace ts::test {

// A step of a code-built tutorial.
inline TrainingStep_Prototype Step(ETrainingGoals goal, int32_t nbSubsteps, sim::FP delay = {}) {
  TrainingStep_Prototype s;
  s.trainingGoal = goal;
  s.nbSubsteps = nbSubsteps;
  s.substepDelayAction = delay;
  return s;
}

class ScriptHook : public sim::System {
 public:
  explicit ScriptHook(std::function<void(sim::Frame&)>& script) : System("ScriptHook"), script_(script) {}
  void Update(sim::Frame& f) override {
    if (script_) script_(f);
  }

 private:
  std::function<void(sim::Frame&)>& script_;
};

// The tutorial events the step tests follow, as texts; empty for any other.
inline std::string DescribeTutorialEvent(const sim::EventBase& e) {
  const auto step = [](const char* what, const TrainingStep& s) {
    std::string goal = "?";
    for (const sim::EnumName& n : EnumNames(s.trainingGoal))
      if (n.value == static_cast<int32_t>(s.trainingGoal)) goal = std::string(n.name);
    return std::string(what) + "(" + goal + " " + std::to_string(s.currentSubStep) + "/" +
           std::to_string(s.nbSubsteps) + ")";
  };
  switch (e.id) {
    case EventStepStarted::ID:
      return step("StepStarted", static_cast<const EventStepStarted&>(e).trainingStep);
    case EventSubstepCompleted::ID:
      return step("SubstepCompleted", static_cast<const EventSubstepCompleted&>(e).trainingStep);
    case EventStepCompleted::ID:
      return step("StepCompleted", static_cast<const EventStepCompleted&>(e).trainingStep);
    case EventTrainingStarted::ID:
      return "TrainingStarted";
    case EventTrainingCompleted::ID:
      return "TrainingCompleted";
    case EventHideUI::ID: {
      const auto& x = static_cast<const EventHideUI&>(e);
      constexpr const char* kNames[] = {"Move", "Kick", "Tackle", "Emote"};
      return std::string("HideUI(") + (x.hide ? "true " : "false ") +
             kNames[static_cast<int32_t>(x.elementToHide) & 3] + ")";
    }
    default:
      return {};
  }
}

class CodeTutorial : public BenchSession {
 public:
  // `paths` are added as "test/path0", "test/path1" ... for the steps to name.
  explicit CodeTutorial(std::vector<TrainingStep_Prototype> steps, std::vector<WaypointData*> paths = {},
                        int32_t syncTestTicks = 0, std::unique_ptr<sim::System> listener = nullptr) {
    sim::AssetRef tutorialRef;
    BenchSession::Start({.content = TutorialContent(5,
                                      [&](sim::AssetDB& assets) {
                                        for (size_t i = 0; i < paths.size(); ++i)
                                          assets.Add("test/path" + std::to_string(i), "WaypointData",
                                                     std::unique_ptr<WaypointData>(paths[i]));
                                        auto tutorial = std::make_unique<TrainingTutorial>();
                                        tutorial->trainingSteps = std::move(steps);
                                        tutorial->initialPlayerPosition = {sim::FP::FromInt(-20), {}};
                                        tutorialRef = assets.Add("test/tutorial", "TrainingTutorial", std::move(tutorial));
                                      }),
           .settings = [&](MatchSetup& match) { match.config.trainingMode = tutorialRef; },
           // The bench's script system right before TrainingSystem, last of the list.
           .script = {.name = "ScriptHook"},
           .scriptAt = -2,
           .arrange =
               [&](SystemLine& line) {
                 line.push_back(std::make_unique<ScriptHook>(afterTraining));
                 if (listener) line.push_back(std::move(listener));
               },
           .syncTestTicks = syncTestTicks,
           .describe = DescribeTutorialEvent});
    Session().SetConnected(0, true);
  }
  ~CodeTutorial() { Stop(); }

  // Ticks until the match starts (the tutorial with it).
  void Start() {
    while (GameSystem::GetGameState(Frame()) < EGameState::MatchStarting) Tick();
  }
  bool Tick() {
    if (Session().VerifiedTick() + 1 == joinTick) Session().SetPlayerRecord(0, TutorialLearner(0).Record());
    if (before) before(Session());
    std::string ignored;
    return TryTick({}, ignored);
  }
  void Ticks(int32_t n) {
    for (int32_t i = 0; i < n; ++i) ASSERT_TRUE(Tick()) << ErrorText();
  }

  sim::Frame& Mutable() { return F(); }
  const Training& TrainingOf() { return *F().TryGetSingleton<Training>(); }
  sim::EntityRef Learner() { return TrainingOf().playerCharacterTraining; }
  // The tutorial events heard so far; cleared by Take.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    for (auto& [tick, text] : log) out.push_back(std::move(text));
    log.clear();
    return out;
  }

  // The learner's player record goes out at this tick.
  int32_t joinTick = 3;
  // Every tick right after TrainingSystem (the bench's standing rules,
  // SetRules, run every tick right before it).
  std::function<void(sim::Frame&)> afterTraining;
  // With the session, before each tick (inputs, commands).
  std::function<void(sim::LocalSession&)> before;
};

// Reports a goal to the running tutorial, as TrainingSystem does.
inline bool Report(sim::Frame& f, ETrainingGoals goal) {
  return TrainingSystem::GetTrainingMode(f).IsCurrentSubstepCompleted(f, goal);
}

}  // namespace ts::test
