/*
 * Plays a prepared match tick by tick, first on one local session, then on two or three predicting
 * sessions joined by a scripted network. The local run leaves a list of verified checksums, tick t
 * at index t - 1, and the predictive run feeds the same scripted humans until its slowest device
 * has verified as many ticks, then compares lists. The local run therefore comes first and must
 * have kept its checksums. Within a tick the order is fixed: inputs, the tick itself, then
 * whatever reads the new verified frame.
 */
#include "apps/turfstorm/match_runner.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <memory>
#include <variant>

#include "platform/sim/session/local_session.h"
#include "platform/sim/session/predictive_session.h"
#include "platform/sim/session/scripted_transport.h"
#include "simulation/state/components.h"
#include "simulation/extras/extras_setup.h"
#include "simulation/session/match_session.h"

namespace runner {
namespace {

// A frame without the Game singleton counts as unfinished, so such a run goes on to its tick cap.
bool Finished(const sim::Frame& f) {
  const sim::EntityRef e = f.SingletonEntity<ts::Game>();
  const ts::Game* game = e.IsValid() ? f.TryGet<ts::Game>(e) : nullptr;
  return game != nullptr && game->state == ts::EGameState::MatchFinished;
}

}  // namespace

// The humans choose their input for tick t before it is played, so their Sight has seen frames up
// to t - 1 at most. Moving the See() call ahead of Tick() would not change that, but feeding after
// Tick() would deliver the input a tick late.
LocalRun RunLocal(const PreparedMatch& match, const Humans& humans, const LocalOptions& options, MatchLog& log) {
  LocalRun run;
  sim::SessionSetup setup = ts::MakeExtrasSessionSetup(match.setup);
  setup.syncTestTicks = options.syncTest;
  const bool keep = options.checksums;
  if (keep || options.trace != nullptr) {
    setup.checksumInterval = 1;
    setup.onVerifiedChecksum = [&run, keep, trace = options.trace](int32_t tick, uint64_t checksum) {
      // Tick 0 has no place in the list, since tick t is stored at index t - 1.
      if (tick < 1) return;
      if (keep) {
        if (static_cast<size_t>(tick) > run.checksums.size()) run.checksums.resize(static_cast<size_t>(tick));
        run.checksums[static_cast<size_t>(tick - 1)] = checksum;
      }
      if (trace != nullptr) std::fprintf(trace, "%d %016" PRIx64 "\n", tick, checksum);
    };
  }
  // The hook runs after the checksum settings are in place and before the set-up is moved into the
  // session, so it can still see and change them.
  if (options.setUp) options.setUp(setup);
  const int32_t maxTicks = options.maxTicks;
  // The reservation stops at 1,048,576 entries, so a huge tick cap costs no memory up front; the
  // list still grows past it when needed.
  if (keep) run.checksums.reserve(static_cast<size_t>(std::min(maxTicks, 1 << 20)));
  sim::LocalSession session(std::move(setup), options.localSlots);
  log.Attach(session.Events(), options.eventLine);
  if (options.started) options.started(session);
  for (int32_t slot = 0; slot < 8; ++slot)
    if (humans.IsHuman(slot)) session.SetConnected(slot, true);

  Sight sight;
  const auto start = std::chrono::steady_clock::now();
  for (int32_t tick = 1; tick <= maxTicks; ++tick) {
    for (int32_t slot = 0; slot < 8; ++slot) {
      if (!humans.IsHuman(slot)) continue;
      Feed(session, humans, sight, slot, tick, [&](const std::vector<uint8_t>& wire) { session.SetInput(slot, wire); });
    }
    // A failed tick leaves the loop before the log and the sight look again, but the totals below
    // are still filled in from the session's verified frame.
    if (!session.Tick()) {
      run.error = sim::Describe(session.Error());
      break;
    }
    log.See(session.Verified());
    if (humans.Slots() != 0) sight.See(session.Verified());
    if (options.afterTick) options.afterTick();
    if (options.progress && options.progressTicks > 0 && tick % options.progressTicks == 0)
      options.progress(session.Verified());
    // Checked after the log and the hooks, so they also get the frame in which the match finishes.
    if (Finished(session.Verified())) {
      run.finished = true;
      break;
    }
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.ticks = session.VerifiedTick();
  run.checksum = session.Verified().Checksum();
  // Makes the length equal run.ticks whatever was reserved or reported, because the predictive run
  // indexes the list up to that count.
  if (keep) run.checksums.resize(static_cast<size_t>(run.ticks));
  log.Finish(session.Verified(), &match.assets,
             match.assets.FindAsset<ts::BotNames>(match.setup.config.aiData.BotNames));
  if (options.finished) options.finished(session);
  return run;
}

PredictRun RunPredictive(const PreparedMatch& match, const Humans& humans, const LocalRun& local,
                         const PredictOptions& options) {
  PredictRun run;
  std::vector<int32_t> slots;
  for (int32_t slot = 0; slot < 8; ++slot)
    if (humans.IsHuman(slot)) slots.push_back(slot);
  // No human or one human still gives two devices, and six give three.
  run.devices = std::clamp(static_cast<int32_t>(slots.size()), 2, 3);
  run.maxLatency = options.maxLatency;

  // Each session's checksum callback holds a reference to its Device, so the vector is sized once
  // and must not grow or be reordered afterwards.
  struct Device {
    uint8_t local = 0;
    int32_t delay = 0;
    std::vector<uint64_t> checksums;  // verified, of tick t at index t - 1
    Sight sight;  // every verified frame, as its humans see them
    std::unique_ptr<sim::PredictiveSession> session;
  };
  std::vector<Device> devices(static_cast<size_t>(run.devices));
  // With slots 0 to 3 on three devices, device 0 gets slots 0 and 3, a mask of 1 | 8 = 9.
  for (size_t i = 0; i < slots.size(); ++i) devices[i % devices.size()].local |= static_cast<uint8_t>(1u << slots[i]);
  const auto everyone = static_cast<uint8_t>(humans.Slots());
  const auto target = static_cast<size_t>(local.ticks);
  for (size_t d = 0; d < devices.size(); ++d) {
    Device& device = devices[d];
    device.delay = static_cast<int32_t>(d) % Humans::kJoinTick;
    device.checksums.resize(target);
    sim::SessionSetup setup = ts::MakeExtrasSessionSetup(match.setup);
    setup.checksumInterval = 1;
    // The sight follows every verified frame, also those past the target, while only ticks 1 to
    // target are kept for comparison.
    setup.onVerifiedChecksum = [&device, target](int32_t tick, uint64_t checksum) {
      if (tick >= 1 && static_cast<size_t>(tick) <= target) device.checksums[static_cast<size_t>(tick - 1)] = checksum;
      device.sight.See(device.session->Verified());  // the frame of `tick`
    };
    sim::PredictionOptions o;
    o.localSlots = device.local;
    // Human slots played elsewhere: with humans in slots 0 to 3 (15) and local mask 9, the remote
    // mask is 6.
    o.remoteSlots = static_cast<uint8_t>(everyone & ~device.local);
    o.inputDelay = device.delay;
    o.maxPrediction = 8;
    device.session = std::make_unique<sim::PredictiveSession>(std::move(setup), o);
  }

  sim::toy::ScriptedTransport network(static_cast<uint64_t>(options.seed), {0, options.maxLatency, 5});
  const auto lowestVerified = [&] {
    int32_t v = INT32_MAX;
    for (const Device& d : devices) v = std::min(v, d.session->VerifiedTick());
    return v;
  };
  // Each device's time runs on while its window allows; a stalled device
  // waits for packets. Far more device ticks than match ticks means a hang.
  const int64_t limit = static_cast<int64_t>(target) * 4 + 1000;
  for (int32_t now = 1; lowestVerified() < local.ticks; ++now) {
    // A 600-tick match may take 600 * 4 + 1000 = 3400 steps before it is given up.
    if (now > limit) {
      run.error = "the devices stopped verifying at tick " + std::to_string(lowestVerified());
      return run;
    }
    for (size_t d = 0; d < devices.size(); ++d) {
      sim::PredictiveSession& s = *devices[d].session;
      // This Tick() stamps the local inputs of that tick.
      const int32_t stamped = s.PredictedTick() + 1 + devices[d].delay;
      // With an input delay of 2 and a predicted tick of 9, the input handed over here belongs to
      // tick 12.
      for (int32_t slot = 0; slot < 8; ++slot) {
        if ((devices[d].local >> slot & 1) == 0) continue;
        Feed(s, humans, devices[d].sight, slot, stamped,
             [&](const std::vector<uint8_t>& wire) { s.SetLocalInput(slot, wire); });
      }
      s.Tick();
      if (s.Stopped()) {
        run.error = "device " + std::to_string(d) + ": " + sim::Describe(s.Error());
        return run;
      }
      network.Send(static_cast<int32_t>(d), run.devices, s.Outgoing(), now);
    }
    // Delivery waits until every device has ticked, so a device's place in the loop gives it no
    // earlier look at the others' packets.
    network.Deliver(now, [&](int32_t to, const sim::PlayerPacket& p) { devices[static_cast<size_t>(to)].session->Receive(p); });
    if (options.progress && now % 600 == 0) options.progress(lowestVerified());
  }

  for (size_t d = 0; d < devices.size(); ++d)
    TallyDevice(run, static_cast<int32_t>(d), *devices[d].session, devices[d].checksums, local, target);
  run.comparedTicks = local.ticks;
  return run;
}

// Only a device's first difference matters, so the scan returns there. A strictly earlier tick
// replaces the recorded one, so on a tie the device tallied first keeps it. Both lists need at
// least `ticks` entries.
void TallyDevice(PredictRun& run, int32_t device, const sim::PredictiveSession& session,
                 const std::vector<uint64_t>& checksums, const LocalRun& local, size_t ticks) {
  run.rollbacks += session.Rollbacks();
  run.resimulatedTicks += session.ResimulatedTicks();
  for (size_t t = 0; t < ticks; ++t) {
    if (checksums[t] == local.checksums[t]) continue;
    const auto tick = static_cast<int32_t>(t + 1);
    if (run.mismatchTick == 0 || tick < run.mismatchTick) {
      run.mismatchTick = tick;
      run.mismatchDevice = device;
    }
    return;
  }
}

}  // namespace runner
