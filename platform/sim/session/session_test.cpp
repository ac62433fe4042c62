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

}  // namespace
}  // namespace sim
