// For tests of the shipped tutorial: the match bench on content/ with the
// tutorial's match settings (TutorialContent, which the step-machinery
// fixture shares), the sync test when asked, no script system, and the
// scripted learner in slot 0; the tutorial's events as they are delivered.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/session/local_session.h"
#include "simulation/events/events.h"
#include "simulation/map/map.h"
#include "simulation/session/content_test_fixture.h"
#include "simulation/session/match_session.h"
#include "simulation/session/script_test_fixture.h"
#include "simulation/training/tutorial_learner.h"
#include "simulation/training/tutorial_settings.h"

namespace ts::test {

// The tutorial's match on content/, with `seed`: `add` puts assets of the
// test's own in before the set is frozen.
inline BenchContent TutorialContent(int32_t seed, std::function<void(sim::AssetDB&)> add = {}) {
  return [seed, add = std::move(add)](sim::AssetDB& assets, MatchSetup& match) {
    const auto errors = ContentFiles().Load(assets);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
    if (add) add(assets);
    const auto frozen = assets.Freeze();
    EXPECT_TRUE(frozen.empty()) << Joined(frozen);
    match.config.Seed = seed;
    ApplyTutorialSettings(match.config);
    if (const Map* map = assets.FindAsset<Map>(match.config.Map)) match.mapColliders = map->StaticColliders();
  };
}

class TutorialRun : public BenchSession {
 public:
  explicit TutorialRun(int32_t syncTestTicks = 0) {
    Start({.content = TutorialContent(77), .scripted = false, .syncTestTicks = syncTestTicks});
    sim::EventDispatcher& d = Session().Events();
    d.Listen<EventStepStarted>([this](const EventStepStarted& e) { Note("StepStarted", e.trainingStep); });
    d.Listen<EventSubstepCompleted>([this](const EventSubstepCompleted& e) { Note("SubstepCompleted", e.trainingStep); });
    d.Listen<EventStepCompleted>([this](const EventStepCompleted& e) { Note("StepCompleted", e.trainingStep); });
    d.Listen<EventTrainingStarted>([this](const EventTrainingStarted&) { events_.push_back("TrainingStarted"); });
    d.Listen<EventTrainingCompleted>([this](const EventTrainingCompleted&) {
      events_.push_back("TrainingCompleted");
      completed_ = true;
    });
    d.Listen<EventOnGameStateChanged>([this](const EventOnGameStateChanged& e) {
      if (e.newState == EGameState::MatchEnding) matchEnded_ = true;
    });
    Session().SetConnected(learner_.Slot(), true);
  }
  ~TutorialRun() { Stop(); }

  // One tick with the learner's move; false when the session stopped.
  bool Tick() {
    sim::LocalSession& session = Session();
    const int32_t next = session.VerifiedTick() + 1;
    const LearnerMove move = learner_.Next(session.Verified());
    uint8_t wire[Input::kWireBytes] = {};
    EncodeInputWire(move.input, wire);
    session.SetInput(learner_.Slot(), wire);
    if (next == 3) session.SetPlayerRecord(learner_.Slot(), learner_.Record());
    if (move.exhaustedDialogue) session.SendCommand(learner_.Slot(), CommandExhaustedDialogue{});
    if (move.emote) session.SendCommand(learner_.Slot(), *move.emote);
    std::string ignored;
    return TryTick({}, ignored);
  }

  const std::vector<std::string>& Events() const { return events_; }
  const std::vector<uint64_t>& Checksums() const { return checksums; }
  bool Completed() const { return completed_; }
  bool MatchEnded() const { return matchEnded_; }

 private:
  // "StepStarted 6/2" for the step of goal 6 with two sub-steps done.
  void Note(const std::string& what, const TrainingStep& step) {
    events_.push_back(what + " " + std::to_string(static_cast<int32_t>(step.trainingGoal)) + "/" +
                      std::to_string(step.currentSubStep));
  }

  TutorialLearner learner_{0};
  std::vector<std::string> events_;
  bool completed_ = false;
  bool matchEnded_ = false;
};

}  // namespace ts::test
