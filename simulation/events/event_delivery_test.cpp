// The match's events on a predicting device: what is delivered from
// predicted frames, what the verified run delivers, confirms and cancels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sim/session/predictive_session.h"
#include "platform/sim/sim_error.h"
#include "platform/sim/tick_context.h"
#include "simulation/events/events.h"
#include "simulation/state/input.h"
#include "simulation/session/match_test_fixture.h"
#include "simulation/events/signals.h"

namespace ts {
namespace {

constexpr int32_t kRemote = 1;
const sim::EntityRef kGoal{1, 1}, kBall{2, 1}, kScorer{3, 1};

// While the remote player holds Dash: a goal, a jump, a restart and the same
// goal again every tick.
// Counts raises whose result does not match the frame (a synced event must
// give null exactly on predicted frames; a non-synced one never).
class Scorer : public sim::System {
 public:
  Scorer() : System("Scorer") {}
  void Update(sim::Frame& f) override {
    if (!GetPlayerInput(f, kRemote).IsDown(InputButtons::Dash)) return;
    const bool verified = sim::IsVerified(f);
    if ((events::OnGoal(f, kGoal, kBall, kScorer) != nullptr) != verified) ++wrongResults;
    if (events::CharacterJumped(f, kScorer) == nullptr) ++wrongResults;
    if ((events::OnMatchRestart(f) != nullptr) != verified) ++wrongResults;
    if ((events::OnGoal(f, kGoal, kBall, kScorer) != nullptr) != verified) ++wrongResults;
  }
  int wrongResults = 0;
};

sim::PlayerPacket Remote(int32_t tick, bool dash) {
  Input in;
  in.Dash = sim::Button::FromDown(dash);
  sim::PlayerPacket p;
  p.tick = tick;
  p.slot = kRemote;
  p.connected = true;
  EncodeInputWire(in, std::span<uint8_t, Input::kWireBytes>(p.input.data(), Input::kWireBytes));
  return p;
}

class Delivery : public ::testing::Test {
 protected:
  Delivery() {
    sim::SessionSetup setup = MakeSessionSetup(match_.setup);
    auto scorer = std::make_unique<Scorer>();
    scorer_ = scorer.get();
    setup.systems.push_back(std::move(scorer));
    sim::PredictionOptions o;
    o.localSlots = 0b01;
    o.remoteSlots = 1 << kRemote;
    session_ = std::make_unique<sim::PredictiveSession>(std::move(setup), o);

    sim::EventDispatcher& d = session_->Events();
    d.Listen<EventOnGoal>([this](const EventOnGoal& e) {
      EXPECT_EQ(e.goalEntity, kGoal);
      EXPECT_EQ(e.ballEntity, kBall);
      EXPECT_EQ(e.scorerEntity, kScorer);
      EXPECT_EQ(e.Game(), session_.get());
      ASSERT_NE(e.frame, nullptr);
      EXPECT_EQ(e.frame->Tick(), e.tick);
      Log("goal", e);
    });
    d.Listen<EventCharacterJumped>([this](const EventCharacterJumped& e) { Log("jumped", e); });
    d.Listen<EventOnMatchRestart>([this](const EventOnMatchRestart& e) { Log("restart", e); });
    d.ListenOutcome<sim::EventBase>([this](const sim::EventKey& k, sim::EventOutcome o) {
      log_.push_back(std::string(o == sim::EventOutcome::Confirmed ? "confirm " : "cancel ") +
                     GetEventType(k.id).name + " " + std::to_string(k.tick));
    });
  }

  void Log(const char* what, const sim::EventBase& e) {
    log_.push_back(std::string(what) + " " + std::to_string(e.tick) + (e.verified ? "" : " predicted"));
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log_);
    return out;
  }
  void Tick() { ASSERT_TRUE(session_->Tick()) << sim::Describe(session_->Error()); }

  test::TestMatch match_;
  Scorer* scorer_ = nullptr;
  std::unique_ptr<sim::PredictiveSession> session_;
  std::vector<std::string> log_;
};

using Lines = std::vector<std::string>;

TEST_F(Delivery, PredictedThenVerified) {
  session_->Receive(Remote(1, true));
  Tick();
  // Verified at once: everything delivered as final, nothing to settle. Two
  // identical synced events are two deliveries.
  EXPECT_EQ(Take(), (Lines{"goal 1", "jumped 1", "restart 1", "goal 1"}));

  // Ticks 2 and 3 repeat the remote player's Dash: only the jump is raised,
  // and it reaches listeners at once.
  Tick();
  Tick();
  EXPECT_EQ(Take(), (Lines{"jumped 2 predicted", "jumped 3 predicted"}));

  // Tick 2 confirmed as predicted: the goal and restart arrive once, the
  // jump is confirmed in its place, and tick 4 is predicted.
  session_->Receive(Remote(2, true));
  Tick();
  EXPECT_EQ(Take(),
            (Lines{"goal 2", "confirm EventCharacterJumped 2", "restart 2", "goal 2", "jumped 4 predicted"}));

  // Tick 3 was mispredicted: its jump is withdrawn; ticks 4 and 5 are
  // re-simulated without Dash and deliver nothing new.
  session_->Receive(Remote(3, false));
  Tick();
  EXPECT_EQ(Take(), (Lines{"cancel EventCharacterJumped 3"}));
  // Tick 4's jump was delivered by the first prediction; its verified run
  // does not raise it either.
  session_->Receive(Remote(4, false));
  Tick();
  EXPECT_EQ(Take(), (Lines{"cancel EventCharacterJumped 4"}));
  EXPECT_EQ(scorer_->wrongResults, 0);
}

// Appended after the fixed list: the first fails inside its handler.
class Failing : public sim::System, public ISignalOnGoal {
 public:
  Failing() : System("Failing") {}
  void Update(sim::Frame& f) override {
    if (f.Tick() == 2) signals::OnGoal(f, kGoal, kBall, kScorer);
  }
  void OnGoal(sim::Frame&, sim::EntityRef, sim::EntityRef, sim::EntityRef) override {
    throw sim::SimError("goal without a ball");
  }
};
class Listener : public sim::System, public ISignalOnGoal {
 public:
  Listener() : System("Listener") {}
  void OnGoal(sim::Frame&, sim::EntityRef, sim::EntityRef, sim::EntityRef) override { ++heard; }
  int heard = 0;
};

TEST(SignalFailure, EndsTheDispatchAndStopsTheSession) {
  test::TestMatch match;
  sim::SessionSetup setup = MakeSessionSetup(match.setup);
  setup.systems.push_back(std::make_unique<Failing>());
  auto listener = std::make_unique<Listener>();
  Listener* l = listener.get();
  setup.systems.push_back(std::move(listener));
  sim::LocalSession session(std::move(setup));
  ASSERT_TRUE(session.Tick());
  EXPECT_FALSE(session.Tick());
  EXPECT_TRUE(session.Stopped());
  EXPECT_NE(session.Error().message.find("goal without a ball"), std::string::npos)
      << session.Error().message;
  EXPECT_EQ(l->heard, 0);
  EXPECT_EQ(session.Verified().Tick(), 1) << "the failed tick never becomes current";
}

}  // namespace
}  // namespace ts
