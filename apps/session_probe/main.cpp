// session_probe: one device playing the real match through the relay, for
// the multi-process tests. It connects under a user id, joins (or creates)
// a room by name, starts a RelaySessionDriver with the match of its seed and
// runs it on the view layer's SimulationRunner, its slot polled from the
// scripted human of that slot. It prints JSON lines:
//   {"event":"slots","users":[...]}            the slot map, when it changes
//   {"event":"started","slot":S,"seed":N}      the game started (N: the session's seed)
//   {"tick":T,"checksum":"<hex>"}              at every checksum tick
//   {"event":"stall","stalled":true|false}     stall changes
//   {"event":"connected","tick":T,"bits":B}    the stream's connected bits changed at tick T
//   {"event":"checksum_error","tick":T,"report":PATH}
//   {"event":"plugin_disconnect","reason":TEXT}
//   {"event":"start_timed_out"} / {"event":"error","message":TEXT}
//   {"event":"done","verified":T}
// Faults: --corrupt-at T moves the first transform of the verified frame of
// tick T; --pause-at T --pause-ms MS stops servicing for MS once tick T is verified.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/turfstorm/humans.h"
#include "apps/turfstorm/match_content.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/relay/enet_client.h"
#include "platform/relay/session/relay_session_driver.h"
#include "platform/relay/session/session_settings.h"
#include "platform/sim/transform.h"
#include "platform/view/simulation_runner.h"
#include "simulation/extras/extras_setup.h"

namespace {

// Flushes after each line because stdout into a pipe is block-buffered, and a parent process that
// waits for a line would otherwise see it late or only at exit.
void Line(const nlohmann::json& line) {
  std::printf("%s\n", line.dump().c_str());
  std::fflush(stdout);
}

// Every probe runs it, so every probe has the same systems; only one given
// a tick spoils its state there.
class Fault : public sim::System {
 public:
  explicit Fault(int32_t tick) : System("ProbeFault"), tick_(tick) {}
  void Update(sim::Frame& f) override {
    // A tick of 0 or less, the default of --corrupt-at, turns the fault off. The test is on the
    // tick alone, so a frame simulated again at that tick is spoiled again in the same way.
    if (tick_ <= 0 || f.Tick() != tick_) return;
    for (auto [e, transform] : f.Filter<sim::Transform2D>()) {
      // Adds a fixed 3 units to one transform and stops. The fault acts on one tick, but later
      // frames are computed from the moved position, so later checksums differ too.
      transform->position.x = transform->position.x + sim::FP::FromInt(3);
      break;
    }
  }

 private:
  int32_t tick_;
};

// Milliseconds on the steady clock, so a change of the wall clock cannot shorten or stretch a
// wait. Only differences between two results mean something.
int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Runs in stages: connect, join the room, create the driver, wait until it is ready, step the
// engine, then leave. Exit codes from the stages before the match are 2 for a failed connection,
// join or driver creation, 3 for a start time-out and 4 for a session that ended before it was
// ready.
int main(int argc, char** argv) {
  CLI::App app{"One device playing the match through the relay, on JSON lines"};
  std::string nameServer = "127.0.0.1:47810", user, ticket, room = "probe-room", region = "eu";
  std::string mode = "modes/test", content;
  int32_t seed = 1, ticks = 600, corruptAt = 0, pauseAt = 0, pauseMs = 0, maxPlayers = 6, playerTtlMs = 60'000;
  int32_t startTimeoutMs = 0;
  bool spectate = false;
  app.add_option("--relay", nameServer, "The relay's name server");
  app.add_option("--user", user, "The user id")->required();
  app.add_option("--ticket", ticket, "A relay ticket for the id (ticket mode)");
  app.add_option("--room", room, "The room to join or create");
  app.add_option("--region", region, "The region to play in");
  app.add_option("--mode", mode, "The game-mode asset");
  app.add_option("--content", content, "The content folder (default: the source tree's)");
  app.add_option("--seed", seed, "This device's seed (the session's is the first start's)");
  app.add_option("--ticks", ticks, "Stop once this tick is verified (0: run until ended)");
  app.add_option("--max-players", maxPlayers, "The room's players");
  app.add_option("--player-ttl-ms", playerTtlMs, "How long the room keeps a dropped player's seat");
  app.add_flag("--spectate", spectate, "Watch without a slot");
  app.add_option("--corrupt-at", corruptAt, "Spoil this device's frame at this tick");
  app.add_option("--pause-at", pauseAt, "Stop servicing once this tick is verified ...");
  app.add_option("--pause-ms", pauseMs, "... for this long");
  app.add_option("--start-timeout-ms", startTimeoutMs, "The game-start time-out (default: the authored one)");
  // The macro returns from main by itself on a bad option or --help, so nothing below runs with
  // half-read options.
  CLI11_PARSE(app, argc, argv);
  if (content.empty()) content = runner::DefaultContentFolder();

  engine::Engine engine{engine::EngineOptions{engine::AudioOutput::Null}};
  relay::EnetClient client;
  client.SetUserId(user);
  if (!ticket.empty()) client.SetTicket(ticket);
  relay::AppSettings settings{"turfstorm", "session-probe", region, nameServer};
  // Services the client until done() holds or ms have passed, blocking this thread meanwhile.
  // done() is asked once more at the end, so a condition met by the very last Service call still
  // counts as success.
  auto serviceUntil = [&](auto done, int64_t ms) {
    const int64_t until = NowMs() + ms;
    while (!done() && NowMs() < until) {
      client.Service();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  };
  // The wait starts only if the request was accepted; a refusal reports the error at once instead
  // of after 10 s. The join below works the same way.
  if (!client.ConnectUsingSettings(settings) ||
      !serviceUntil([&] { return client.state() == relay::ClientState::ConnectedToMasterServer; }, 10'000)) {
    Line({{"event", "error"}, {"message", "cannot connect to the relay"}});
    return 2;
  }
  relay::RoomOptions options;
  options.maxPlayers = maxPlayers;
  options.playerTtlMs = playerTtlMs;
  options.visible = false;
  if (!client.JoinOrCreateRoom(room, options, {}) || !serviceUntil([&] { return client.InRoom(); }, 10'000)) {
    Line({{"event", "error"}, {"message", "cannot join the room"}});
    return 2;
  }

  // The match of a seed; the prepared content lives as long as the program.
  std::vector<std::unique_ptr<runner::PreparedMatch>> prepared;
  std::string problem;
  int32_t sessionSeed = 0;  // of the settings the session was last set up with
  auto makeSetup = [&](std::span<const uint8_t> bytes) {
    // Rebuilds the seed from the first four settings bytes, lowest byte first: 44, 1, 0, 0 gives
    // 44 + 1 * 256 = 300. Missing bytes count as zero. These bytes may come from another device's
    // start, so the result can differ from --seed.
    sessionSeed = 0;
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i) sessionSeed |= static_cast<int32_t>(bytes[i]) << (8 * i);
    prepared.push_back(runner::PrepareMatch(content, mode, sessionSeed, false, problem));
    // PrepareMatch reports failure as a null pointer with the reason in problem; the check has to
    // come before the setup is read from it.
    if (!prepared.back()) throw std::runtime_error("the match does not load: " + problem);
    sim::SessionSetup setup = ts::MakeExtrasSessionSetup(prepared.back()->setup);
    setup.systems.push_back(std::make_unique<Fault>(corruptAt));
    setup.onVerifiedChecksum = [](int32_t tick, uint64_t sum) {
      // 16 hex digits and the terminating zero. The sum travels as text because many JSON readers
      // hold numbers as doubles, which are exact only up to 53 bits; 255 prints as
      // 00000000000000ff.
      char hex[17];
      std::snprintf(hex, sizeof hex, "%016" PRIx64, sum);
      Line({{"tick", tick}, {"checksum", hex}});
    };
    return setup;
  };
  // Both listeners are registered before the driver exists, so events during its creation and
  // start are printed too. The returned numbers are kept for Unlisten at the end.
  const int seenChecksum = relay::RelaySessionDriver::ListenChecksumError([](int32_t tick, const std::string& path) {
    Line({{"event", "checksum_error"}, {"tick", tick}, {"report", path}});
  });
  const int seenDisconnect = relay::RelaySessionDriver::ListenPluginDisconnect(
      [](const std::string& reason) { Line({{"event", "plugin_disconnect"}, {"reason", reason}}); });

  relay::StartParameters p;
  // The counterpart of the decoding in makeSetup: lowest byte first, so 300 becomes 44, 1, 0, 0.
  // The cast to unsigned makes a negative seed shift in zeros; -1 gives four bytes of 255.
  for (int i = 0; i < 4; ++i) p.settings.push_back(static_cast<uint8_t>(static_cast<uint32_t>(seed) >> (8 * i)));
  auto sessionSettings = relay::LoadSessionSettings();
  if (sessionSettings.ok()) p.session = sessionSettings.value();
  // Applied after the loaded settings so that the option wins; 0 leaves their time-out as it is.
  if (startTimeoutMs > 0) p.session.startTimeoutMs = startTimeoutMs;
  p.contentDigest = runner::PrepareMatch(content, mode, seed, false, problem)->assets.Digest();
  p.spectate = spectate;
  p.localPlayers = spectate ? 0 : 1;
  p.playerCount = maxPlayers;
  p.client = &client;
  // The closure refers to locals of main (prepared, problem, sessionSeed and the options), so it
  // must not be called after main has returned.
  p.makeSetup = makeSetup;
  // p is moved from here; read nothing from it afterwards.
  auto created = relay::RelaySessionDriver::Create(user, std::move(p));
  if (!created.ok()) {
    Line({{"event", "error"}, {"message", created.error().message}});
    return 2;
  }
  std::unique_ptr<relay::RelaySessionDriver> driver = std::move(created.value());
  // No small set of player bits equals -1, so the first recorded tick prints a line. With slot 0
  // alone the bits are 1, and 3 once slot 1 is connected as well.
  int connectedBits = -1;
  driver->SetStreamRecorder([&connectedBits](const relay::SessionTick& tick) {
    if (tick.connected == connectedBits) return;
    connectedBits = tick.connected;
    Line({{"event", "connected"}, {"tick", tick.tick}, {"bits", connectedBits}});
  });
  while (!driver->Ready() && driver->EndedReason().empty()) {
    if (driver->StartTimedOut()) {
      Line({{"event", "start_timed_out"}});
      return 3;
    }
    driver->Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!driver->EndedReason().empty()) return 4;
  // Ownership passes to the runner in Start below, which empties driver. The object itself does
  // not move, so the poller and the main loop reach it through d.
  relay::RelaySessionDriver* d = driver.get();
  auto* runner = engine::Object::Create("match")->AddComponent<view::SimulationRunner>();
  const runner::Humans humans(seed, 6, std::nullopt, false);
  // Asks for the tick after the last predicted one: with tick 41 predicted, the script's input for
  // 42. The copy stops at the shorter of the two lengths, so it cannot run past the record, and a
  // short wire leaves the record's remaining bytes untouched.
  runner->SetInputPoller(runner, [&humans, d](int32_t slot, std::span<uint8_t> record) {
    const std::vector<uint8_t> wire = humans.WireAt(slot, d->session().PredictedTick() + 1);
    std::copy_n(wire.begin(), std::min(wire.size(), record.size()), record.begin());
  });
  runner->Start(std::move(driver));
  Line({{"event", "started"}, {"slot", d->Slot()}, {"seed", sessionSeed}});
  // A negative slot means this device has no player, so there is no record to send.
  if (d->Slot() >= 0) {
    const std::vector<uint8_t> record = humans.RecordAt(d->Slot(), runner::Humans::kJoinTick);
    if (!record.empty()) d->SetPlayerRecord(d->Slot(), record);
  }

  std::vector<std::string> shownUsers;
  bool stalled = false, paused = false;
  auto last = std::chrono::steady_clock::now();
  while (runner->Running()) {
    const auto now = std::chrono::steady_clock::now();
    // Real elapsed time, so the sleeps below do not slow the match down. After a --pause-ms pause
    // the next dt contains the whole pause.
    const float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    engine.Step(dt);
    if (!d->EndedReason().empty() || d->session().Stopped()) break;
    std::vector<std::string> users;
    for (int32_t s = 0; s < maxPlayers; ++s) users.push_back(d->UserIdOfSlot(s));
    if (users != shownUsers) {
      shownUsers = users;
      Line({{"event", "slots"}, {"users", users}});
    }
    if (d->IsStalled() != stalled) {
      stalled = d->IsStalled();
      Line({{"event", "stall"}, {"stalled", stalled}});
    }
    const int32_t verified = d->session().VerifiedTick();
    // Compares with >= because one step can verify several ticks and jump over the exact number.
    // The paused flag makes it happen once. The sleep holds up this whole loop, so the engine is
    // not stepped meanwhile.
    if (pauseAt > 0 && !paused && verified >= pauseAt) {
      paused = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    if (ticks > 0 && verified >= ticks) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
  if (d != nullptr && runner->Running() && d->session().Stopped())
    Line({{"event", "error"}, {"message", sim::Describe(d->session().Error())}});
  // Reads the session only while the runner still runs; otherwise it reports 0.
  Line({{"event", "done"}, {"verified", runner->Running() ? d->session().VerifiedTick() : 0}});
  // Listeners go first, so neither can print a line after done.
  relay::RelaySessionDriver::Unlisten(seenChecksum);
  relay::RelaySessionDriver::Unlisten(seenDisconnect);
  view::SimulationRunner::ShutdownAll(false);
  client.LeaveRoom();
  // Leaving needs the client to be serviced until it is out of the room. The wait is limited to 1
  // s and its result ignored, since the program ends either way.
  serviceUntil([&] { return !client.InRoom(); }, 1'000);
  // Once the match has started the code is 0 however it ended; the printed lines tell the
  // difference.
  return 0;
}
