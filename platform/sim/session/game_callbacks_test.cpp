// The game's life as listeners see it: started, resynced from a snapshot,
// destroyed; and which players are this device's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sim/session/local_session.h"
#include "platform/sim/session/predictive_session.h"
#include "platform/sim/session/toy_game.h"

namespace sim {
namespace {

// Plays the ticks from `from` to `to` inclusive with all four slots connected. Inputs depend only
// on seed, tick and slot, so splitting a range over several calls feeds the same game. A failed
// ASSERT here leaves this helper only, not the test that called it.
void PlayTicks(LocalSession& s, uint64_t seed, int32_t from, int32_t to) {
  for (int32_t slot = 0; slot < 4; ++slot) s.SetConnected(slot, true);
  for (int32_t t = from; t <= to; ++t) {
    for (int32_t slot = 0; slot < 4; ++slot) s.SetInput(slot, toy::Bytes(toy::ScriptedInput(seed, t, slot)));
    ASSERT_TRUE(s.Tick()) << Describe(s.Error());
  }
}

TEST(GameCallbacks, StartedOnceBeforeFrameZerosEventsAndDestroyedOnceWhileTheFramesStand) {
  std::vector<std::string> heard;
  {
    LocalSession s(toy::Setup());
    // Builds a listener that notes the verified tick at the moment it is called. It holds `heard`
    // by reference, so the vector must outlive the session, whose destructor may still call
    // listeners.
    auto tell = [&](const char* what) {
      return [&heard, what](const Session& session) {
        heard.push_back(std::string(what) + " at " + std::to_string(session.Verified().Tick()));
      };
    };
    s.Events().Listen<toy::EventBallReady>([&](const toy::EventBallReady& e) {
      heard.push_back("ball ready at " + std::to_string(e.tick));
    });
    // Declared ahead of Listen so that the lambda can capture it by reference; the id is filled in
    // before the first tick raises Started. The listener then removes itself while running, which
    // Raise allows by calling a copy and erasing entries only once the outermost call ends.
    GameCallbacks::ListenerId once = 0;
    once = s.Callbacks().Listen(GameCallback::Started, [&](const Session&) {
      heard.push_back("once");
      s.Callbacks().Remove(once);
      // Added during a call: hears the next one, not this one.
      s.Callbacks().Listen(GameCallback::Started, tell("late started"));
    });
    s.Callbacks().Listen(GameCallback::Started, tell("started"));
    s.Callbacks().Listen(GameCallback::Destroyed, tell("destroyed"));
    PlayTicks(s, 3, 1, 5);
    s.Destroy();
    // The repeated call, and the destructor after it, must add no second "destroyed" entry.
    s.Destroy();
    EXPECT_TRUE(s.IsDestroyed());
    // A destroyed session refuses to tick, yet its last verified tick can still be read.
    EXPECT_FALSE(s.Tick());
    EXPECT_EQ(s.VerifiedTick(), 5);
  }
  // "late started" is absent because Started is raised once, and that listener was added during
  // the raise.
  EXPECT_EQ(heard, (std::vector<std::string>{"once", "started at 0", "ball ready at 0", "destroyed at 5"}));

  bool destroyed = false;
  {
    LocalSession never(toy::Setup());
    never.Callbacks().Listen(GameCallback::Destroyed, [&](const Session&) { destroyed = true; });
  }
  EXPECT_FALSE(destroyed) << "a game that never started is not destroyed";

  bool byDestructor = false;
  {
    LocalSession s(toy::Setup());
    s.Callbacks().Listen(GameCallback::Destroyed, [&](const Session& session) {
      // True only if the callback ran and could still read the frame of tick 2 during destruction.
      byDestructor = session.Verified().Tick() == 2;
    });
    PlayTicks(s, 3, 1, 2);
  }
  EXPECT_TRUE(byDestructor);
}

TEST(GameCallbacks, ResyncCarriesOnFromTheSnapshotAsTheOriginalRunDid) {
  // Holds the checksum after tick t at index t - 1.
  std::vector<uint64_t> original;
  std::unique_ptr<Frame> snapshot;
  {
    LocalSession a(toy::Setup(5));
    for (int32_t t = 1; t <= 60; ++t) {
      PlayTicks(a, 5, t, t);
      original.push_back(a.Verified().Checksum());
      // A copy of the frame, since session a is gone by the time b resyncs from it.
      if (t == 30) snapshot = std::make_unique<Frame>(a.Verified());
    }
  }

  SessionSetup setup = toy::Setup(5);
  setup.syncTestTicks = 4;
  std::vector<std::string> warnings;
  setup.onWarning = [&](std::string_view w) { warnings.emplace_back(w); };
  LocalSession b(std::move(setup));
  int32_t resyncedAt = -1;
  b.Callbacks().Listen(GameCallback::Resynced, [&](const Session& s) { resyncedAt = s.Verified().Tick(); });
  PlayTicks(b, 77, 1, 12);  // another game entirely

  FrameConfig other;
  other.entityCapacity = 32;
  other.inputBytes = sizeof(toy::FrameInput);
  Frame foreign(FrameLayout::Create(toy::Components(), other));
  // A refused resync must leave everything as it was: still tick 12, no Resynced call, just one
  // warning.
  EXPECT_FALSE(b.Resync(foreign));
  EXPECT_EQ(b.VerifiedTick(), 12);
  EXPECT_EQ(resyncedAt, -1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("another frame layout"), std::string::npos) << warnings[0];

  ASSERT_TRUE(b.Resync(*snapshot));
  // The listener read tick 30, so the snapshot was in place before Resynced was raised.
  EXPECT_EQ(resyncedAt, 30);
  EXPECT_EQ(b.VerifiedTick(), 30);
  // The previous frame is replaced too, so nothing of the other game's tick 12 is left in it.
  EXPECT_EQ(b.PredictedPrevious().Checksum(), snapshot->Checksum());
  // Seed 5 again, from the tick after the snapshot: tick 31 is compared with original[30], and one
  // differing tick ends the test.
  for (int32_t t = 31; t <= 60; ++t) {
    PlayTicks(b, 5, t, t);
    ASSERT_EQ(b.Verified().Checksum(), original[static_cast<size_t>(t - 1)]) << "tick " << t;
  }
  EXPECT_FALSE(b.Stopped()) << Describe(b.Error());
}

TEST(GameCallbacks, ResyncWithdrawsPredictedDeliveries) {
  PredictionOptions o;
  o.localSlots = 0b10;  // slot 1 starts next to the ball
  o.remoteSlots = 0b01;  // sends nothing: every tick is predicted
  PredictiveSession s(toy::Setup(), o);
  int delivered = 0, cancelled = 0;
  s.Events().Listen<toy::EventKicked>([&](const toy::EventKicked&) { ++delivered; });
  s.Events().ListenOutcome<toy::EventKicked>([&](const EventKey&, EventOutcome outcome) {
    if (outcome == EventOutcome::Cancelled) ++cancelled;
  });
  toy::WireInput kick;
  kick.kick = 1;
  s.SetLocalInput(1, toy::Bytes(kick));
  // With slot 0 silent no tick can be verified, so the kicks delivered here are all predictions.
  for (int32_t i = 0; i < 4; ++i) s.Tick();
  ASSERT_GT(delivered, 0);
  ASSERT_EQ(s.VerifiedTick(), 0);
  // Copied first, so that the session does not restart from a frame it is itself overwriting.
  const Frame start(s.Verified());

  ASSERT_TRUE(s.Resync(start));
  // No kick was confirmed, so each one delivered has to be cancelled, exactly once.
  EXPECT_EQ(cancelled, delivered);
  EXPECT_EQ(s.PredictedTick(), 0);
  // The session must still be able to predict onwards from the restored frame.
  EXPECT_TRUE(s.Tick());
  EXPECT_EQ(s.PredictedTick(), 1);
}

TEST(GameCallbacks, LocalPlayersAreTheDevicesOwnSlotsWithinThePlayerCount) {
  LocalSession all(toy::Setup(1, 6));
  EXPECT_EQ(all.LocalPlayerSlots(), 0b111111);
  LocalSession some(toy::Setup(1, 6), 0b11100100);
  // The mask names slots 2, 5, 6 and 7; six players keep only the low six bits, leaving 2 and 5.
  EXPECT_EQ(some.LocalPlayerSlots(), 0b100100);
  EXPECT_EQ(some.FirstLocalPlayer(), 2);
  EXPECT_TRUE(some.IsLocalPlayer(5));
  EXPECT_FALSE(some.IsLocalPlayer(3));
  // Slot 7 is in the mask but beyond the player count, and a negative slot must simply answer
  // false.
  EXPECT_FALSE(some.IsLocalPlayer(7));
  EXPECT_FALSE(some.IsLocalPlayer(-1));
  LocalSession none(toy::Setup(1, 6), 0);
  // With no local slot there is no first player, reported as -1 rather than slot 0.
  EXPECT_EQ(none.FirstLocalPlayer(), -1);

  PredictionOptions o;
  o.localSlots = 0b1000;
  o.remoteSlots = 0b0011;
  PredictiveSession device(toy::Setup(), o);
  // Here the local slots come from the prediction options: bit 3 alone is set, and slot 0 is
  // remote.
  EXPECT_EQ(device.FirstLocalPlayer(), 3);
  EXPECT_FALSE(device.IsLocalPlayer(0));
}

}  // namespace
}  // namespace sim
