// Sync-test mode: every verified tick is re-simulated from the frame K ticks
// before, and a difference stops the session naming what differs.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/sim/session/local_session.h"
#include "platform/sim/session/predictive_session.h"
#include "platform/sim/session/scripted_transport.h"
#include "platform/sim/session/toy_game.h"

namespace sim {
namespace {

// Reads state outside the frame: how often it ran in this process.
class Leaky : public System {
 public:
  Leaky() : System("Leaky") {}
  void Update(Frame& f) override {
    // Shared by the whole process and never rolled back, so a replay of a tick sees a higher count
    // than its first run did.
    static int32_t runs = 0;
    ++runs;
    // Ticks 1 to 39 leave the frame alone, so their replays match although the count already
    // differs; tick 40 is the first that can disagree.
    if (f.Tick() >= 40) f.GetSingleton<toy::Ball>().position.y += FP::FromRaw(runs);
  }
};

void Play(LocalSession& s, uint64_t seed, int32_t ticks) {
  for (int32_t slot = 0; slot < 4; ++slot) s.SetConnected(slot, true);
  // Counts from 1 so that t is the tick the coming Tick call simulates, and ends early once the
  // session stops.
  for (int32_t t = 1; t <= ticks && !s.Stopped(); ++t) {
    for (int32_t slot = 0; slot < 4; ++slot) s.SetInput(slot, toy::Bytes(toy::ScriptedInput(seed, t, slot)));
    s.Tick();
  }
}

TEST(SyncTest, PassesTheDeterministicGameOnBothSessions) {
  for (int32_t depth : {1, 2, 8}) {
    SessionSetup setup = toy::Setup(9);
    setup.syncTestTicks = depth;
    LocalSession s(std::move(setup));
    Play(s, 9, 600);
    EXPECT_FALSE(s.Stopped()) << Describe(s.Error());
    EXPECT_EQ(s.VerifiedTick(), 600);
  }

  std::vector<std::unique_ptr<PredictiveSession>> devices;
  // Each device owns one slot and treats the other as remote: local 0b01 gives remote 0b10, and
  // the reverse.
  for (uint8_t local : {uint8_t{0b01}, uint8_t{0b10}}) {
    SessionSetup setup = toy::Setup(9);
    setup.syncTestTicks = 8;
    PredictionOptions o;
    o.localSlots = local;
    o.remoteSlots = static_cast<uint8_t>(0b11 & ~local);
    devices.push_back(std::make_unique<PredictiveSession>(std::move(setup), o));
  }
  toy::ScriptedTransport net(9, {});
  for (int32_t now = 1; now <= 400; ++now) {
    for (int32_t d = 0; d < 2; ++d) {
      PredictiveSession& s = *devices[static_cast<size_t>(d)];
      // The script is keyed by the device's own next tick, not by the round, so a tick gets the
      // same input even if the device lags behind now.
      s.SetLocalInput(d, toy::Bytes(toy::ScriptedInput(9, s.PredictedTick() + 1, d)));
      s.Tick();
      ASSERT_FALSE(s.Stopped()) << Describe(s.Error());
      net.Send(d, 2, s.Outgoing(), now);
    }
    // Runs after both devices have ticked, so neither sees the other's packet of this round early.
    net.Deliver(now, [&](int32_t to, const PlayerPacket& p) { devices[static_cast<size_t>(to)]->Receive(p); });
  }
  // Guards against an empty pass: a session that never verified a tick would have nothing to
  // compare and would not stop either.
  EXPECT_GT(devices[0]->VerifiedTick(), 350);
}

TEST(SyncTest, CatchesASystemThatReadsOutsideTheFrameAndNamesTheComponent) {
  SessionSetup setup = toy::Setup(9);
  setup.syncTestTicks = 2;
  setup.systems.push_back(std::make_unique<Leaky>());
  LocalSession s(std::move(setup));
  // 100 is only an upper bound; with a depth of 2, tick 40 is replayed from frame 38 and the loop
  // ends there.
  Play(s, 9, 100);
  ASSERT_TRUE(s.Stopped());
  const SessionError& e = s.Error();
  EXPECT_EQ(e.kind, SessionErrorKind::SyncTestMismatch);
  EXPECT_EQ(e.tick, 40);
  EXPECT_NE(e.checksum, e.resimulatedChecksum);
  EXPECT_NE(e.firstDifference.find("Ball"), std::string::npos) << e.firstDifference;
  EXPECT_NE(e.resimulatedDifference.find("Ball"), std::string::npos) << e.resimulatedDifference;
  EXPECT_NE(e.firstDifference, e.resimulatedDifference);
  EXPECT_NE(Describe(e).find("sync test failed at tick 40"), std::string::npos) << Describe(e);
  // The failing tick already counts as verified when the session stops.
  EXPECT_EQ(s.VerifiedTick(), 40);
}

TEST(SyncTest, DepthIsLimitedByThePredictionWindow) {
  SessionSetup setup = toy::Setup();
  // One more than the depth of 8 that the first test runs under the same default window.
  setup.syncTestTicks = 9;
  PredictionOptions o;
  o.localSlots = 1;
  EXPECT_THROW(PredictiveSession(std::move(setup), o), std::invalid_argument);
}

}  // namespace
}  // namespace sim
