/*
 * Drives runners and sessions tick by tick and compares what a component's listeners heard with
 * what the inputs should have caused. The notice tests record deliveries and confirm or cancel
 * notices in a Heard, then match the two: with hand-made packets that contradict or bear out a
 * prediction, on a local session, and over a 200-step exchange between two devices. The remaining
 * tests cover the subscriptions themselves, with games in succession, a late listener, a throwing
 * one and a destroyed owner.
 */
#include "platform/view/event_subscriptions.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/test_support.h"
#include "platform/sim/session/scripted_transport.h"
#include "platform/view/pending_key.h"
#include "platform/view/simulation_runner.h"
#include "platform/view/test_game.h"

namespace view {
namespace {

// 1092 / 65536 is exact in float, so frames of this length add up without rounding and each owes
// one tick.
constexpr float kTick = static_cast<float>(kTickSeconds);

class Ears : public engine::Component {
 public:
  EventSubscriptions subs{this};
};

using Key = std::tuple<int32_t, int32_t, int32_t>;
// A tuple brings the ordering that std::map needs and the equality that the vector comparisons
// need.
Key Of(const sim::EventKey& k) { return {k.tick, k.id, k.hash}; }

// What one device's listener heard: deliveries by pending key, notices by key.
struct Heard {
  std::vector<int32_t> finalBounceTicks;
  int scores = 0;
  bool scoreHadKey = false;
  // The value counts deliveries, so an event delivered twice under one key shows as 2 instead of
  // vanishing in a set.
  std::map<Key, int> pending;
  std::vector<std::pair<Key, sim::EventOutcome>> notices;
};

void Listen(Ears& ears, Heard& heard) {
  ears.subs.Listen<test::EventBounce>([&heard](const test::EventBounce& e) {
    // The key is taken inside the callback and stored by value, because the event record is not
    // valid after it returns.
    if (auto key = PendingKeyOf(e))
      ++heard.pending[Of(*key)];
    else
      heard.finalBounceTicks.push_back(e.tick);
  });
  ears.subs.Listen<test::EventScore>([&heard](const test::EventScore& e) {
    ++heard.scores;
    heard.scoreHadKey |= PendingKeyOf(e).has_value();
  });
  ears.subs.ListenOutcome([&heard](const sim::EventKey& key, sim::EventOutcome outcome) {
    heard.notices.emplace_back(Of(key), outcome);
  });
}

class NoticesTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    runner_ = engine::Object::Create("match")->AddComponent<SimulationRunner>();
    ears_ = engine::Object::Create("ears")->AddComponent<Ears>();
    Listen(*ears_, heard_);
    // Slot 0 is local and slot 1 remote. With no send function the driver just clears its outgoing
    // packets, so the remote input is whatever the test passes to Receive.
    auto driver = std::make_unique<PredictiveSessionDriver>(
        test::Setup(), sim::PredictionOptions{.localSlots = 0b01, .remoteSlots = 0b10}, nullptr);
    // The raw pointer is taken before the move, since the runner owns the driver from Start on.
    driver_ = driver.get();
    runner_->Start(std::move(driver));
  }

  // Ticks 1-4 verified (the remote player bounces and scores at 4), then
  // ticks 5 and 6 predicted, repeating that input: two pending bounces.
  void PlayToAPrediction() {
    for (int32_t t = 1; t <= 4; ++t) {
      test::Input in;
      // Bounce and score are set at tick 4 alone, the last received input and so the one that
      // prediction repeats.
      in.bounce = in.score = t == 4;
      driver_->Receive(test::Packet(t, 1, in));
    }
    for (int i = 0; i < 6; ++i) engine_.Step(kTick);
    ASSERT_EQ(driver_->session().PredictedTick(), 6);
    ASSERT_EQ(driver_->session().VerifiedTick(), 4);
  }

  Key BounceKey(int32_t tick) const {
    // For body index 1 the hash is 1 * 977 + 1 = 978. It has to equal the hash in the event's own
    // key, or no comparison below can match.
    return {tick, test::EventBounce::ID, static_cast<int32_t>(bodyIndex_ * 977 + 1)};  // version 1
  }

  SimulationRunner* runner_ = nullptr;
  PredictiveSessionDriver* driver_ = nullptr;
  Ears* ears_ = nullptr;
  Heard heard_;
  int32_t bodyIndex_ = 1;  // the remote player's body
};

TEST_F(NoticesTest, PredictedDeliveriesAreConfirmedOrCancelledOnceAndFinalOnesHaveNoKey) {
  PlayToAPrediction();
  EXPECT_EQ(heard_.finalBounceTicks, std::vector<int32_t>{4}) << "a bounce first raised verified is final";
  EXPECT_EQ(heard_.scores, 1);
  EXPECT_FALSE(heard_.scoreHadKey) << "a synced event is final";
  EXPECT_EQ(heard_.pending, (std::map<Key, int>{{BounceKey(5), 1}, {BounceKey(6), 1}}));

  test::Input still, bounce;
  bounce.bounce = 1;
  // Prediction had the remote player bounce at both ticks. The packet for 5 says otherwise, so
  // that bounce is cancelled; the one for 6 agrees, so that bounce is confirmed.
  driver_->Receive(test::Packet(5, 1, still));
  driver_->Receive(test::Packet(6, 1, bounce));
  engine_.Step(kTick);
  using O = sim::EventOutcome;
  const std::vector<std::pair<Key, O>> settled = {{BounceKey(5), O::Cancelled}, {BounceKey(6), O::Confirmed}};
  EXPECT_EQ(heard_.notices, settled);
  EXPECT_EQ(heard_.pending.count(BounceKey(7)), 1u) << "tick 7 is predicted from the bounce at 6";

  runner_->Shutdown(false);
  std::vector<std::pair<Key, O>> all = settled;
  all.emplace_back(BounceKey(7), O::Confirmed);
  EXPECT_EQ(heard_.notices, all) << "ending the game confirms what still waits, once";
}

TEST_F(NoticesTest, AResyncCancelsEveryPendingDeliveryOnce) {
  PlayToAPrediction();
  // Copied first, because Verified() returns a reference to a frame the session owns and may reuse
  // during the resync.
  const sim::Frame snapshot(driver_->session().Verified());
  ASSERT_TRUE(driver_->session().Resync(snapshot));
  using O = sim::EventOutcome;
  const std::vector<std::pair<Key, O>> cancelled = {{BounceKey(5), O::Cancelled}, {BounceKey(6), O::Cancelled}};
  EXPECT_EQ(heard_.notices, cancelled);
  runner_->Shutdown(true);
  EXPECT_EQ(heard_.notices, cancelled) << "nothing is left to confirm";
}

TEST_F(NoticesTest, OnALocalSessionEveryDeliveryIsFinal) {
  // Ends the predictive game from SetUp before it has ticked, so it leaves no delivery or notice
  // in heard_.
  runner_->Shutdown(true);
  runner_->SetInputPoller(runner_, [](int32_t, std::span<uint8_t> record) {
    test::Input in;
    in.bounce = 1;
    test::Write(record, in);
  });
  runner_->Start(std::make_unique<LocalSessionDriver>(test::Setup()));
  for (int i = 0; i < 3; ++i) engine_.Step(kTick);
  // Three ticks with both players bouncing give 3 * 2 = 6 deliveries.
  EXPECT_EQ(heard_.finalBounceTicks.size(), 6u);
  EXPECT_TRUE(heard_.pending.empty());
  runner_->Shutdown(false);
  EXPECT_TRUE(heard_.notices.empty());
}

TEST(NoticesRun, EveryPendingDeliveryOfAFullyVerifiedRunHasExactlyOneNotice) {
  engine::testing::ScopedDataDir data;
  engine::Engine engine(engine::EngineOptions{engine::AudioOutput::Capture});
  // Two devices in one process: one listener hears both, and keys are
  // counted over both (a notice names no session).
  Heard heard;
  Listen(*engine::Object::Create("ears")->AddComponent<Ears>(), heard);
  sim::toy::ScriptedTransport transport(7, {.minLatency = 1, .maxLatency = 5, .duplicatePercent = 10});
  int32_t now = 0;
  std::array<PredictiveSessionDriver*, 2> drivers{};
  std::array<int32_t, 2> polls{};
  for (int32_t d = 0; d < 2; ++d) {
    auto* runner = engine::Object::Create("device")->AddComponent<SimulationRunner>();
    auto driver = std::make_unique<PredictiveSessionDriver>(
        test::Setup(),
        sim::PredictionOptions{.localSlots = static_cast<uint8_t>(1 << d), .remoteSlots = static_cast<uint8_t>(2 >> d),
                               .inputDelay = 1, .maxPrediction = 8},
        [&transport, &now, d](std::vector<sim::PlayerPacket>& out) { transport.Send(d, 2, out, now); });
    drivers[static_cast<size_t>(d)] = driver.get();
    runner->SetInputPoller(runner, [&polls, d](int32_t, std::span<uint8_t> record) {
      // Counts this device's own polls, so the input pattern depends on nothing but n and d and
      // the run is repeatable.
      const int32_t n = polls[static_cast<size_t>(d)]++;
      test::Input in;
      // The remainder is 0 to 10, so moveX runs from -5 to 5: on device 0, polls 0, 1 and 2 give
      // -5, 2 and -2.
      in.moveX = static_cast<int8_t>((n * 7 + d * 3) % 11 - 5);
      // Bounce holds for three polls and rests for six: device 0 bounces at polls 0 to 2 and 9 to
      // 11, device 1 at 6 to 8. Repeating the last input is right within a stretch and wrong at
      // its edges, which yields confirms as well as cancels.
      in.bounce = (n / 3 + d) % 3 == 0;
      test::Write(record, in);
    });
    runner->Start(std::move(driver));
  }
  for (int i = 0; i < 200; ++i) {
    // Packets due now are handed over before the step, so this frame's ticks can already use them.
    transport.Deliver(now, [&](int32_t to, const sim::PlayerPacket& p) { drivers[static_cast<size_t>(to)]->Receive(p); });
    engine.Step(kTick);
    ++now;
  }
  EXPECT_GT(drivers[0]->Rollbacks() + drivers[1]->Rollbacks(), 0) << "the run must mispredict to mean anything";
  // The slower device sets the limit: past its verified tick, a delivery may still be waiting for
  // its notice.
  const int32_t verified = std::min(drivers[0]->session().VerifiedTick(), drivers[1]->session().VerifiedTick());
  EXPECT_GT(verified, 180);
  std::map<Key, int> notices;
  for (const auto& [key, outcome] : heard.notices) ++notices[key];
  int checked = 0;
  for (const auto& [key, deliveries] : heard.pending) {
    if (std::get<0>(key) > verified) continue;
    // A bounce predicted on both devices counts 2 deliveries and needs 2 notices. A key without a
    // notice reads as 0 here and fails.
    EXPECT_EQ(notices[key], deliveries) << "tick " << std::get<0>(key);
    ++checked;
  }
  // Guards against a loop that skipped nearly everything and so proved nothing.
  EXPECT_GT(checked, 20);

  SimulationRunner::ShutdownAll(true);
  // Recounted from the whole list, so a second notice for a key settled earlier would show up as
  // well.
  notices.clear();
  for (const auto& [key, outcome] : heard.notices) ++notices[key];
  for (const auto& [key, deliveries] : heard.pending) EXPECT_EQ(notices[key], deliveries) << "tick " << std::get<0>(key);
}

class SubscriptionsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    runner_ = engine::Object::Create("match")->AddComponent<SimulationRunner>();
    runner_->SetInputPoller(runner_, [](int32_t slot, std::span<uint8_t> record) {
      test::Input in;
      // One scoring slot means one score event per tick, which lets the tests below count ticks by
      // counting events.
      in.score = slot == 0;
      test::Write(record, in);
    });
  }
  void Play() {
    runner_->Start(std::make_unique<LocalSessionDriver>(test::Setup()));
    engine_.Step(kTick);
  }
  SimulationRunner* runner_ = nullptr;
};

TEST_F(SubscriptionsTest, ListenersMadeBeforeAGameHearEveryLaterGame) {
  Ears* ears = engine::Object::Create("ears")->AddComponent<Ears>();
  std::vector<int32_t> heard;
  ears->subs.Listen<test::EventScore>([&](const test::EventScore& e) { heard.push_back(e.tick); });
  Play();
  Play();  // a new Start ends the first game
  // Each game starts again at tick 1, hence 1 twice and not 1 and 2.
  EXPECT_EQ(heard, (std::vector<int32_t>{1, 1}));

  // One made while a game runs hears it at once.
  Ears* late = engine::Object::Create("late")->AddComponent<Ears>();
  int lateHeard = 0;
  late->subs.Listen<test::EventScore>([&](const test::EventScore&) { ++lateHeard; });
  engine_.Step(kTick);
  EXPECT_EQ(lateHeard, 1);
}

TEST_F(SubscriptionsTest, AThrowingListenerIsLoggedAndADestroyedOwnerIsNeverCalled) {
  Ears* failing = engine::Object::Create("scoreboard")->AddComponent<Ears>();
  Ears* next = engine::Object::Create("sounds")->AddComponent<Ears>();
  int failingCalls = 0, nextCalls = 0;
  failing->subs.Listen<test::EventScore>([&](const test::EventScore&) {
    ++failingCalls;
    throw std::runtime_error("no text");
  });
  next->subs.Listen<test::EventScore>([&](const test::EventScore&) { ++nextCalls; });
  // The capture has to exist before Play, since the listener throws during Play's single tick.
  engine::LogCapture log;
  Play();
  EXPECT_EQ(failingCalls, 1);
  EXPECT_EQ(nextCalls, 1) << "the next listener still hears the event";
  EXPECT_TRUE(log.Contains("scoreboard"));
  EXPECT_TRUE(log.Contains("no text"));

  engine::Destroy(&failing->object());
  // The owner still exists during these ticks, but Callable refuses one that is being destroyed,
  // so failingCalls stays at 1.
  engine_.Step(kTick);  // destroyed at this frame's end, not yet gone during its ticks
  engine_.Step(kTick);
  Play();
  EXPECT_EQ(failingCalls, 1);
  // One call from the first Play, two from the steps and one from the second Play.
  EXPECT_EQ(nextCalls, 4);
}

}  // namespace
}  // namespace view
