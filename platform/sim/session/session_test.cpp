// The sessions against each other: devices predicting over a scripted network
// must end every tick with the frames a lockstep run of the same inputs gives.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sim/session/local_session.h"
#include "platform/sim/session/predictive_session.h"
#include "platform/sim/session/scripted_transport.h"
#include "platform/sim/session/toy_game.h"

namespace sim {
namespace {

using toy::WireInput;

// What one run of a session tells its listeners, and its verified checksums.
struct Observed {
  std::map<int32_t, uint64_t> checksums;    // by tick
  std::vector<std::pair<int32_t, std::string>> synced;  // (tick, what), in delivery order
  std::multiset<std::tuple<int32_t, int32_t, int32_t>> standing;  // non-synced keys delivered and not cancelled
  int cancelled = 0;

  void Attach(Session& s) {
    s.Events().Listen<toy::EventGoal>([this](const toy::EventGoal& e) {
      synced.push_back({e.tick, "goal " + std::to_string(e.scorer.index) + " " + std::to_string(e.goals)});
    });
    s.Events().Listen<toy::EventJoined>(
        [this](const toy::EventJoined& e) { synced.push_back({e.tick, "joined " + std::to_string(e.slot)}); });
    s.Events().Listen<toy::EventKicked>([this](const toy::EventKicked& e) {
      const EventKey k = KeyOf(e);
      standing.insert({k.tick, k.id, k.hash});
    });
    s.Events().ListenOutcome<toy::EventKicked>([this](const EventKey& k, EventOutcome o) {
      if (o != EventOutcome::Cancelled) return;
      ++cancelled;
      auto it = standing.find({k.tick, k.id, k.hash});
      ASSERT_NE(it, standing.end()) << "cancelled a delivery that was never made";
      standing.erase(it);
    });
  }
  SessionSetup Setup(uint64_t seed) {
    SessionSetup s = toy::Setup(seed);
    s.checksumInterval = 1;
    s.onVerifiedChecksum = [this](int32_t tick, uint64_t sum) { checksums[tick] = sum; };
    return s;
  }
};

// The inputs the match is played with, whichever device plays each slot.
struct Script {
  uint64_t seed;
  WireInput InputAt(int32_t tick, int32_t slot, int32_t delay) const {
    return tick <= delay ? WireInput{} : toy::ScriptedInput(seed, tick, slot);
  }
  bool TeleportAt(int32_t tick, int32_t slot) const { return (tick + slot * 13) % 97 == 0; }
  toy::CommandTeleport Teleport(int32_t tick) const { return {FP::FromInt(tick % 7 - 3), FP::FromInt(1)}; }
  bool RecordAt(int32_t tick, int32_t slot) const { return slot == 3 && tick == 20; }
  std::vector<uint8_t> Record() const { return {1, 2, 3, 4, 5}; }
};

struct DeviceSpec {
  uint8_t slots;
  int32_t delay;
};

TEST(PredictiveSession, EndsEveryTickWithTheVerifiedFramesOfALockstepRun) {
  const DeviceSpec specs[] = {{0b00011, 0}, {0b01100, 2}, {0b10000, 1}};
  constexpr uint8_t kPlayers = 0b11111;
  int totalRollbacks = 0, totalCancelled = 0;

  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Script script{seed};
    std::vector<Observed> seen(std::size(specs));
    std::vector<std::unique_ptr<PredictiveSession>> devices;
    for (size_t d = 0; d < std::size(specs); ++d) {
      PredictionOptions o;
      o.localSlots = specs[d].slots;
      o.remoteSlots = static_cast<uint8_t>(kPlayers & ~specs[d].slots);
      o.inputDelay = specs[d].delay;
      devices.push_back(std::make_unique<PredictiveSession>(seen[d].Setup(seed), o));
      seen[d].Attach(*devices.back());
    }
    toy::ScriptedTransport net(seed, {});

    for (int32_t now = 1; now <= 420; ++now) {
      for (size_t d = 0; d < devices.size(); ++d) {
        PredictiveSession& s = *devices[d];
        const int32_t target = s.PredictedTick() + 1 + specs[d].delay;
        for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
          if ((specs[d].slots >> slot & 1) == 0) continue;
          s.SetLocalInput(slot, toy::Bytes(script.InputAt(target, slot, specs[d].delay)));
          if (script.TeleportAt(target, slot)) s.SendCommand(slot, script.Teleport(target));
          if (script.RecordAt(target, slot)) s.SetPlayerRecord(slot, script.Record());
        }
        s.Tick();
        ASSERT_FALSE(s.Stopped()) << Describe(s.Error());
        net.Send(static_cast<int32_t>(d), static_cast<int32_t>(devices.size()), s.Outgoing(), now);
      }
      net.Deliver(now, [&](int32_t to, const PlayerPacket& p) { devices[static_cast<size_t>(to)]->Receive(p); });
    }

    int32_t verified = INT32_MAX;
    for (auto& d : devices) {
      verified = std::min(verified, d->VerifiedTick());
      totalRollbacks += d->Rollbacks();
    }
    ASSERT_GT(verified, 300);

    Observed lockstep;
    LocalSession local(lockstep.Setup(seed));
    lockstep.Attach(local);
    for (int32_t slot = 0; slot < 5; ++slot) local.SetConnected(slot, true);
    for (int32_t tick = 1; tick <= verified; ++tick) {
      for (const DeviceSpec& spec : specs)
        for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
          if ((spec.slots >> slot & 1) == 0) continue;
          local.SetInput(slot, toy::Bytes(script.InputAt(tick, slot, spec.delay)));
          if (script.TeleportAt(tick, slot)) local.SendCommand(slot, script.Teleport(tick));
          if (script.RecordAt(tick, slot)) local.SetPlayerRecord(slot, script.Record());
        }
      ASSERT_TRUE(local.Tick()) << Describe(local.Error());
    }

    for (size_t d = 0; d < devices.size(); ++d) {
      SCOPED_TRACE("device " + std::to_string(d));
      for (int32_t tick = 1; tick <= verified; ++tick)
        ASSERT_EQ(seen[d].checksums[tick], lockstep.checksums[tick]) << "tick " << tick;
      // Synced events: exactly the lockstep run's, in its order.
      auto synced = seen[d].synced;
      std::erase_if(synced, [verified](const auto& e) { return e.first > verified; });
      EXPECT_EQ(synced, lockstep.synced);
      // Non-synced events: what stands after the cancellations is what the lockstep run delivered.
      auto settled = [verified](const std::multiset<std::tuple<int32_t, int32_t, int32_t>>& keys) {
        std::multiset<std::tuple<int32_t, int32_t, int32_t>> out;
        for (const auto& k : keys)
          if (std::get<0>(k) <= verified) out.insert(k);
        return out;
      };
      EXPECT_EQ(settled(seen[d].standing), settled(lockstep.standing));
      EXPECT_FALSE(lockstep.standing.empty());
      totalCancelled += seen[d].cancelled;
    }
  }
  // The traffic must actually have exercised rollback and cancellation.
  EXPECT_GT(totalRollbacks, 100);
  EXPECT_GT(totalCancelled, 0);
}

// Toggles the move system whenever slot 1 presses kick.
class Gate : public System {
 public:
  Gate() : System("Gate") {}
  void Update(Frame& f) override {
    if (!f.PlayerInput<toy::FrameInput>(1).kick.WasPressed()) return;
    const System& move = *FindSystem<toy::MoveSystem>(f);
    SetSystemEnabled(f, move, !IsSystemEnabled(f, move));
  }
};

SessionSetup GatedSetup() {
  SessionSetup s = toy::Setup();
  s.systems.push_back(std::make_unique<Gate>());
  return s;
}

// The frame a lockstep run reaches with slot 1 playing `kicks` (D down, . up)
// from tick 1 while slot 0 stands still.
uint64_t LockstepChecksum(const std::string& kicks, bool* moveEnabled) {
  LocalSession s(GatedSetup());
  s.SetConnected(0, true);
  s.SetConnected(1, true);
  for (char k : kicks) {
    WireInput in;
    in.moveX = 20;
    in.kick = k == 'D';
    s.SetInput(1, toy::Bytes(in));
    EXPECT_TRUE(s.Tick());
  }
  *moveEnabled = IsSystemEnabled(s.Verified(), *s.Systems().Find<toy::MoveSystem>());
  return s.Verified().Checksum();
}

TEST(PredictiveSession, RollbackRestartsFromTheVerifiedFrameWithItsEnabledSystems) {
  PredictionOptions o;
  o.localSlots = 0b01;
  o.remoteSlots = 0b10;
  PredictiveSession s(GatedSetup(), o);
  const System& move = *s.Systems().Find<toy::MoveSystem>();
  auto remote = [](int32_t tick, bool kick) {
    WireInput in;
    in.moveX = 20;
    in.kick = kick;
    return toy::Packet(tick, 1, in);
  };

  s.Receive(remote(1, false));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(s.Tick());
  EXPECT_EQ(s.VerifiedTick(), 1);
  EXPECT_TRUE(IsSystemEnabled(s.Predicted(), move));  // predicted: slot 1 keeps its kick up

  // The kick went down at tick 2: from there on the move system is off, also
  // in the re-simulated ticks 3 to 5, which repeat the held kick.
  s.Receive(remote(2, true));
  ASSERT_TRUE(s.Tick());
  EXPECT_EQ(s.VerifiedTick(), 2);
  EXPECT_EQ(s.PredictedTick(), 6);
  EXPECT_GE(s.Rollbacks(), 1);
  bool enabled = true;
  EXPECT_EQ(s.Predicted().Checksum(), LockstepChecksum(".DDDDD", &enabled));
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(IsSystemEnabled(s.Predicted(), move));
  EXPECT_FALSE(IsSystemEnabled(s.Verified(), move));

  // Released at 3 and pressed again at 4: on again. The re-simulation starts
  // from verified tick 4; tick 3's frame, where it was off, is not reused.
  s.Receive(remote(4, true));
  s.Receive(remote(3, false));
  ASSERT_TRUE(s.Tick());
  EXPECT_EQ(s.VerifiedTick(), 4);
  EXPECT_EQ(s.Predicted().Checksum(), LockstepChecksum(".D.DDDD", &enabled));
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(IsSystemEnabled(s.Predicted(), move));
  EXPECT_EQ(s.PredictedPrevious().Tick(), 6);
}

TEST(PredictiveSession, StallsAtTheEdgeOfThePredictionWindowUntilInputsArrive) {
  PredictionOptions o;
  o.localSlots = 0b01;
  o.remoteSlots = 0b10;
  o.maxPrediction = 4;
  o.inputDelay = 1;
  PredictiveSession s(toy::Setup(), o);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(s.Tick());
  EXPECT_EQ(s.Outgoing().size(), 5u);  // ticks 1 to 5: the delay's first tick carries no input
  s.Outgoing().clear();
  EXPECT_FALSE(s.Tick());
  EXPECT_TRUE(s.Stalled());
  EXPECT_FALSE(s.Stopped());
  EXPECT_EQ(s.PredictedTick(), 4);
  EXPECT_TRUE(s.Outgoing().empty());  // nothing stamped while stalled

  s.Receive(toy::Packet(1, 1, {}));
  s.Receive(toy::Packet(2, 1, {}));
  EXPECT_TRUE(s.Tick());
  EXPECT_FALSE(s.Stalled());
  EXPECT_EQ(s.VerifiedTick(), 2);
  EXPECT_EQ(s.PredictedTick(), 5);
  EXPECT_EQ(s.Outgoing().size(), 1u);
  EXPECT_EQ(s.Outgoing()[0].tick, 6);
}

TEST(PredictiveSession, DropsPacketsItCannotUseWithAWarning) {
  PredictionOptions o;
  o.localSlots = 0b01;
  o.remoteSlots = 0b10;
  SessionSetup setup = toy::Setup();
  std::vector<std::string> warnings;
  setup.onWarning = [&](std::string_view w) { warnings.emplace_back(w); };
  PredictiveSession s(std::move(setup), o);
  s.Receive(toy::Packet(1, 0, {}));    // slot 0 is this device's
  s.Receive(toy::Packet(1, 7, {}));    // nobody plays slot 7
  s.Receive(toy::Packet(1, -1, {}));
  s.Receive(toy::Packet(10000, 1, {}));  // far beyond any window
  EXPECT_EQ(warnings.size(), 4u);
  WireInput moving;
  moving.moveX = 9;
  s.Receive(toy::Packet(1, 1, moving));
  s.Receive(toy::Packet(1, 1, {}));  // a second copy of tick 1 changes nothing
  ASSERT_TRUE(s.Tick());
  EXPECT_EQ(s.VerifiedTick(), 1);
  EXPECT_EQ(s.Verified().PlayerInput<toy::FrameInput>(1).moveX, 9);
  s.Receive(toy::Packet(1, 1, {}));  // late: already verified
  EXPECT_EQ(warnings.size(), 4u);
}

// Fails at the tick named: a broken invariant inside the simulation.
class Breaker : public System {
 public:
  explicit Breaker(int32_t at) : System("Breaker"), at_(at) {}
  void Update(Frame& f) override {
    if (f.Tick() == at_) f.Get<toy::Score>(EntityRef{12, 3});  // no such entity
  }

 private:
  int32_t at_;
};

TEST(Sessions, AFailureInATickStopsWithTheErrorAndKeepsTheLastGoodFrames) {
  SessionSetup setup = toy::Setup();
  setup.systems.push_back(std::make_unique<Breaker>(5));
  LocalSession local(std::move(setup));
  local.SetConnected(0, true);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(local.Tick());
  const uint64_t before = local.Verified().Checksum();
  EXPECT_FALSE(local.Tick());
  EXPECT_TRUE(local.Stopped());
  EXPECT_EQ(local.Error().kind, SessionErrorKind::TickFailed);
  EXPECT_EQ(local.Error().tick, 5);
  EXPECT_NE(Describe(local.Error()).find("tick 5 failed"), std::string::npos);
  EXPECT_NE(local.Error().message.find("Score"), std::string::npos) << local.Error().message;
  EXPECT_EQ(local.VerifiedTick(), 4);
  EXPECT_EQ(local.Verified().Checksum(), before);
  EXPECT_FALSE(local.Tick());

  // A predicted tick that fails leaves the newest complete frames in place.
  SessionSetup predictedSetup = toy::Setup();
  predictedSetup.systems.push_back(std::make_unique<Breaker>(3));
  PredictionOptions o;
  o.localSlots = 0b01;
  o.remoteSlots = 0b10;
  PredictiveSession predictive(std::move(predictedSetup), o);
  ASSERT_TRUE(predictive.Tick());
  ASSERT_TRUE(predictive.Tick());
  EXPECT_FALSE(predictive.Tick());
  EXPECT_EQ(predictive.Error().tick, 3);
  EXPECT_EQ(predictive.PredictedTick(), 2);
  EXPECT_EQ(predictive.Predicted().Tick(), 2);
}

TEST(Sessions, ReportTheVerifiedChecksumEveryIntervalAndFeedEverySlotEachTick) {
  SessionSetup setup = toy::Setup(5, 6);
  std::vector<std::pair<int32_t, uint64_t>> reports;
  setup.checksumInterval = 4;
  setup.onVerifiedChecksum = [&](int32_t tick, uint64_t sum) { reports.push_back({tick, sum}); };
  int calls = 0;
  setup.setPlayerInput = [&calls](Frame& f, int32_t slot, std::span<const uint8_t> bytes) {
    ++calls;
    toy::SetPlayerInput(f, slot, bytes);
  };
  LocalSession s(std::move(setup));
  WireInput kick;
  kick.kick = 1;
  s.SetInput(0, toy::Bytes(kick));
  s.SetInput(7, toy::Bytes(kick));  // beyond the match's 6 player slots
  std::vector<uint64_t> sums;
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(s.Tick());
    sums.push_back(s.Verified().Checksum());
    if (i == 0) {
      EXPECT_TRUE(s.Verified().PlayerInput<toy::FrameInput>(0).kick.WasPressed());  // tick 1's press is seen
      EXPECT_FALSE(s.Verified().PlayerInput<toy::FrameInput>(7).kick.IsDown());
    }
  }
  EXPECT_EQ(calls, 9 * kMaxPlayers);
  EXPECT_TRUE(s.Verified().PlayerInput<toy::FrameInput>(0).kick.IsDown());
  EXPECT_FALSE(s.Verified().PlayerInput<toy::FrameInput>(0).kick.WasPressed());
  EXPECT_EQ(reports, (std::vector<std::pair<int32_t, uint64_t>>{{4, sums[3]}, {8, sums[7]}}));
}

}  // namespace
}  // namespace sim
