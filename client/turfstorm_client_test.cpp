/*
 * Checks the leave sequence, the instance lookups and the reason names against the in-memory
 * client and time tracker. The fixture adds a fresh client for each test, and a test scripts it by
 * setting its room and running frame directly. The hook is static and outlives a test, so a
 * listener added here has to be removed again.
 */
#include "client/local_turfstorm_client.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/time_tracking_system.h"
#include "platform/engine/object.h"
#include "platform/engine/test_support.h"
#include "platform/sim/component.h"

namespace ts {
namespace {

class ClientTest : public engine::testing::EngineTest {
 protected:
  LocalTurfstormClient* client = engine::Object::Create("Client")->AddComponent<LocalTurfstormClient>();
  // Members initialise in declaration order, and the frame's layout is created from this registry,
  // so it has to come first.
  sim::ComponentRegistry registry;
  sim::Frame frame{sim::FrameLayout::Create(registry, {})};
};

TEST_F(ClientTest, LeavingARunningGameTellsTheHookFirstUnlessTheGameEnded) {
  struct Heard {
    const sim::Frame* frame;
    EEndReason reason;
    // The number of leaves recorded when the hook fires; 0 shows that DoLeaveRoom had not run yet.
    size_t leaves_before;
  };
  std::vector<Heard> heard;
  engine::ListenerId id = TurfstormClient::GameEndedHook().Add([&](const sim::Frame& f, EEndReason r) {
    heard.push_back({&f, r, client->leaves.size()});
  });

  client->room.inRoom = true;
  client->runningFrame = &frame;
  client->LeaveRoom(true, false, EEndReason::quit);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].frame, &frame);
  EXPECT_EQ(heard[0].reason, EEndReason::quit);
  EXPECT_EQ(heard[0].leaves_before, 0u);
  ASSERT_EQ(client->leaves.size(), 1u);
  EXPECT_TRUE(client->leaves[0].goToMainMenu);
  EXPECT_FALSE(client->room.InRoom());

  // The first leave cleared the running frame, so it is set again to make the reason alone decide
  // that the hook stays silent.
  client->runningFrame = &frame;
  client->LeaveRoom(false, true, EEndReason::game_end);  // the game's own end was reported already
  client->LeaveRoom(false, true, EEndReason::kicked);    // no game runs any more
  // The listener captures locals by reference and must not stay in the static hook after they are
  // gone.
  TurfstormClient::GameEndedHook().Remove(id);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(client->leaves.size(), 3u);
}

TEST_F(ClientTest, InstancesAreFoundAndReadEmptyOnceDestroyed) {
  EXPECT_EQ(TurfstormClient::GetInstance(), client);
  auto* times = engine::Object::Create("Times")->AddComponent<LocalTimeTrackingSystem>();
  times->SetTime(TimeTrackingSystem::ETimes::InMatch, 95.5f);
  EXPECT_EQ(TimeTrackingSystem::Instance()->GetTime(TimeTrackingSystem::ETimes::InMatch), 95.5f);
  // The category that was not set reads 0 because the array of seconds is value-initialised.
  EXPECT_EQ(TimeTrackingSystem::Instance()->GetTime(TimeTrackingSystem::ETimes::InRoom), 0.0f);
  engine::Destroy(&client->object());
  // One step lets the requested destruction complete before the lookup is expected to find
  // nothing.
  engine_.Step(1.0f / 60);
  EXPECT_EQ(TurfstormClient::GetInstance(), nullptr);
}

TEST(EndReason, NamesAsSent) {
  EXPECT_EQ(EndReasonName(EEndReason::game_end), "game_end");
  EXPECT_EQ(EndReasonName(EEndReason::snapshot_timed_out), "snapshot_timed_out");
  EXPECT_EQ(EndReasonName(static_cast<EEndReason>(42)), "unknown");
}

}  // namespace
}  // namespace ts
