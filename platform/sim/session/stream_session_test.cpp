// Stream mode: a server confirms every slot's part of every tick, the device's
// own included. Devices predicting their own parts must end every tick with
// the frames a lockstep run of the confirmed stream gives, whatever the
// stream did with their inputs, commands and records.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/session/local_session.h"
#include "platform/sim/session/predictive_session.h"
#include "platform/sim/session/scripted_transport.h"
#include "platform/sim/session/toy_game.h"

namespace sim {
namespace {

using toy::WireInput;

// Stands in for the relay's session host: tick t is confirmed when the host
// calls Confirm, with each slot's input if it arrived in time, else the
// slot's last confirmed one (zero for an empty slot); at most one command and
// one record per slot and tick, the ones that came late going into the next
// tick still open.
struct StreamHost {
  int32_t playerCount = 6;
  uint8_t players = 0;  // slots with a device
  int32_t confirmed = 0;
  std::map<std::pair<int32_t, int32_t>, InputBytes> inputs;  // (tick, slot) arrived in time
  struct Waiting {
    int32_t tick;
    std::vector<uint8_t> bytes;
  };
  std::array<std::vector<Waiting>, kMaxPlayers> commands, records;
  std::array<InputBytes, kMaxPlayers> last{};
  std::vector<std::vector<PlayerPacket>> stream{{}};  // by tick
  int lateInputs = 0, movedCommands = 0;

  void Arrive(const PlayerPacket& p) {
    const auto s = static_cast<size_t>(p.slot);
    if (p.tick > confirmed)
      inputs.emplace(std::pair{p.tick, p.slot}, p.input);
    else
      ++lateInputs;
    // A duplicate of a packet carries the same command again: keep one.
    auto keep = [&](std::vector<Waiting>& queue, const std::vector<uint8_t>& bytes) {
      if (bytes.empty()) return false;
      for (const Waiting& w : queue)
        if (w.tick == p.tick) return false;
      queue.push_back({p.tick, bytes});
      return true;
    };
    if (keep(commands[s], p.command) && p.tick <= confirmed) ++movedCommands;
    keep(records[s], p.record);
  }

  const std::vector<PlayerPacket>& Confirm() {
    const int32_t t = ++confirmed;
    std::vector<PlayerPacket>& parts = stream.emplace_back();
    for (int32_t slot = 0; slot < playerCount; ++slot) {
      const auto s = static_cast<size_t>(slot);
      PlayerPacket& part = parts.emplace_back();
      part.tick = t;
      part.slot = slot;
      part.connected = (players >> slot & 1) != 0;
      if (auto it = inputs.find({t, slot}); it != inputs.end()) last[s] = it->second;
      part.input = last[s];
      auto take = [&](std::vector<Waiting>& queue, std::vector<uint8_t>& into) {
        for (size_t i = 0; i < queue.size(); ++i)
          if (queue[i].tick <= t) {
            into = std::move(queue[i].bytes);
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
            return;
          }
      };
      take(commands[s], part.command);
      take(records[s], part.record);
    }
    return parts;
  }
};

struct Seen {
  std::map<int32_t, uint64_t> checksums;
  std::vector<std::pair<int32_t, std::string>> synced;

  SessionSetup Setup(uint64_t seed) {
    SessionSetup s = toy::Setup(seed);
    s.checksumInterval = 1;
    s.onVerifiedChecksum = [this](int32_t tick, uint64_t sum) { checksums[tick] = sum; };
    return s;
  }
  void Attach(Session& s) {
    s.Events().Listen<toy::EventGoal>([this](const toy::EventGoal& e) {
      synced.push_back({e.tick, "goal " + std::to_string(e.scorer.index) + " " + std::to_string(e.goals)});
    });
    s.Events().Listen<toy::EventJoined>(
        [this](const toy::EventJoined& e) { synced.push_back({e.tick, "joined " + std::to_string(e.slot)}); });
  }
};

struct DeviceSpec {
  uint8_t slots;
  int32_t delay;
};

TEST(StreamSession, EndsEveryTickWithALockstepRunOfTheConfirmedStream) {
  const DeviceSpec specs[] = {{0b00011, 0}, {0b01100, 2}, {0b10000, 1}};
  int rollbacks = 0, late = 0, moved = 0;

  for (uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<Seen> seen(std::size(specs));
    std::vector<std::unique_ptr<PredictiveSession>> devices;
    StreamHost host;
    for (size_t d = 0; d < std::size(specs); ++d) {
      PredictionOptions o;
      o.localSlots = specs[d].slots;
      o.inputDelay = specs[d].delay;
      o.maxPrediction = 16;
      o.stream = true;
      devices.push_back(std::make_unique<PredictiveSession>(seen[d].Setup(seed), o));
      seen[d].Attach(*devices.back());
      host.players |= specs[d].slots;
    }
    const auto n = static_cast<int32_t>(devices.size());
    toy::ScriptedTransport up(seed, {0, 5, 5});
    toy::ScriptedTransport down(seed + 100, {0, 3, 5});

    for (int32_t now = 1; now <= 420; ++now) {
      for (int32_t d = 0; d < n; ++d) {
        PredictiveSession& s = *devices[static_cast<size_t>(d)];
        const DeviceSpec& spec = specs[d];
        const int32_t target = s.PredictedTick() + 1 + spec.delay;
        for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
          if ((spec.slots >> slot & 1) == 0) continue;
          s.SetLocalInput(slot, toy::Bytes(toy::ScriptedInput(seed, target, slot)));
          if ((target + slot * 13) % 31 == 0) s.SendCommand(slot, toy::CommandTeleport{FP::FromInt(target % 5), FP::FromInt(1)});
          if (slot == 3 && target == 40) s.SetPlayerRecord(slot, std::vector<uint8_t>{1, 2, 3});
        }
        s.Tick();
        ASSERT_FALSE(s.Stopped()) << Describe(s.Error());
        up.Send(1, 1, s.Outgoing(), now);  // to the host, "device 0" of this transport
      }
      up.Deliver(now, [&](int32_t, const PlayerPacket& p) { host.Arrive(p); });
      if (now > 2) {
        std::vector<PlayerPacket> parts = host.Confirm();
        down.Send(n, n, parts, now);
      }
      down.Deliver(now, [&](int32_t to, const PlayerPacket& p) { devices[static_cast<size_t>(to)]->ReceiveConfirmed(p); });
    }

    int32_t verified = INT32_MAX;
    for (auto& d : devices) {
      verified = std::min(verified, d->VerifiedTick());
      rollbacks += d->Rollbacks();
    }
    ASSERT_GT(verified, 300);
    late += host.lateInputs;
    moved += host.movedCommands;

    Seen lockstep;
    LocalSession local(lockstep.Setup(seed));
    lockstep.Attach(local);
    for (int32_t tick = 1; tick <= verified; ++tick) {
      for (const PlayerPacket& part : host.stream[static_cast<size_t>(tick)]) {
        local.SetInput(part.slot, part.input);
        local.SetConnected(part.slot, part.connected);
        if (!part.command.empty()) {
          ASSERT_TRUE(local.SendEncodedCommand(part.slot, part.command).ok());
        }
        if (!part.record.empty()) {
          ASSERT_TRUE(local.SetPlayerRecord(part.slot, part.record));
        }
      }
      ASSERT_TRUE(local.Tick()) << Describe(local.Error());
    }
    for (size_t d = 0; d < devices.size(); ++d) {
      SCOPED_TRACE("device " + std::to_string(d));
      for (int32_t tick = 1; tick <= verified; ++tick)
        ASSERT_EQ(seen[d].checksums[tick], lockstep.checksums[tick]) << "tick " << tick;
      auto synced = seen[d].synced;
      std::erase_if(synced, [verified](const auto& e) { return e.first > verified; });
      EXPECT_EQ(synced, lockstep.synced);
    }
  }
  // The stream must really have replaced late inputs and moved commands.
  EXPECT_GT(late, 200);
  EXPECT_GT(moved, 5);
  EXPECT_GT(rollbacks, 100);
}

TEST(StreamSession, ConfirmsItsOwnPartOnlyThroughTheStream) {
  PredictionOptions o;
  o.localSlots = 0b01;
  o.stream = true;
  std::vector<std::string> warnings;
  SessionSetup setup = toy::Setup(3, 2);
  setup.onWarning = [&](std::string_view w) { warnings.emplace_back(w); };
  PredictiveSession s(std::move(setup), o);

  const WireInput kick{10, 0, 1, 0};
  s.SetLocalInput(0, toy::Bytes(kick));
  ASSERT_TRUE(s.Tick());
  ASSERT_TRUE(s.Tick());
  EXPECT_EQ(s.VerifiedTick(), 0) << "its own stamps confirm nothing";
  ASSERT_EQ(s.Outgoing().size(), 2u);
  s.Outgoing().clear();

  // Tick 1 confirmed as stamped, slot 1 empty: no correction. Tick 2
  // confirmed without the kick, as when it came late.
  auto part = [](int32_t tick, int32_t slot, const WireInput& in, bool connected = true) {
    PlayerPacket p = toy::Packet(tick, slot, in);
    p.connected = connected;
    return p;
  };
  s.ReceiveConfirmed(part(1, 0, kick));
  s.ReceiveConfirmed(part(1, 1, {}, false));
  ASSERT_TRUE(s.Tick());
  EXPECT_EQ(s.VerifiedTick(), 1);
  EXPECT_EQ(s.Corrections(), 0);
  s.ReceiveConfirmed(part(2, 0, {}));
  s.ReceiveConfirmed(part(2, 1, {}, false));
  ASSERT_TRUE(s.Tick());
  EXPECT_EQ(s.VerifiedTick(), 2);
  EXPECT_EQ(s.Rollbacks(), 1) << "tick 3 was predicted from a tick 2 the stream replaced";

  // What the stream cannot carry is dropped with a warning.
  s.ReceiveConfirmed(part(3, 2, {}));
  s.Receive(part(3, 1, {}));
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("beyond the player count"), std::string::npos);
  EXPECT_NE(warnings[1].find("not a remote player"), std::string::npos);

  PredictionOptions both = o;
  both.remoteSlots = 0b10;
  EXPECT_THROW(PredictiveSession(toy::Setup(), both), std::invalid_argument);
  PredictionOptions peer;
  peer.localSlots = 0b01;
  peer.remoteSlots = 0b10;
  warnings.clear();
  SessionSetup peerSetup = toy::Setup(3, 2);
  peerSetup.onWarning = [&](std::string_view w) { warnings.emplace_back(w); };
  PredictiveSession p(std::move(peerSetup), peer);
  p.ReceiveConfirmed(part(1, 1, {}));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("outside stream mode"), std::string::npos);
}

}  // namespace
}  // namespace sim
