// For tests of the step machinery: the tutorial match of content/ running a
// tutorial built in the test, with the learner's character linked (slot 0
// joins during the warm-up and never moves by itself), and two scripts the
// test may give (and a listening system of its own, last): `beforeTraining` runs every tick right before
// TrainingSystem, `afterTraining` right after it. The tutorial's events are
// kept as text in delivery order.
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
#include "simulation/training/training_system.h"
#include "simulation/training/training_tutorial.h"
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

class CodeTutorial {
 public:
  // `paths` are added as "test/path0", "test/path1" ... for the steps to name.
  explicit CodeTutorial(std::vector<TrainingStep_Prototype> steps, std::vector<WaypointData*> paths = {},
                        int32_t syncTestTicks = 0, std::unique_ptr<sim::System> listener = nullptr) {
    auto errors = ContentFiles().Load(assets_);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
    for (size_t i = 0; i < paths.size(); ++i)
      assets_.Add("test/path" + std::to_string(i), "WaypointData", std::unique_ptr<WaypointData>(paths[i]));
    auto tutorial = std::make_unique<TrainingTutorial>();
    tutorial->trainingSteps = std::move(steps);
    tutorial->initialPlayerPosition = {sim::FP::FromInt(-20), {}};
    const sim::AssetRef ref = assets_.Add("test/tutorial", "TrainingTutorial", std::move(tutorial));
    errors = assets_.Freeze();
    EXPECT_TRUE(errors.empty()) << Joined(errors);
    setup_.assets = &assets_;
    setup_.config.Seed = 5;
    ApplyTutorialSettings(setup_.config);
    setup_.config.trainingMode = ref;
    if (const Map* map = assets_.FindAsset<Map>(setup_.config.Map)) setup_.mapColliders = map->StaticColliders();

    sim::SessionSetup s = MakeSessionSetup(setup_);
    s.syncTestTicks = syncTestTicks;
    const auto training = s.systems.end() - 1;  // TrainingSystem, last of the list
    s.systems.insert(training, std::make_unique<ScriptHook>(beforeTraining));
    s.systems.push_back(std::make_unique<ScriptHook>(afterTraining));
    if (listener) s.systems.push_back(std::move(listener));
    session_ = std::make_unique<sim::LocalSession>(std::move(s));
    Listen();
    session_->SetConnected(0, true);
  }

  // Ticks until the match starts (the tutorial with it).
  void Start() {
    while (GameSystem::GetGameState(Frame()) < EGameState::MatchStarting) Tick();
  }
  bool Tick() {
    if (session_->VerifiedTick() + 1 == joinTick) session_->SetPlayerRecord(0, TutorialLearner(0).Record());
    if (before) before(*session_);
    return session_->Tick();
  }
  void Ticks(int32_t n) {
    for (int32_t i = 0; i < n; ++i) ASSERT_TRUE(Tick()) << sim::Describe(session_->Error());
  }

  const sim::Frame& Frame() const { return session_->Verified(); }
  sim::Frame& Mutable() { return const_cast<sim::Frame&>(session_->Verified()); }
  sim::LocalSession& Session() { return *session_; }
  const Training& TrainingOf() { return *Mutable().TryGetSingleton<Training>(); }
  sim::EntityRef Learner() { return TrainingOf().playerCharacterTraining; }
  // The tutorial events heard so far; cleared by Take.
  std::vector<std::string> Take() { return std::exchange(events_, {}); }

  // The learner's player record goes out at this tick.
  int32_t joinTick = 3;
  std::function<void(sim::Frame&)> beforeTraining;
  std::function<void(sim::Frame&)> afterTraining;
  // With the session, before each tick (inputs, commands).
  std::function<void(sim::LocalSession&)> before;

 private:
  static std::string Goal(const TrainingStep& s) {
    for (const sim::EnumName& n : EnumNames(s.trainingGoal))
      if (n.value == static_cast<int32_t>(s.trainingGoal)) return std::string(n.name);
    return "?";
  }
  void Note(const std::string& what, const TrainingStep& s) {
    events_.push_back(what + "(" + Goal(s) + " " + std::to_string(s.currentSubStep) + "/" +
                      std::to_string(s.nbSubsteps) + ")");
  }
  void Listen() {
    sim::EventDispatcher& d = session_->Events();
    d.Listen<EventStepStarted>([this](const EventStepStarted& e) { Note("StepStarted", e.trainingStep); });
    d.Listen<EventSubstepCompleted>([this](const EventSubstepCompleted& e) { Note("SubstepCompleted", e.trainingStep); });
    d.Listen<EventStepCompleted>([this](const EventStepCompleted& e) { Note("StepCompleted", e.trainingStep); });
    d.Listen<EventTrainingStarted>([this](const EventTrainingStarted&) { events_.push_back("TrainingStarted"); });
    d.Listen<EventTrainingCompleted>([this](const EventTrainingCompleted&) { events_.push_back("TrainingCompleted"); });
    d.Listen<EventHideUI>([this](const EventHideUI& e) {
      constexpr const char* kNames[] = {"Move", "Kick", "Tackle", "Emote"};
      events_.push_back(std::string("HideUI(") + (e.hide ? "true " : "false ") +
                        kNames[static_cast<int32_t>(e.elementToHide) & 3] + ")");
    });
  }

  sim::AssetDB assets_;
  MatchSetup setup_;
  std::unique_ptr<sim::LocalSession> session_;
  std::vector<std::string> events_;
};

// Reports a goal to the running tutorial, as TrainingSystem does.
inline bool Report(sim::Frame& f, ETrainingGoals goal) {
  return TrainingSystem::GetTrainingMode(f).IsCurrentSubstepCompleted(f, goal);
}

}  // namespace ts::test
