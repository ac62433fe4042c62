/*
 * Checks the registry from two sides. RegistryTest calls OnCancelled and OnConfirmed by hand and
 * follows the key, list and counter totals through registration, removal, owner loss, exceptions
 * and reuse. PredictedUndoTest lets a predicting session produce the outcomes itself, from remote
 * input that arrives late and differs from the prediction. Destruction takes effect in
 * engine_.Step, so several checks depend on whether they stand before or after a step.
 */
#include "presentation/core/event_verification.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/test_support.h"
#include "platform/sim/session/allocation_counter.h"
#include "platform/view/event_subscriptions.h"
#include "platform/view/simulation_runner.h"
#include "platform/view/test_game.h"

namespace ts {
namespace {

constexpr float kTick = static_cast<float>(view::kTickSeconds);

// The id is fixed at 10, so keys differ by tick, or by hash when a test needs several in one tick.
sim::EventKey Key(int32_t tick, int32_t hash = 7) { return {tick, 10, hash}; }

// Follows the contract for owners: it removes its registrations as it is destroyed.
class Owner : public engine::Component {
 public:
  void OnDestroy() override { EventVerification::RemoveCanceledCallbacks(this); }
};

class RegistryTest : public engine::testing::EngineTest {
 protected:
  // AddComponent wakes the registry at once, so the tests can register without stepping the engine
  // first.
  RegistryTest() {
    registry_ = engine::Object::Create("registry")->AddComponent<EventVerification>();
    owner_ = engine::Object::Create("view")->AddComponent<Owner>();
  }
  EventVerification* registry_;
  Owner* owner_;
};

// Three actions under two keys: the pool goes from 16 lists to 14, since actions of one key share
// a list. Settling both keys brings it back to 16, with two actions run and one dropped.
TEST_F(RegistryTest, CancelRunsTheKeysActionsInOrderAndConfirmDropsThem) {
  ASSERT_EQ(EventVerification::GetInstance(), registry_);
  EXPECT_EQ(registry_->PooledLists(), 16u);
  std::vector<std::string> ran;
  EXPECT_NE(EventVerification::AddCanceledCallback(Key(5), owner_, [&](const sim::EventKey& k) {
              ran.push_back("first " + std::to_string(k.tick));
            }),
            0u);
  EventVerification::AddCanceledCallback(Key(5), owner_, [&](const sim::EventKey&) { ran.push_back("second"); });
  EventVerification::AddCanceledCallback(Key(6), owner_, [&](const sim::EventKey&) { ran.push_back("other"); });
  EXPECT_EQ(registry_->KeyCount(), 2u);
  EXPECT_EQ(registry_->PooledLists(), 14u);

  registry_->OnCancelled(Key(5));
  EXPECT_EQ(ran, (std::vector<std::string>{"first 5", "second"}));
  EXPECT_EQ(registry_->KeyCount(), 1u);
  registry_->OnCancelled(Key(5));
  EXPECT_EQ(ran.size(), 2u) << "a settled key is gone";

  // The cancel after the confirm has to find nothing, which shows that confirming removes the key
  // as well as its actions.
  registry_->OnConfirmed(Key(6));
  registry_->OnCancelled(Key(6));
  EXPECT_EQ(ran.size(), 2u) << "a confirmed key's actions never run";
  EXPECT_EQ(registry_->KeyCount(), 0u);
  EXPECT_EQ(registry_->PooledLists(), 16u);
  EXPECT_EQ(registry_->counts().registered, 3);
  EXPECT_EQ(registry_->counts().ran, 2);
  EXPECT_EQ(registry_->counts().dropped, 1);
  registry_->OnConfirmed(Key(99));  // unknown keys are ignored
}

// An id only matches together with its key, so a wrong id and a wrong key both fail and leave the
// registration in place.
TEST_F(RegistryTest, RemovalByKeyAndByRegistration) {
  int ran = 0;
  const auto id = EventVerification::AddCanceledCallback(Key(1), owner_, [&](const sim::EventKey&) { ++ran; });
  EXPECT_FALSE(EventVerification::RemoveCanceledCallback(Key(1), id + 100)) << "another registration";
  EXPECT_FALSE(EventVerification::RemoveCanceledCallback(Key(2), id)) << "another key";
  EXPECT_TRUE(EventVerification::RemoveCanceledCallback(Key(1), id));
  EXPECT_EQ(registry_->KeyCount(), 0u) << "the key goes with its only action";
  EXPECT_EQ(registry_->PooledLists(), 16u);

  // Two actions share the key here, so removing by key has to drop both. Had either survived, the
  // cancel below would raise ran above 0.
  EventVerification::AddCanceledCallback(Key(1), owner_, [&](const sim::EventKey&) { ++ran; });
  const auto kept = EventVerification::AddCanceledCallback(Key(1), owner_, [&](const sim::EventKey&) { ran += 10; });
  EXPECT_TRUE(EventVerification::RemoveCanceledCallback(Key(1)));
  EXPECT_FALSE(EventVerification::RemoveCanceledCallback(Key(1)));
  EXPECT_FALSE(EventVerification::RemoveCanceledCallback(Key(1), kept));
  registry_->OnCancelled(Key(1));
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(registry_->PooledLists(), 16u);
}

// Keys 0 to 15 use up the pool and 16 to 19 each make a list. Even keys are cancelled and odd ones
// confirmed, so both ways of settling have to return their lists: 10 + 10 = 20.
TEST_F(RegistryTest, MoreKeysThanThePoolMakesListsOnDemandAndPoolsThemAfter) {
  for (int32_t k = 0; k < 20; ++k) EventVerification::AddCanceledCallback(Key(k), owner_, [](const sim::EventKey&) {});
  EXPECT_EQ(registry_->ListsMade(), 20u) << "16 at waking, 4 new";
  EXPECT_EQ(registry_->PooledLists(), 0u);
  for (int32_t k = 0; k < 20; ++k) {
    if (k % 2 == 0) {
      registry_->OnCancelled(Key(k));
    } else {
      registry_->OnConfirmed(Key(k));
    }
  }
  EXPECT_EQ(registry_->PooledLists(), 20u);
  EXPECT_EQ(registry_->KeyCount(), 0u);
  EXPECT_EQ(registry_->ListsMade(), 20u);
}

// The duplicate still exists until the step, yet GetInstance() must not return it even then.
TEST_F(RegistryTest, ASecondRegistryDestroysItselfAndTheFirstStays) {
  auto* second = engine::Object::Create("registry 2")->AddComponent<EventVerification>();
  engine::Weak<EventVerification> gone(second);
  EXPECT_EQ(EventVerification::GetInstance(), registry_);
  engine_.Step(kTick);
  EXPECT_FALSE(gone) << "destroyed at the frame's end";
  EXPECT_EQ(EventVerification::GetInstance(), registry_);

  // With the registry gone, registering returns 0 rather than failing, and a later registry can
  // claim the free slot.
  engine::Destroy(&registry_->object());
  engine_.Step(kTick);
  EXPECT_EQ(EventVerification::GetInstance(), nullptr);
  EXPECT_EQ(EventVerification::AddCanceledCallback(Key(1), owner_, [](const sim::EventKey&) {}), 0u);
  auto* next = engine::Object::Create("next scene")->AddComponent<EventVerification>();
  EXPECT_EQ(EventVerification::GetInstance(), next) << "the next scene's registry takes over";
}

// The event form returns 0 for a verified event and for a synced one, as no notice will ever
// settle them. The predicted one is kept, and sim::KeyOf gives the same key it was registered
// under.
TEST_F(RegistryTest, FinalDeliveriesKeepNothing) {
  view::test::EventBounce predicted;
  predicted.tick = 4;
  view::test::EventBounce verified = predicted;
  verified.verified = true;
  view::test::EventScore synced;
  const auto none = [](const sim::EventKey&) {};
  EXPECT_EQ(EventVerification::AddCanceledCallback(verified, owner_, none), 0u);
  EXPECT_EQ(EventVerification::AddCanceledCallback(synced, owner_, none), 0u);
  EXPECT_EQ(registry_->KeyCount(), 0u);
  EXPECT_NE(EventVerification::AddCanceledCallback(predicted, owner_, none), 0u);
  EXPECT_EQ(registry_->KeyCount(), 1u);
  registry_->OnCancelled(sim::KeyOf(predicted));
  EXPECT_EQ(registry_->counts().ran, 1);
}

// The doomed component is a plain Component that never removes its registrations, so its action
// can only be stopped by the owner check in OnCancelled.
TEST_F(RegistryTest, AGoneOwnersActionNeverRunsAndAThrowingActionStopsNoOther) {
  auto* doomed = engine::Object::Create("doomed")->AddComponent<engine::Component>();
  std::vector<std::string> ran;
  EventVerification::AddCanceledCallback(Key(1), doomed, [&](const sim::EventKey&) { ran.push_back("doomed"); });
  EventVerification::AddCanceledCallback(Key(1), owner_, [&](const sim::EventKey&) { ran.push_back("kept"); });
  EventVerification::AddCanceledCallback(Key(2), owner_, [&](const sim::EventKey&) { ran.push_back("removed"); });
  engine::Destroy(&doomed->object());
  engine::Destroy(owner_);  // removes its own registrations as it goes
  auto* other = engine::Object::Create("other")->AddComponent<Owner>();
  EventVerification::AddCanceledCallback(Key(3), other, [&](const sim::EventKey&) { ran.push_back("before"); });
  EventVerification::AddCanceledCallback(Key(3), other, [](const sim::EventKey&) { throw std::runtime_error("boom"); });
  EventVerification::AddCanceledCallback(Key(3), other, [&](const sim::EventKey&) { ran.push_back("after"); });

  // Both owners of this key are marked for destruction but not yet destroyed, as no step has run.
  // The key is still taken out, though nothing ran.
  registry_->OnCancelled(Key(1));
  EXPECT_TRUE(ran.empty()) << "an owner on its way out is skipped";
  engine_.Step(kTick);
  // The step runs owner_'s OnDestroy, which removes key 2. Key 1 was settled above, so key 3 is
  // left.
  EXPECT_EQ(registry_->KeyCount(), 1u) << "the destroyed owner's keys went with it";
  registry_->OnCancelled(Key(2));

  engine::LogCapture log;
  EXPECT_NO_THROW(registry_->OnCancelled(Key(3)));
  EXPECT_EQ(ran, (std::vector<std::string>{"before", "after"}));
  EXPECT_TRUE(log.Contains("[EventVerification] an undo of (tick 3, event 10, hash 7) failed in other: boom"));
  EXPECT_EQ(registry_->counts().failed, 1);
  EXPECT_EQ(registry_->KeyCount(), 0u);
  EXPECT_EQ(registry_->PooledLists(), 16u);
}

// Each cycle registers 12 keys that differ by hash. Keys 0, 3, 6 and 9 are confirmed and the other
// 8 cancelled, so the 49 cycles run 49 * 8 = 392 actions.
TEST_F(RegistryTest, AWarmRegisterAndSettleAllocatesNothing) {
  int ran = 0;
  auto cycle = [&](int32_t tick) {
    for (int32_t k = 0; k < 12; ++k)
      EventVerification::AddCanceledCallback(Key(tick, k), owner_, [&ran](const sim::EventKey&) { ++ran; });
    for (int32_t k = 0; k < 12; ++k) {
      if (k % 3 == 0) {
        registry_->OnConfirmed(Key(tick, k));
      } else {
        registry_->OnCancelled(Key(tick, k));
      }
    }
  };
  // The first cycle warms up the registry and isn't counted. The lambda holds a single reference,
  // which common std::function implementations store without allocating.
  cycle(1);
  sim::allocations::count = 0;
  {
    sim::allocations::Counting counting;
    for (int32_t t = 2; t < 50; ++t) cycle(t);
  }
  EXPECT_EQ(sim::allocations::count.load(), 0);
  EXPECT_EQ(ran, 49 * 8);
}

// Two devices' worth of a predicting device: slot 0 local, slot 1 remote.
// Every pending bounce registers an undo; a wrong prediction cancels some.
class PredictedUndoTest : public engine::testing::EngineTest {};

// Records in shown only the bounces whose registration was accepted, so final deliveries don't
// appear there. The undo captures this, and passing this as the owner as well is what keeps it
// from running once the view is gone.
class BounceView : public Owner {
 public:
  view::EventSubscriptions subs{this};
  std::map<int32_t, int> undone;  // by tick
  std::vector<int32_t> shown;
  void Awake() override {
    subs.Listen<view::test::EventBounce>([this](const view::test::EventBounce& e) {
      if (EventVerification::AddCanceledCallback(e, this, [this](const sim::EventKey& k) { ++undone[k.tick]; }) != 0)
        shown.push_back(e.tick);
    });
  }
};

TEST_F(PredictedUndoTest, AWrongPredictionRunsTheCancelledKeysAndTheRestAreConfirmed) {
  auto* registry = engine::Object::Create("registry")->AddComponent<EventVerification>();
  auto* view = engine::Object::Create("body view")->AddComponent<BounceView>();
  auto* runner = engine::Object::Create("match")->AddComponent<view::SimulationRunner>();
  auto driver = std::make_unique<view::PredictiveSessionDriver>(
      view::test::Setup(), sim::PredictionOptions{.localSlots = 0b01, .remoteSlots = 0b10}, nullptr);
  view::PredictiveSessionDriver* d = driver.get();
  runner->Start(std::move(driver));

  // Ticks 1-3 verified, the remote player bouncing at 3; ticks 4-6 are
  // predicted from that input: three pending bounces.
  view::test::Input bounce, still;
  bounce.bounce = 1;
  for (int32_t t = 1; t <= 3; ++t) d->Receive(view::test::Packet(t, 1, t == 3 ? bounce : still));
  for (int i = 0; i < 6; ++i) engine_.Step(kTick);
  ASSERT_EQ(view->shown, (std::vector<int32_t>{4, 5, 6}));
  EXPECT_EQ(registry->KeyCount(), 3u);

  // The remote player stopped bouncing at 5: 5 and 6 are cancelled, 4 confirmed.
  d->Receive(view::test::Packet(4, 1, bounce));
  // These inputs contradict the prediction for 5 and 6, while the one for 4 agrees with it. Each
  // wrong tick is undone once, and the single action of tick 4 is dropped.
  d->Receive(view::test::Packet(5, 1, still));
  d->Receive(view::test::Packet(6, 1, still));
  engine_.Step(kTick);
  EXPECT_EQ(view->undone, (std::map<int32_t, int>{{5, 1}, {6, 1}}));
  EXPECT_EQ(registry->counts().dropped, 1);
  // Input now reaches tick 12, and 6 + 1 + 5 steps bring the prediction there too, so no tick is
  // left unverified. The remote player stays still, so ran remains at 2.
  for (int32_t t = 7; t <= 12; ++t) d->Receive(view::test::Packet(t, 1, still));
  for (int i = 0; i < 5; ++i) engine_.Step(kTick);
  ASSERT_EQ(d->session().VerifiedTick(), d->session().PredictedTick());
  EXPECT_EQ(registry->KeyCount(), 0u) << "every tick verified: nothing waits";
  EXPECT_EQ(registry->PooledLists(), 16u);
  EXPECT_EQ(registry->counts().ran, 2);
}

}  // namespace
}  // namespace ts
