/*
 * Runs one client's side of a relayed match: it asks the relay to start, builds a predictive
 * session from the answer, feeds it the confirmed ticks and sends back local inputs, commands and
 * checksums. Notices arrive through the listener set on the client; ticks and snapshots are just
 * stored there, and TicksDue and Tick act on them later. The frame loop asks TicksDue for a budget
 * and then calls Tick that many times. No tick runs before the joined notice, before a promised
 * snapshot is loaded, or once ended_ is set.
 */
#include "platform/relay/session/relay_session_driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <stdexcept>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/relay/session/confirmed_parts.h"
#include "platform/relay/session/desync_report.h"

namespace relay {

namespace {

// At most this many confirmed ticks are handed to the session ahead of its
// verified tick (its window keeps 256).
constexpr int32_t kFeedAhead = 192;
// The pace adjusts by up to a tenth, one twentieth per tick of margin error.
constexpr double kMaxAdjust = 0.10;
constexpr double kAdjustPerTick = 0.05;
// A graceful shutdown services the client this long for its leave to go out.
constexpr int kFlushServices = 20;

// The relay clients with a driver: one match at a time on a connection.
std::set<const Client*>& Running() {
  static std::set<const Client*> running;
  return running;
}

// Shared by all drivers, so a listener outlives a single match. Both maps draw ids from one
// counter, so Unlisten can erase an id from both without touching another listener.
struct Listeners {
  int next = 1;
  std::map<int, RelaySessionDriver::ChecksumErrorListener> checksum;
  std::map<int, RelaySessionDriver::DisconnectListener> disconnect;
};
Listeners& Notices() {
  static Listeners listeners;
  return listeners;
}

}  // namespace

int RelaySessionDriver::ListenChecksumError(ChecksumErrorListener listener) {
  const int id = Notices().next++;
  Notices().checksum[id] = std::move(listener);
  return id;
}

int RelaySessionDriver::ListenPluginDisconnect(DisconnectListener listener) {
  const int id = Notices().next++;
  Notices().disconnect[id] = std::move(listener);
  return id;
}

void RelaySessionDriver::Unlisten(int id) {
  Notices().checksum.erase(id);
  Notices().disconnect.erase(id);
}

engine::Result<std::unique_ptr<RelaySessionDriver>> RelaySessionDriver::Create(const std::string& clientId,
                                                                               StartParameters p) {
  // All checks come before the constructor runs, because it already registers the client and sends
  // the start.
  if (p.client == nullptr || !p.client->InRoom()) return engine::Error{"not in a room"};
  if (Running().count(p.client) != 0) return engine::Error{"a match is already running on this connection"};
  if (clientId.empty()) return engine::Error{"no client id"};
  if (!p.makeSetup) return engine::Error{"no session set-up"};
  if (p.playerCount < 1 || p.playerCount > kMaxSessionSlots) return engine::Error{"a player count of 1 to 8"};
  if (p.localPlayers < 0 || p.localPlayers > 1 || (p.spectate && p.localPlayers != 0))
    return engine::Error{"one local player, or none to watch"};
  if (p.settings.size() > kMaxSessionSettingsBytes) return engine::Error{"the match settings are too long"};
  std::unique_ptr<RelaySessionDriver> driver(new RelaySessionDriver(clientId, std::move(p)));
  return driver;
}

// client_ is read from parameters_, not from the moved-from argument, so the class has to declare
// parameters_ first.
RelaySessionDriver::RelaySessionDriver(std::string clientId, StartParameters parameters)
    : clientId_(std::move(clientId)), parameters_(std::move(parameters)), client_(parameters_.client) {
  Running().insert(client_);
  createdUs_ = Now();
  // Set before the start goes out, so that the answer finds its listener. It captures this, which
  // is why the destructor clears it.
  client_->SetSessionListener([this](std::span<const uint8_t> bytes) { OnNotice(bytes); });
  // The start names the layout's sizes so that the host can bound what it
  // passes on; they come from this device's own set-up of its own settings.
  sim::SessionSetup own = parameters_.makeSetup(parameters_.settings);
  SessionStart start;
  start.settings = parameters_.settings;
  start.session = parameters_.session;
  start.contentDigest = parameters_.contentDigest;
  start.spectate = parameters_.spectate;
  start.playerCount = parameters_.playerCount;
  start.localPlayers = parameters_.localPlayers;
  start.inputBytes = static_cast<int32_t>(own.inputBytes);
  start.recordBytes = own.layout ? static_cast<int32_t>(own.layout->Config().playerRecordBytes) : 0;
  Send(start);
}

// The client is still used here, so it has to outlive the driver. The leave is skipped when
// Shutdown has sent it or the session has ended, and the erase at the end frees the connection for
// another match.
RelaySessionDriver::~RelaySessionDriver() {
  if (!left_) Send(SessionLeave{});
  client_->SetSessionListener({});
  session_.reset();
  Running().erase(client_);
}

int64_t RelaySessionDriver::Now() const {
  if (parameters_.monotonicUs) return parameters_.monotonicUs();
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

sim::Session& RelaySessionDriver::session() {
  if (!session_) throw std::logic_error("relay session driver: the session is not ready");
  return *session_;
}

void RelaySessionDriver::Send(const SessionRequest& request, bool reliable) {
  client_->SendSession(Encode(request), reliable);
}

bool RelaySessionDriver::StartTimedOut() const {
  if (!ended_.empty()) return false;
  const bool waiting = session_ == nullptr || waitingSnapshot_;
  // Before the join only this device's own settings are known; afterwards the relay's apply. The
  // time runs from construction in both cases, so waiting for a snapshot does not start it anew.
  const int32_t limit = session_ ? sessionSettings_.startTimeoutMs : SessionSettingsBounded(parameters_.session).startTimeoutMs;
  // Widened before multiplying: 3'000'000 milliseconds are 3'000'000'000 microseconds, too many
  // for 32 bits.
  return waiting && Now() - createdUs_ > int64_t{limit} * 1000;
}

void RelaySessionDriver::Poll() { client_->Service(); }

int32_t RelaySessionDriver::PlayerSlotOfActor(int32_t actor) const {
  const Room* room = client_->CurrentRoom();
  if (room == nullptr) return -1;
  auto player = room->players.find(actor);
  if (player == room->players.end()) return -1;
  // Actors and slots are numbered separately and meet only in the user id. Empty entries are
  // passed over, so an open slot cannot match a player whose id is empty.
  for (size_t s = 0; s < slotUsers_.size(); ++s)
    if (!slotUsers_[s].empty() && slotUsers_[s] == player->second.userId) return static_cast<int32_t>(s);
  return -1;
}

std::string RelaySessionDriver::UserIdOfSlot(int32_t slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= slotUsers_.size()) return {};
  return slotUsers_[static_cast<size_t>(slot)];
}

void RelaySessionDriver::OnNotice(std::span<const uint8_t> bytes) {
  std::optional<SessionNotice> notice = DecodeSessionNotice(bytes);
  if (!notice) {
    engine::Log::Warning("[SESSION] a session notice that does not decode was dropped");
    return;
  }
  if (auto* joined = std::get_if<SessionJoined>(&*notice)) return OnJoined(*joined);
  if (auto* slots = std::get_if<SessionSlots>(&*notice)) {
    slotUsers_ = slots->users;
    return;
  }
  if (auto* tick = std::get_if<SessionTick>(&*notice)) return OnTick(std::move(*tick));
  if (auto* request = std::get_if<SessionFrameRequest>(&*notice)) {
    // kept_ holds the latest two checksum ticks at most; a request for another tick is still
    // answered, with empty bytes.
    auto kept = kept_.find(request->tick);
    Send(SessionFrame{request->tick, kept == kept_.end() ? std::vector<uint8_t>{} : kept->second.second});
    return;
  }
  if (auto* snapshot = std::get_if<SessionSnapshot>(&*notice)) return OnSnapshot(*snapshot);
  if (auto* error = std::get_if<SessionChecksumError>(&*notice)) return OnChecksumError(*error);
  if (auto* ended = std::get_if<SessionEnded>(&*notice)) return OnEnded(ended->reason);
}

void RelaySessionDriver::OnJoined(const SessionJoined& joined) {
  if (session_) return;  // one answer per start
  slot_ = joined.slot;
  ticksPerSecond_ = joined.ticksPerSecond;
  sessionSettings_ = SessionSettingsBounded(joined.session);
  waitingSnapshot_ = joined.snapshot;
  // Built from the settings in the relay's answer; the set-up made in the constructor served only
  // to name the sizes.
  sim::SessionSetup setup = parameters_.makeSetup(joined.settings);
  setup.playerCount = joined.playerCount;
  setup.checksumInterval = sessionSettings_.checksumInterval;
  // Taken out before the callback is replaced, so that OnVerifiedChecksum can still pass each sum
  // on to the game.
  gameChecksum_ = std::move(setup.onVerifiedChecksum);
  setup.onVerifiedChecksum = [this](int32_t tick, uint64_t sum) { OnVerifiedChecksum(tick, sum); };
  inputBytes_ = setup.inputBytes;
  sim::PredictionOptions options;
  options.stream = true;
  // Slot 2 gives the mask 0b100; a spectator's slot of -1 gives 0, so no slot is local.
  options.localSlots = slot_ >= 0 ? static_cast<uint8_t>(1u << slot_) : 0;
  options.inputDelay = sessionSettings_.inputDelay;
  options.maxPrediction = sessionSettings_.predictionWindow;
  setup.syncTestTicks = std::min(setup.syncTestTicks, options.maxPrediction);
  session_ = std::make_unique<sim::PredictiveSession>(std::move(setup), options);
}

void RelaySessionDriver::OnTick(SessionTick tick) {
  // Drops repeated ticks, and also one that comes after a later tick, so the stream has to arrive
  // in order.
  if (!session_ || tick.tick <= streamHead_) return;
  streamHead_ = tick.tick;
  marginUs_ = tick.marginUs;
  // Own inputs up to this tick need no more sending: with 7 to 10 waiting, a confirmed tick 8
  // leaves 9 and 10.
  unconfirmed_.erase(unconfirmed_.begin(), unconfirmed_.upper_bound(tick.tick));
  // Called before the tick is moved into the queue, while it is still whole.
  if (recorder_) recorder_(tick);
  stream_.push_back(std::move(tick));
}

void RelaySessionDriver::OnSnapshot(const SessionSnapshot& snapshot) {
  if (!session_ || !waitingSnapshot_) return;
  snapshot_ = snapshot;
}

void RelaySessionDriver::OnEnded(const std::string& reason) {
  // A non-empty ended_ is also the flag that stops TicksDue and Tick.
  ended_ = reason;
  left_ = true;  // the host has let go already
  engine::Log::Warning("[SESSION] the relay ended this client's session: " + reason);
  // Walks a copy of the map, so a listener may add or remove listeners, itself included, while it
  // is being called.
  for (auto& [id, listener] : std::map(Notices().disconnect)) listener(reason);
}

void RelaySessionDriver::OnChecksumError(const SessionChecksumError& error) {
  if (!session_) return;
  // The frame may have been pushed out of kept_ by the time the error arrives; own is then empty
  // and the report carries a note instead of lines.
  auto kept = kept_.find(error.tick);
  const std::vector<uint8_t> own = kept == kept_.end() ? std::vector<uint8_t>{} : kept->second.second;
  const DesyncReport report = CompareStates(session_->Verified().SharedLayout(), error.tick, error.ownChecksum, own,
                                            error.agreedChecksum, error.agreedFrame);
  auto path = WriteDesyncReport(report, engine::Application::persistentDataPath());
  const std::string written = path.ok() ? path.value() : std::string();
  // A report that could not be written is still logged and announced, with an empty path. The
  // session itself goes on.
  engine::Log::Error("[SESSION] checksum of tick " + std::to_string(error.tick) + " differs from the agreed one" +
                     (written.empty() ? std::string() : "; report " + written));
  for (auto& [id, listener] : std::map(Notices().checksum)) listener(error.tick, written);
}

void RelaySessionDriver::OnVerifiedChecksum(int32_t tick, uint64_t sum) {
  const sim::Frame& verified = session_->Verified();
  // Stored before the checksum goes out, since the relay may answer by asking for this very frame.
  // The map is ordered by tick, so the trimming below removes the oldest: with an interval of 10,
  // ticks 20 and 30 remain after tick 30.
  kept_[tick] = {sum, std::vector<uint8_t>(verified.StateData(), verified.StateData() + verified.StateBytes())};
  while (kept_.size() > 2) kept_.erase(kept_.begin());
  Send(SessionChecksum{tick, sum});
  if (gameChecksum_) gameChecksum_(tick, sum);
}

void RelaySessionDriver::Feed() {
  // A joiner replaying far behind delivers nothing of what it catches up on.
  const int32_t window = sessionSettings_.predictionWindow;
  // With a window of 8, events are muted while the stream is more than 16 ticks ahead of the
  // verified tick.
  session_->SetEventsMuted(streamHead_ - session_->VerifiedTick() > 2 * window);
  // Ticks beyond the limit stay queued for a later call, when the verified tick has moved on.
  while (!stream_.empty() && stream_.front().tick <= session_->VerifiedTick() + kFeedAhead) {
    const SessionTick& tick = stream_.front();
    if (tick.tick > session_->VerifiedTick())
      for (const sim::PlayerPacket& part : ConfirmedParts(tick, session_->PlayerCount())) session_->ReceiveConfirmed(part);
    stream_.pop_front();
  }
}

view::TickBudget RelaySessionDriver::TicksDue(float unscaledDt) {
  // Serviced first, so that whatever arrives now already counts for this frame's budget.
  client_->Service();
  if (!session_ || !ended_.empty() || session_->Stopped()) return {};
  if (waitingSnapshot_) {
    if (!snapshot_) return {};
    // The snapshot is taken only when it is the frame the majority agreed on.
    sim::Frame frame(session_->Verified().SharedLayout());
    std::string why;
    const SessionSnapshot snapshot = std::move(*snapshot_);
    // An optional that was moved from still holds a value, so it has to be emptied by hand.
    snapshot_.reset();
    // Restore has to come first: the checksum and the tick are read from the frame it loaded.
    if (!frame.Restore(snapshot.bytes, why) || frame.Checksum() != snapshot.checksum || frame.Tick() != snapshot.tick) {
      OnEnded("Error: snapshot refused" + (why.empty() ? std::string() : ": " + why));
      return {};
    }
    session_->Begin();
    session_->Resync(frame);
    waitingSnapshot_ = false;
    // The snapshot already contains the ticks up to its own, so one of tick 40 leaves 41 onwards
    // in the queue.
    std::erase_if(stream_, [&](const SessionTick& t) { return t.tick <= snapshot.tick; });
  }
  Feed();
  // The host's rate, adjusted to hold the margin at its target.
  const double tickUs = 1e6 / ticksPerSecond_;
  // At 60 ticks a second a margin of 50'000 microseconds is 3 ticks; with a target of 2 the pace
  // drops by 0.05. A margin of -1 would ask for 0.15 more and is held to 0.10.
  const double marginTicks = marginUs_ / tickUs;
  const double adjust =
      std::clamp((sessionSettings_.targetMargin - marginTicks) * kAdjustPerTick, -kMaxAdjust, kMaxAdjust);
  if (unscaledDt > 0) owed_ += unscaledDt * ticksPerSecond_ * (1.0 + adjust);
  // Behind the stream (a joiner, a hitch): every tick it is behind is owed.
  owed_ = std::max(owed_, static_cast<double>(streamHead_ - session_->PredictedTick()));
  const auto due = static_cast<int32_t>(std::floor(owed_));
  // What exceeds the limit for one frame stays in owed_ and is run in later frames.
  const int32_t run = std::min(due, view::kMaxTicksPerFrame);
  owed_ -= run;
  // The fraction left over is the way into the next tick: 2.3 owed runs 2 ticks and reports 0.3.
  return {run, static_cast<float>(std::clamp(owed_ - std::floor(owed_), 0.0, 1.0))};
}

bool RelaySessionDriver::Tick() {
  if (!session_ || waitingSnapshot_ || !ended_.empty()) return false;
  // Fed before each tick and not just once a frame, because the verified tick can move as ticks
  // run and let more of the queue in.
  Feed();
  const bool ticked = session_->Tick();
  // TicksDue took this tick off owed_ when it gave out the budget, so a stalled one is put back.
  if (!ticked && session_->Stalled()) owed_ += 1;  // it is still owed
  for (sim::PlayerPacket& p : session_->Outgoing()) {
    // Keeps just the bytes the game's input uses, the size named to the relay in the start.
    unconfirmed_[p.tick] = std::vector<uint8_t>(p.input.begin(), p.input.begin() + inputBytes_);
    if (!p.command.empty()) Send(SessionCommand{p.tick, p.command});
    if (!p.record.empty()) Send(SessionRecord{p.tick, p.record});
  }
  session_->Outgoing().clear();
  // Also reached when the session stalled, so inputs still unconfirmed are sent again.
  SendInputs();
  return ticked;
}

void RelaySessionDriver::SendInputs() {
  if (slot_ < 0 || unconfirmed_.empty()) return;
  // Every input not yet confirmed, the newest last, at most a packet's worth.
  while (unconfirmed_.size() > static_cast<size_t>(kMaxInputsPerPacket)) unconfirmed_.erase(unconfirmed_.begin());
  SessionInput packet;
  // The packet carries only its first tick and the relay counts on from there, so it cannot
  // express a gap: from 12, 13 and 15 it takes 12 and 13.
  packet.firstTick = unconfirmed_.begin()->first;
  int32_t expected = packet.firstTick;
  for (const auto& [tick, bytes] : unconfirmed_) {
    if (tick != expected) break;  // ticks follow each other; a gap ends the packet
    packet.inputs.push_back(bytes);
    ++expected;
  }
  // Sent unreliably: the next packet repeats what is still unconfirmed, which makes up for a lost
  // one.
  Send(packet, false);
}

void RelaySessionDriver::SetLocalInput(int32_t slot, std::span<const uint8_t> input) {
  if (session_ && session_->IsLocalPlayer(slot)) session_->SetLocalInput(slot, input);
}

sim::CommandResult RelaySessionDriver::SendEncodedCommand(int32_t slot, std::span<const uint8_t> wire) {
  // A slot that is not local, or a call before the join, is reported as an unknown command kind
  // instead of reaching the session.
  if (!session_ || !session_->IsLocalPlayer(slot)) return {sim::CommandError::UnknownKind, sim::BitError::None, 0};
  return session_->SendEncodedCommand(slot, wire);
}

bool RelaySessionDriver::SetPlayerRecord(int32_t slot, std::span<const uint8_t> record) {
  return session_ && session_->IsLocalPlayer(slot) && session_->SetPlayerRecord(slot, record);
}

void RelaySessionDriver::Shutdown(bool immediate) {
  // left_ keeps a second call, or the destructor after this one, from sending another leave.
  if (!left_) {
    Send(SessionLeave{});
    left_ = true;
    if (!immediate)
      for (int i = 0; i < kFlushServices; ++i) client_->Service();
  }
  if (session_) session_->Destroy();
}

}  // namespace relay
