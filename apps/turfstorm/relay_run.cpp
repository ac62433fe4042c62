#include "apps/turfstorm/relay_run.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string>

#include "platform/relay/server/session_host.h"
#include "platform/relay/session/confirmed_parts.h"
#include "platform/sim/frame_random.h"
#include "platform/sim/session/predictive_session.h"
#include "simulation/extras/extras_setup.h"
#include "simulation/session/match_session.h"

namespace runner {

namespace {

// Bytes on their way, due at a tick of the device clock. Each way keeps its
// order, as the relay's reliable channel does.
struct Link {
  std::deque<std::pair<int32_t, std::vector<uint8_t>>> inFlight;
  int32_t lastDue = 0;

  void Send(std::vector<uint8_t> bytes, int32_t now, int32_t latency) {
    lastDue = std::max(lastDue, now + latency);
    inFlight.push_back({lastDue, std::move(bytes)});
  }
  template <class Fn>
  void Deliver(int32_t now, Fn&& fn) {
    while (!inFlight.empty() && inFlight.front().first <= now) {
      fn(inFlight.front().second);
      inFlight.pop_front();
    }
  }
};

}  // namespace

PredictRun RunThroughRelay(const PreparedMatch& match, const Humans& humans, const LocalRun& local,
                           const PredictOptions& options) {
  PredictRun run;
  std::vector<int32_t> humanSlots;
  for (int32_t slot = 0; slot < 8; ++slot)
    if (humans.IsHuman(slot)) humanSlots.push_back(slot);
  run.devices = std::clamp(static_cast<int32_t>(humanSlots.size()), 2, 3);
  run.maxLatency = options.maxLatency;

  struct Device {
    uint8_t local = 0;
    int32_t delay = 0;
    std::vector<uint64_t> checksums;
    Sight sight;
    std::unique_ptr<sim::PredictiveSession> session;
    Link down;  // the host's notices, from the peer of its first slot
    int32_t streamHead = 0;
  };
  std::vector<Device> devices(static_cast<size_t>(run.devices));
  for (size_t i = 0; i < humanSlots.size(); ++i)
    devices[i % devices.size()].local |= static_cast<uint8_t>(1u << humanSlots[i]);
  const auto target = static_cast<size_t>(local.ticks);
  sim::SessionSetup probe = ts::MakeExtrasSessionSetup(match.setup);
  const int32_t playerCount = probe.playerCount;

  // The scripted network's round trip, half each way. The host runs more
  // ticks behind the devices' clock than the longest way up, so that every
  // input is confirmed as it was sent; and the scripted humans, who read the
  // frame of kReactionTicks ago, still have it verified.
  const int32_t way = (options.maxLatency + 1) / 2;
  const int32_t lag = way + 1;
  int64_t hostNow = 0;
  relay::server::SessionHost host({60, 600, 60'000}, [&hostNow] { return hostNow; });
  relay::SessionStart start;
  start.playerCount = playerCount;
  start.inputBytes = static_cast<int32_t>(probe.inputBytes);
  start.recordBytes = static_cast<int32_t>(probe.layout->Config().playerRecordBytes);
  start.session.checksumInterval = 1'000'000;  // compared with the local run instead
  start.session.masterOnlyCommands = {};
  // One host client per slot, started in slot order so that each gets its
  // own slot; the bots' slots are let go at once and stay disconnected.
  const int32_t lastSlot = humanSlots.empty() ? -1 : humanSlots.back();
  for (int32_t slot = 0; slot <= lastSlot; ++slot) {
    host.Start(static_cast<relay::server::PeerId>(slot + 1), "slot-" + std::to_string(slot), start);
    if (!humans.IsHuman(slot)) host.Lost(static_cast<relay::server::PeerId>(slot + 1));
  }
  host.TakeOutgoing();

  for (size_t d = 0; d < devices.size(); ++d) {
    Device& device = devices[d];
    device.delay = static_cast<int32_t>(d) % Humans::kJoinTick;
    device.checksums.resize(target);
    sim::SessionSetup setup = ts::MakeExtrasSessionSetup(match.setup);
    setup.checksumInterval = 1;
    setup.onVerifiedChecksum = [&device, target](int32_t tick, uint64_t checksum) {
      if (tick >= 1 && static_cast<size_t>(tick) <= target) device.checksums[static_cast<size_t>(tick - 1)] = checksum;
      device.sight.See(device.session->Verified());
    };
    sim::PredictionOptions o;
    o.stream = true;
    o.localSlots = device.local;
    o.inputDelay = device.delay;
    o.maxPrediction = 32;
    device.session = std::make_unique<sim::PredictiveSession>(std::move(setup), o);
  }
  auto deviceOfSlot = [&](int32_t slot) -> Device* {
    for (Device& d : devices)
      if ((d.local >> slot & 1) != 0) return &d;
    return nullptr;
  };
  auto listener = [&](relay::server::PeerId peer) -> Device* {
    const int32_t slot = static_cast<int32_t>(peer) - 1;
    Device* d = deviceOfSlot(slot);
    if (d == nullptr) return nullptr;
    for (int32_t s = 0; s < slot; ++s)
      if ((d->local >> s & 1) != 0) return nullptr;  // another of its slots listens
    return d;
  };

  sim::FrameRandom latency = sim::FrameRandom::FromSeed(static_cast<uint64_t>(options.seed), 0x5E55);
  Link up;  // requests to the host, each tagged with its peer in the first byte
  const auto lowestVerified = [&] {
    int32_t v = INT32_MAX;
    for (const Device& d : devices) v = std::min(v, d.session->VerifiedTick());
    return v;
  };
  const int64_t limit = static_cast<int64_t>(target) * 4 + 1000;
  for (int32_t now = 1; lowestVerified() < local.ticks; ++now) {
    if (now > limit) {
      run.error = "the devices stopped verifying at tick " + std::to_string(lowestVerified());
      return run;
    }
    for (size_t d = 0; d < devices.size(); ++d) {
      Device& device = devices[d];
      sim::PredictiveSession& s = *device.session;
      const int32_t stamped = s.PredictedTick() + 1 + device.delay;
      for (int32_t slot = 0; slot < 8; ++slot) {
        if ((device.local >> slot & 1) == 0) continue;
        Feed(s, humans, device.sight, slot, stamped, [&](const std::vector<uint8_t>& wire) { s.SetLocalInput(slot, wire); });
      }
      s.Tick();
      if (s.Stopped()) {
        run.error = "device " + std::to_string(d) + ": " + sim::Describe(s.Error());
        return run;
      }
      for (const sim::PlayerPacket& p : s.Outgoing()) {
        auto send = [&](const relay::SessionRequest& request) {
          std::vector<uint8_t> bytes = relay::Encode(request);
          bytes.insert(bytes.begin(), static_cast<uint8_t>(p.slot + 1));
          up.Send(std::move(bytes), now, latency.NextInclusive(0, way));
        };
        send(relay::SessionInput{p.tick, {std::vector<uint8_t>(p.input.begin(), p.input.begin() + start.inputBytes)}});
        if (!p.command.empty()) send(relay::SessionCommand{p.tick, p.command});
        if (!p.record.empty()) send(relay::SessionRecord{p.tick, p.record});
      }
      s.Outgoing().clear();
    }
    up.Deliver(now, [&](const std::vector<uint8_t>& bytes) {
      auto request = relay::DecodeSessionRequest(std::span(bytes).subspan(1));
      if (request) host.Handle(bytes[0], *request);
    });
    // The host's clock: `lag` ticks behind the devices'.
    if (now > lag) {
      hostNow = (static_cast<int64_t>(now - lag) * 1'000'000 + 500'000) / 60;
      host.Tick();
    }
    for (relay::server::SessionOutgoing& out : host.TakeOutgoing())
      if (Device* d = listener(out.peer)) d->down.Send(std::move(out.bytes), now, latency.NextInclusive(0, way));
    for (Device& device : devices)
      device.down.Deliver(now, [&](const std::vector<uint8_t>& bytes) {
        auto notice = relay::DecodeSessionNotice(bytes);
        if (!notice) return;
        if (const auto* tick = std::get_if<relay::SessionTick>(&*notice))
          for (const sim::PlayerPacket& part : relay::ConfirmedParts(*tick, playerCount))
            device.session->ReceiveConfirmed(part);
      });
    if (options.progress && now % 600 == 0) options.progress(lowestVerified());
  }

  for (size_t d = 0; d < devices.size(); ++d)
    TallyDevice(run, static_cast<int32_t>(d), *devices[d].session, devices[d].checksums, local, target);
  run.comparedTicks = local.ticks;
  return run;
}

}  // namespace runner
