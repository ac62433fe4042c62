// For tests of the shipped tutorial: content/ loaded with the tutorial's
// match settings, a local session (with the sync test when asked) and the
// scripted learner in slot 0, the tutorial's events as they are delivered.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sim/session/local_session.h"
#include "simulation/session/content_test_fixture.h"
#include "simulation/events/events.h"
#include "simulation/map/map.h"
#include "simulation/session/match_session.h"
#include "simulation/training/tutorial_learner.h"
#include "simulation/training/tutorial_settings.h"

namespace ts::test {

class TutorialRun {
 public:
  explicit TutorialRun(int32_t syncTestTicks = 0) {
    const auto errors = ContentFiles().Load(assets_);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
    const auto frozen = assets_.Freeze();
    EXPECT_TRUE(frozen.empty()) << Joined(frozen);
    setup_.assets = &assets_;
    setup_.config.Seed = 77;
    ApplyTutorialSettings(setup_.config);
    if (const Map* map = assets_.FindAsset<Map>(setup_.config.Map)) setup_.mapColliders = map->StaticColliders();
    sim::SessionSetup s = MakeSessionSetup(setup_);
    s.syncTestTicks = syncTestTicks;
    s.checksumInterval = 1;
    s.onVerifiedChecksum = [this](int32_t tick, uint64_t checksum) {
      if (tick >= 1) checksums_.push_back(checksum);
    };
    session_ = std::make_unique<sim::LocalSession>(std::move(s));
    sim::EventDispatcher& d = session_->Events();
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
    session_->SetConnected(learner_.Slot(), true);
  }

  // One tick with the learner's move; false when the session stopped.
  bool Tick() {
    const int32_t next = session_->VerifiedTick() + 1;
    const LearnerMove move = learner_.Next(session_->Verified());
    uint8_t wire[Input::kWireBytes] = {};
    EncodeInputWire(move.input, wire);
    session_->SetInput(learner_.Slot(), wire);
    if (next == 3) session_->SetPlayerRecord(learner_.Slot(), learner_.Record());
    if (move.exhaustedDialogue) session_->SendCommand(learner_.Slot(), CommandExhaustedDialogue{});
    if (move.emote) session_->SendCommand(learner_.Slot(), *move.emote);
    return session_->Tick();
  }

  const sim::Frame& Frame() const { return session_->Verified(); }
  sim::LocalSession& Session() { return *session_; }
  const std::vector<std::string>& Events() const { return events_; }
  const std::vector<uint64_t>& Checksums() const { return checksums_; }
  bool Completed() const { return completed_; }
  bool MatchEnded() const { return matchEnded_; }

 private:
  // "StepStarted 6/2" for the step of goal 6 with two sub-steps done.
  void Note(const std::string& what, const TrainingStep& step) {
    events_.push_back(what + " " + std::to_string(static_cast<int32_t>(step.trainingGoal)) + "/" +
                      std::to_string(step.currentSubStep));
  }

  sim::AssetDB assets_;
  MatchSetup setup_;
  std::unique_ptr<sim::LocalSession> session_;
  TutorialLearner learner_{0};
  std::vector<std::string> events_;
  std::vector<uint64_t> checksums_;
  bool completed_ = false;
  bool matchEnded_ = false;
};

}  // namespace ts::test
