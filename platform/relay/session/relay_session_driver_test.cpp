// Relay session drivers on the toy game against the relay's SessionHost, in
// process: scripted relay clients, a manual clock and per-client latency.
#include "platform/relay/session/relay_session_driver.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/test_support.h"
#include "platform/relay/server/session_host.h"
#include "platform/relay/testing/scripted_client.h"
#include "platform/sim/session/local_session.h"
#include "platform/sim/session/toy_game.h"

namespace relay {
namespace {

using testing::ScriptedClient;
using server::PeerId;
using server::SessionOutgoing;

// One 60 Hz frame, rounded from 16,666.7 us, so 60 frames move the clock on by 1.00002 s.
constexpr int64_t kFrameUs = 16'667;

// Spoils one device's state at a tick: its first body moves.
class Corrupter : public sim::System {
 public:
  explicit Corrupter(int32_t tick) : System("Corrupter"), tick_(tick) {}
  void Update(sim::Frame& f) override {
    // Tick 0 means never spoil. The comparison is with the frame's own tick, so a rollback that
    // simulates the tick again also spoils it again, and the fault survives the correction.
    if (tick_ == 0 || f.Tick() != tick_) return;
    for (auto [e, body] : f.Filter<sim::toy::Body>()) {
      body->position.x = body->position.x + sim::FP::FromInt(1);
      break;
    }
  }

 private:
  int32_t tick_;
};

// One simulated device. Callbacks keep its address, so it lives behind a unique_ptr and is never
// moved. The driver is declared after the client so that it is destroyed first, because it holds a
// pointer to the client.
struct Device {
  std::string user;
  std::unique_ptr<ScriptedClient> client;
  std::unique_ptr<RelaySessionDriver> driver;
  int64_t latencyUs = 0;   // each way
  bool holdStream = false;  // notices from the host wait while set
  std::map<int32_t, uint64_t> checksums;
  std::vector<SessionTick> recorded;
  std::vector<int32_t> eventTicks;  // of the synced events delivered
  bool listening = false;
  int checksumErrors = 0;  // told by the host
  int32_t corruptAt = 0;
  int32_t syncTest = 0;  // the driver's session re-simulates this deep
  // Messages on their way, each with the time it is due. A device's latency stays as Add set it
  // and the clock only rises, so both queues stay sorted and looking at the front is enough.
  std::deque<std::pair<int64_t, std::vector<uint8_t>>> toHost, toDevice;
};

// A room's session host and its devices on one manual clock.
struct Room {
  int64_t now = 1'000'000;
  server::SessionHost host;
  std::vector<std::unique_ptr<Device>> devices;
  std::function<void(std::vector<uint8_t>&)> alterToDevice;  // a test's meddling

  explicit Room(server::SessionHostOptions options = {}) : host(options, [this] { return now; }) {}

  Device& Add(const std::string& user, int64_t latencyUs = 0, int32_t corruptAt = 0) {
    auto d = std::make_unique<Device>();
    d->user = user;
    d->latencyUs = latencyUs;
    d->corruptAt = corruptAt;
    d->client = std::make_unique<ScriptedClient>();
    d->client->player.userId = user;
    d->client->SetState(ClientState::Joined);
    d->client->Service();
    devices.push_back(std::move(d));
    return *devices.back();
  }

  StartParameters Parameters(Device& d, uint64_t seed, bool spectate = false) {
    StartParameters p;
    p.settings = {static_cast<uint8_t>(seed)};
    p.session.checksumInterval = 10;
    p.contentDigest = 77;
    p.spectate = spectate;
    p.localPlayers = spectate ? 0 : 1;
    p.client = d.client.get();
    p.monotonicUs = [this] { return now; };
    Device* device = &d;
    p.makeSetup = [device](std::span<const uint8_t> settings) {
      // These bytes are the session's, which need not be this device's own: when the first start
      // has seed 5, a later start with seed 9 still gets 5 here. Empty settings fall back to seed
      // 1.
      sim::SessionSetup s = sim::toy::Setup(settings.empty() ? 1 : settings[0]);
      s.onVerifiedChecksum = [device](int32_t tick, uint64_t sum) { device->checksums[tick] = sum; };
      s.syncTestTicks = device->syncTest;
      // Every device runs the same systems; only one spoils its state.
      s.systems.push_back(std::make_unique<Corrupter>(device->corruptAt));
      return s;
    };
    return p;
  }

  void Start(Device& d, uint64_t seed, bool spectate = false) {
    auto created = RelaySessionDriver::Create(d.user, Parameters(d, seed, spectate));
    ASSERT_TRUE(created.ok()) << created.error().message;
    d.driver = std::move(created.value());
    d.driver->SetStreamRecorder([&d](const SessionTick& t) { d.recorded.push_back(t); });
  }

  // A peer id is the index in devices plus one, so the first device is peer 1, and 0 means not
  // found. Frame undoes this with out.peer - 1.
  PeerId PeerOf(const Device& d) const {
    for (size_t i = 0; i < devices.size(); ++i)
      if (devices[i].get() == &d) return static_cast<PeerId>(i + 1);
    return 0;
  }

  // One frame of everyone: messages due move, the host confirms, every
  // device runs the ticks its driver says are due.
  void Frame() {
    now += kFrameUs;
    for (auto& d : devices) {
      // What the device sent since the last frame is stamped with this frame's time. At latency 0
      // it reaches the host in this same call; at 20,000 us it is not yet due one frame on
      // (16,667) and goes through on the second (33,334).
      for (auto& [bytes, reliable] : d->client->sessionSent) d->toHost.push_back({now + d->latencyUs, bytes});
      d->client->sessionSent.clear();
      while (!d->toHost.empty() && d->toHost.front().first <= now) {
        auto request = DecodeSessionRequest(d->toHost.front().second);
        d->toHost.pop_front();
        ASSERT_TRUE(request.has_value());
        if (auto* start = std::get_if<SessionStart>(&*request))
          host.Start(PeerOf(*d), d->user, *start);
        else
          host.Handle(PeerOf(*d), *request);
      }
    }
    // Runs after the requests are in, so that inputs arriving this frame can count in the ticks
    // confirmed now.
    host.Tick();
    for (SessionOutgoing& out : host.TakeOutgoing()) {
      Device& d = *devices[out.peer - 1];
      d.toDevice.push_back({now + d.latencyUs, std::move(out.bytes)});
    }
    for (auto& d : devices) {
      // A held stream keeps its notices queued in order; once released, all that are due arrive in
      // one frame.
      while (!d->holdStream && !d->toDevice.empty() && d->toDevice.front().first <= now) {
        if (alterToDevice) alterToDevice(d->toDevice.front().second);
        // Decoded here only to count the checksum errors; the client gets the raw bytes. This has
        // to come before the line that moves them away.
        auto notice = DecodeSessionNotice(d->toDevice.front().second);
        if (notice && std::holds_alternative<SessionChecksumError>(*notice)) ++d->checksumErrors;
        d->client->RaiseSessionNotice(std::move(d->toDevice.front().second));
        d->toDevice.pop_front();
      }
      if (!d->driver) continue;
      RelaySessionDriver& driver = *d->driver;
      // Called even while the driver is not Ready(): no test here calls Poll, so this is where the
      // driver gets to act on the host's answer and build its session.
      const view::TickBudget budget = driver.TicksDue(kFrameUs / 1e6f);
      if (!driver.Ready()) continue;
      // Subscribed once, as soon as a session exists and before its first Begin and Tick, so that
      // no early event is lost.
      if (!d->listening) {
        d->listening = true;
        driver.session().Events().Listen<sim::toy::EventJoined>(
            [dev = d.get()](const sim::toy::EventJoined& e) { dev->eventTicks.push_back(e.tick); });
      }
      driver.session().Begin();
      for (int32_t i = 0; i < budget.ticks; ++i) {
        const int32_t slot = driver.Slot();
        if (slot >= 0) {
          // The coming Tick predicts the tick after PredictedTick(), so the input is scripted for
          // that one. A watcher has slot -1 and sets none.
          const int32_t target = driver.session().PredictedTick() + 1;
          driver.SetLocalInput(slot, sim::toy::Bytes(sim::toy::ScriptedInput(3, target, slot)));
        }
        if (!driver.Tick()) break;
      }
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
};

// 700 frames are about 11.7 s on the manual clock. Devices with 0, 20, 40 and 10 ms of latency
// each way must still reach the same checksums, and the farthest must have rolled back on the way.
TEST(RelaySessionDriver, DevicesOfOneSessionAgreeAndTheirStreamReplaysInALockstepRun) {
  engine::testing::ScopedDataDir data;
  Room room;
  Device& a = room.Add("alice", 0);
  Device& b = room.Add("bob", 20'000);
  Device& c = room.Add("carol", 40'000);
  Device& watcher = room.Add("dan", 10'000);
  c.syncTest = 8;  // sync-test mode on the relay driver: every verified tick re-simulated 8 back
  room.Start(a, 5);
  room.Start(b, 9);  // another seed: the session's (the first start's) holds
  room.Start(c, 9);
  room.Start(watcher, 9, true);
  room.Frames(700);
  for (Device* d : {&a, &b, &c, &watcher}) {
    SCOPED_TRACE(d->user);
    ASSERT_TRUE(d->driver->Ready());
    EXPECT_FALSE(d->driver->session().Stopped()) << sim::Describe(d->driver->session().Error());
    EXPECT_GT(d->driver->session().VerifiedTick(), 600);
    EXPECT_TRUE(d->driver->EndedReason().empty());
  }
  EXPECT_EQ(a.driver->Slot(), 0);
  EXPECT_EQ(b.driver->Slot(), 1);
  EXPECT_EQ(c.driver->Slot(), 2);
  EXPECT_EQ(watcher.driver->Slot(), -1);
  EXPECT_EQ(watcher.driver->UserIdOfSlot(1), "bob");
  int compared = 0;
  // Compares just the ticks both devices have verified, as latency leaves some devices behind.
  // With a checksum every 10 ticks and more than 600 ticks verified, each of the three gives about
  // 60 pairs, near 180 in all, so passing 150 leaves little room for missing ones.
  for (const auto& [tick, sum] : a.checksums)
    for (Device* d : {&b, &c, &watcher})
      if (auto it = d->checksums.find(tick); it != d->checksums.end()) {
        EXPECT_EQ(it->second, sum) << d->user << " tick " << tick;
        ++compared;
      }
  EXPECT_GT(compared, 150);
  EXPECT_GT(c.driver->Rollbacks(), 0) << "the far device predicted and corrected";

  // The pace holds the far device's margin at the target (2 ticks).
  EXPECT_NEAR(c.driver->MarginUs() / 16'667.0, 2.0, 1.01);

  // One device's recorded stream, replayed into a lockstep run, gives its checksums.
  std::map<int32_t, uint64_t> replayed;
  // The replay must match the devices in what shapes the state and its checksums: the session's
  // seed 5, the same added system (a Corrupter that never fires) and the same checksum interval.
  sim::SessionSetup setup = sim::toy::Setup(5);
  setup.systems.push_back(std::make_unique<Corrupter>(0));
  setup.checksumInterval = 10;
  setup.onVerifiedChecksum = [&](int32_t tick, uint64_t sum) { replayed[tick] = sum; };
  sim::LocalSession local(std::move(setup));
  for (const SessionTick& t : b.recorded) {
    for (int32_t slot = 0; slot < 6; ++slot) {
      std::vector<uint8_t> in = slot < static_cast<int32_t>(t.inputs.size()) ? t.inputs[slot] : std::vector<uint8_t>{};
      local.SetInput(slot, in);
      // One bit per slot: with connected at 5 (binary 101), slots 0 and 2 are connected and slot 1
      // is not.
      local.SetConnected(slot, (t.connected >> slot & 1) != 0);
    }
    for (const SessionCommandPart& cmd : t.commands) local.SendEncodedCommand(cmd.slot, cmd.bytes);
    for (const SessionCommandPart& rec : t.records) local.SetPlayerRecord(rec.slot, rec.bytes);
    ASSERT_TRUE(local.Tick());
  }
  int replayedCompared = 0;
  for (const auto& [tick, sum] : b.checksums)
    if (replayed.count(tick)) {
      EXPECT_EQ(replayed[tick], sum) << "tick " << tick;
      ++replayedCompared;
    }
  EXPECT_GT(replayedCompared, 50);
}

TEST(RelaySessionDriver, AChecksumThatDiffersIsReportedWithItsComponent) {
  engine::testing::ScopedDataDir data;
  std::vector<std::pair<int32_t, std::string>> notices;
  // The listener is static and not tied to one driver. It writes into notices, so it is removed
  // while notices still exists, after the inner block has destroyed the drivers.
  const int listening = RelaySessionDriver::ListenChecksumError(
      [&](int32_t tick, const std::string& path) { notices.push_back({tick, path}); });
  {
    Room room;
    // Bob's state is spoiled at tick 45 while alice and carol stay alike and outnumber him. With a
    // checksum every 10 ticks, tick 50 is the first that can show the difference.
    std::vector<Device*> devices = {&room.Add("alice"), &room.Add("bob", 0, 45), &room.Add("carol")};
    for (Device* d : devices) room.Start(*d, 4);
    room.Frames(120);
    EXPECT_EQ(devices[0]->checksumErrors, 0);
    EXPECT_EQ(devices[2]->checksumErrors, 0);
    EXPECT_GT(devices[1]->checksumErrors, 0) << "the device that differs is told";
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices[0].first, 50) << "first at the first checksum tick after the fault";
    std::ifstream in(notices[0].second);
    std::stringstream report;
    report << in.rdbuf();
    EXPECT_NE(report.str().find("Body"), std::string::npos) << report.str();
    EXPECT_NE(notices[0].second.find("desync-50.txt"), std::string::npos);
  }
  RelaySessionDriver::Unlisten(listening);
}

TEST(RelaySessionDriver, ALateJoinerReplaysSilentlyWhileTheRingReachesTickOne) {
  engine::testing::ScopedDataDir data;
  Room room;
  Device& a = room.Add("alice");
  room.Start(a, 2);
  room.Frames(300);
  Device& late = room.Add("erin", 15'000);
  room.Start(late, 2);
  room.Frames(200);
  ASSERT_TRUE(late.driver->Ready());
  ASSERT_FALSE(late.checksums.empty());
  EXPECT_EQ(late.checksums.begin()->first, 10) << "it replayed from frame 0";
  for (const auto& [tick, sum] : late.checksums) EXPECT_EQ(a.checksums.at(tick), sum) << "tick " << tick;
  ASSERT_FALSE(late.eventTicks.empty()) << "its own join is delivered";
  // At about one tick a frame the join falls near tick 300, so a bound of 200 tells it apart from
  // alice's own join at the start.
  for (int32_t tick : late.eventTicks) EXPECT_GT(tick, 200) << "nothing of the catch-up is delivered";
}

TEST(RelaySessionDriver, ALateJoinerTakesTheAgreedSnapshotOnceTheRingHasMovedOn) {
  engine::testing::ScopedDataDir data;
  Room room(server::SessionHostOptions{60, 60, 0});
  Device& a = room.Add("alice");
  Device& b = room.Add("bob", 10'000);
  room.Start(a, 2);
  room.Start(b, 2);
  room.Frames(300);
  Device& late = room.Add("erin", 15'000);
  room.Start(late, 2);
  room.Frames(200);
  ASSERT_TRUE(late.driver->Ready());
  EXPECT_FALSE(late.driver->session().Stopped());
  EXPECT_TRUE(late.driver->EndedReason().empty()) << late.driver->EndedReason();
  ASSERT_FALSE(late.checksums.empty());
  // The map is sorted, so this is the earliest checksum the device verified. A replay from frame 0
  // would have given tick 10, as in the test above.
  const auto& [first, sum] = *late.checksums.begin();
  EXPECT_GT(first, 200) << "it started from a snapshot, not from frame 0";
  EXPECT_EQ(a.checksums.at(first), sum);
  for (int32_t tick : late.eventTicks) EXPECT_GT(tick, 300) << "nothing before its snapshot";

  // An altered snapshot is refused.
  room.alterToDevice = [](std::vector<uint8_t>& bytes) {
    auto notice = DecodeSessionNotice(bytes);
    // Flips one bit in the middle. The fields before the frame's bytes take 1 + 4 + 8 + 4 = 17
    // bytes, so in a message of 34 bytes or more the flip lands in the frame itself: the message
    // still decodes and the driver has to notice.
    if (notice && std::holds_alternative<SessionSnapshot>(*notice)) bytes[bytes.size() / 2] ^= 0x40;
  };
  Device& altered = room.Add("fay");
  room.Start(altered, 2);
  room.Frames(60);
  EXPECT_NE(altered.driver->EndedReason().find("Error: snapshot refused"), std::string::npos)
      << altered.driver->EndedReason();
}

TEST(RelaySessionDriver, AHeldStreamStallsAndAHeldStartTimesOut) {
  engine::testing::ScopedDataDir data;
  Room room;
  Device& a = room.Add("alice");
  Device& b = room.Add("bob");
  room.Start(a, 1);
  room.Start(b, 1);
  room.Frames(60);
  EXPECT_FALSE(a.driver->IsStalled());
  a.holdStream = true;
  // A prediction window is at most 32 ticks once bounded, so 60 frames without a confirmed tick
  // use it up.
  room.Frames(60);
  EXPECT_TRUE(a.driver->IsStalled());
  a.holdStream = false;
  room.Frames(30);
  EXPECT_FALSE(a.driver->IsStalled());
  EXPECT_FALSE(b.driver->IsStalled());

  // A second start while a driver runs is refused.
  EXPECT_FALSE(RelaySessionDriver::Create("alice", room.Parameters(a, 1)).ok());

  // A start whose answer never comes times out after the start time-out.
  a.driver.reset();
  b.driver.reset();
  Device& held = room.Add("carol");
  held.holdStream = true;
  room.Start(held, 1);
  // These 840 frames come to 14.0 s and the next 120 bring it to 16.0 s, so the start time-out
  // must lie between the two.
  room.Frames(14 * 60);
  EXPECT_FALSE(held.driver->StartTimedOut());
  room.Frames(2 * 60);
  EXPECT_TRUE(held.driver->StartTimedOut());
}

}  // namespace
}  // namespace relay
