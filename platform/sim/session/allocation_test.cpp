// After warm-up a session allocates nothing per tick: counted by replacing the
// global allocation functions of this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>

#include "platform/sim/physics_system.h"
#include "platform/sim/physics_test_fixture.h"
#include "platform/sim/session/allocation_counter.h"
#include "platform/sim/session/local_session.h"
#include "platform/sim/session/predictive_session.h"
#include "platform/sim/session/scripted_transport.h"
#include "platform/sim/session/toy_game.h"

namespace sim {
namespace {

void Listen(Session& s, long& heard) {
  s.Events().Listen<EventBase>([&heard](const EventBase&) { ++heard; });
  s.Events().ListenOutcome<EventBase>([&heard](const EventKey&, EventOutcome) { ++heard; });
}

TEST(Allocation, NonePerTickAfterWarmUp) {
  SessionSetup setup = toy::Setup(4);
  setup.syncTestTicks = 2;
  setup.checksumInterval = 1;
  uint64_t last = 0;
  setup.onVerifiedChecksum = [&last](int32_t, uint64_t sum) { last = sum; };
  LocalSession local(std::move(setup));
  long heard = 0;
  Listen(local, heard);
  for (int32_t slot = 0; slot < 4; ++slot) local.SetConnected(slot, true);
  auto play = [&](int32_t from, int32_t to) {
    for (int32_t t = from; t <= to; ++t) {
      for (int32_t slot = 0; slot < 4; ++slot) local.SetInput(slot, toy::Bytes(toy::ScriptedInput(4, t, slot)));
      ASSERT_TRUE(local.Tick());
    }
  };
  play(1, 200);
  sim::allocations::count = 0;
  {
    sim::allocations::Counting counting;
    play(201, 800);
  }
  EXPECT_EQ(sim::allocations::count.load(), 0);
  EXPECT_GT(heard, 0);

  // Two predicting devices: only the sessions' own calls are counted, not the
  // test's network.
  // Declared before the devices: destroying a device confirms what still
  // waits, and the listener still counts then.
  long predictedHeard = 0;
  std::vector<std::unique_ptr<PredictiveSession>> devices;
  for (uint8_t localSlots : {uint8_t{0b0011}, uint8_t{0b1100}}) {
    PredictionOptions o;
    o.localSlots = localSlots;
    o.remoteSlots = static_cast<uint8_t>(0b1111 & ~localSlots);
    devices.push_back(std::make_unique<PredictiveSession>(toy::Setup(4), o));
    Listen(*devices.back(), predictedHeard);
  }
  toy::ScriptedTransport net(4, {});
  long counted = 0;
  for (int32_t now = 1; now <= 800; ++now) {
    const bool count = now > 200;
    for (int32_t d = 0; d < 2; ++d) {
      PredictiveSession& s = *devices[static_cast<size_t>(d)];
      sim::allocations::count = 0;
      {
        std::optional<sim::allocations::Counting> counting;
        if (count) counting.emplace();
        for (int32_t slot = 2 * d; slot < 2 * d + 2; ++slot)
          s.SetLocalInput(slot, toy::Bytes(toy::ScriptedInput(4, s.PredictedTick() + 1, slot)));
        s.Tick();
      }
      counted += sim::allocations::count.load();
      net.Send(d, 2, s.Outgoing(), now);
    }
    net.Deliver(now, [&](int32_t to, const PlayerPacket& p) {
      sim::allocations::count = 0;
      {
        std::optional<sim::allocations::Counting> counting;
        if (count) counting.emplace();
        devices[static_cast<size_t>(to)]->Receive(p);
      }
      counted += sim::allocations::count.load();
    });
  }
  EXPECT_EQ(counted, 0);
  EXPECT_GT(devices[0]->Rollbacks(), 0);
  EXPECT_GT(predictedHeard, 0);
}

// Colliders spread apart that all come together at tick 40: that step meets
// more pairs, solid and trigger, than any before it. Two of them touch the
// wall from the start, so that every notice has been heard once before.
class Gathering : public System {
 public:
  Gathering() : System("Gathering") {}
  void Init(Frame& f) override {
    for (int32_t i = 0; i < 12; ++i)
      test::AddCollider(f, test::V(FP::FromInt(i < 2 ? 3 * i - 2 : 10 * i), 0_fp), {.trigger = i % 3 == 0});
  }
  void Update(Frame& f) override {
    if (f.Tick() != 40) return;
    for (auto [e, transform] : f.Filter<Transform2D>()) transform->position = {};
  }
};

TEST(Allocation, NoneWhenThePhysicsMeetsMorePairsThanEver) {
  SessionSetup setup;
  setup.layout = test::PhysicsLayout(16);
  setup.systems.push_back(std::make_unique<PhysicsSystem2D>(
      std::vector<StaticCollider2D>{test::Wall(test::V(0_fp, 0_fp), test::V(2_fp, 2_fp))}));
  setup.systems.push_back(std::make_unique<Gathering>());
  setup.setPlayerInput = [](Frame&, int32_t, std::span<const uint8_t>) {};
  LocalSession local(std::move(setup));
  for (int32_t t = 1; t <= 30; ++t) ASSERT_TRUE(local.Tick());
  sim::allocations::count = 0;
  {
    sim::allocations::Counting counting;
    for (int32_t t = 31; t <= 50; ++t) ASSERT_TRUE(local.Tick());
  }
  EXPECT_EQ(sim::allocations::count.load(), 0);
  Frame& f = const_cast<Frame&>(local.Verified());
  const PhysicsState2D& state = f.GetSingleton<PhysicsState2D>();
  EXPECT_GT(f.List(state.triggers).Count(), 20);
  EXPECT_GT(f.List(state.contacts).Count(), 20);
}

}  // namespace
}  // namespace sim
