/*
 * Advances a match by building each new frame on a spare copy and swapping it into a ring of
 * recent frames once it has completed. EnsureStarted produces frame 0; after that, Simulate copies
 * the frame of the tick before, runs Step on it, publishes the result and hands its events to the
 * ledger. AfterVerified replays the last few verified ticks on a separate frame and compares the
 * outcome with the ring. Failures end up in Stop, whose stored error makes EnsureStarted return
 * false from then on. Ring slots are reused by tick modulo ring size, so a frame survives for just
 * that many ticks.
 */
#include "platform/sim/session/session.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/sim/checksum.h"
#include "platform/sim/engine_signals.h"

namespace sim {

namespace {

// Unbinds the frame from its tick context however the tick ends.
struct BoundTick {
  Frame& frame;
  // Keeps a pointer to ctx, so the context must be declared before this guard: locals are
  // destroyed in reverse order, and the frame is then unbound while the context still exists.
  BoundTick(Frame& f, const TickContext& ctx) : frame(f) { BindContext(f, &ctx); }
  ~BoundTick() { BindContext(frame, nullptr); }
};

std::string_view LineAt(std::string_view text, size_t line) {
  size_t start = 0;
  for (size_t i = 0; i < line; ++i) {
    start = text.find('\n', start);
    if (start == std::string_view::npos) return "<end of dump>";
    ++start;
  }
  if (start >= text.size()) return "<end of dump>";
  return text.substr(start, text.find('\n', start) - start);
}

SessionError TickFailure(int32_t tick, std::string message) {
  SessionError e;
  e.kind = SessionErrorKind::TickFailed;
  e.tick = tick;
  e.message = std::move(message);
  return e;
}

// The first line where two dumps differ, from each of them.
std::pair<std::string, std::string> FirstDifference(const std::string& a, const std::string& b) {
  size_t line = 0;
  for (size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
    if (a[i] == '\n') ++line;
  return {std::string(LineAt(a, line)), std::string(LineAt(b, line))};
}

}  // namespace

void TickInputs::Clear() {
  input = {};
  commands = {};
  for (auto& r : records) r.clear();
  connected = 0;
}

uint64_t HashInputs(const TickInputs& in) {
  // Each hash seeds the next, so one value covers inputs, connection bits, commands and records.
  // Adding slot + 1 to a record's seed makes the same bytes in another slot count as a different
  // input.
  uint64_t h = Checksum(in.input.data(), sizeof(in.input), in.connected);
  h = Checksum(in.commands.data(), sizeof(in.commands), h);
  for (size_t slot = 0; slot < in.records.size(); ++slot)
    if (!in.records[slot].empty()) h = Checksum(in.records[slot].data(), in.records[slot].size(), h + slot + 1);
  return h;
}

std::string Describe(const SessionError& e) {
  switch (e.kind) {
    case SessionErrorKind::None:
      return "running";
    case SessionErrorKind::TickFailed:
      return "tick " + std::to_string(e.tick) + " failed: " + e.message;
    case SessionErrorKind::SyncTestMismatch:
      return "sync test failed at tick " + std::to_string(e.tick) + ": checksum " + std::to_string(e.checksum) +
             ", re-simulated " + std::to_string(e.resimulatedChecksum) + "; first difference: \"" +
             e.firstDifference + "\" against \"" + e.resimulatedDifference + "\"";
  }
  return "?";
}

Session::Session(SessionSetup setup, int32_t extraFrames, uint8_t localSlots)
    : setup_(std::move(setup)),
      systems_(std::move(setup_.systems)),
      commands_(setup_.commands),
      playerCount_(setup_.playerCount),
      localSlots_(localSlots),
      ledger_(dispatcher_) {
  if (!setup_.layout) throw std::invalid_argument("session: no frame layout");
  if (!commands_) throw std::invalid_argument("session: no command registry");
  if (playerCount_ < 1 || playerCount_ > kMaxPlayers) throw std::invalid_argument("session: player count 1 to 8");
  if (setup_.inputBytes > kMaxInputBytes) throw std::invalid_argument("session: input record too large");
  if (setup_.syncTestTicks < 0 || setup_.syncTestTicks > kMaxSyncTestTicks)
    throw std::invalid_argument("session: sync-test depth 0 to 32 ticks");
  // With no sync test and no extra frames, two remain: the newest and the one before it, which
  // PredictedPrevious reads. A depth of 3 with 8 extra frames gives 13.
  const size_t frames = static_cast<size_t>(setup_.syncTestTicks) + 2 + static_cast<size_t>(extraFrames);
  ring_.reserve(frames);
  for (size_t i = 0; i < frames; ++i) ring_.push_back(std::make_unique<Frame>(setup_.layout));
  scratch_ = std::make_unique<Frame>(setup_.layout);
  check_ = std::make_unique<Frame>(setup_.layout);
  // For 6 players the mask is 0x3F, which drops bits 6 and 7.
  localSlots_ = static_cast<uint8_t>(localSlots_ & ((1u << playerCount_) - 1));
}

// Subclasses call Destroy in their own destructors, so listeners meet a
// whole session; this one is for a subclass that does not.
Session::~Session() { Destroy(); }

int32_t Session::FirstLocalPlayer() const {
  for (int32_t slot = 0; slot < kMaxPlayers; ++slot)
    if (IsLocalPlayer(slot)) return slot;
  return -1;
}

void Session::Destroy() {
  if (destroyed_) return;
  // Set before the callback runs, so a listener that calls Destroy again returns at once.
  destroyed_ = true;
  if (!started_) return;
  ledger_.ConfirmPending();
  callbacks_.Raise(GameCallback::Destroyed, *this);
}

bool Session::Resync(const Frame& snapshot) {
  // A session that has not begun runs its Init and started callback first; the snapshot then takes
  // over from that state.
  if (!EnsureStarted()) return false;
  if (&snapshot.Layout() != setup_.layout.get() && !snapshot.Layout().SameShape(*setup_.layout)) {
    Warn("resync refused: the snapshot has another frame layout");
    return false;
  }
  const int32_t tick = snapshot.Tick();
  if (tick < 0) {
    Warn("resync refused: a snapshot of tick " + std::to_string(tick));
    return false;
  }
  // The frame before it too, so that views interpolating from the one before
  // the newest see no stale frame.
  if (tick > 0) Ring(tick - 1).CopyFrom(snapshot);
  Ring(tick).CopyFrom(snapshot);
  verifiedTick_ = tick;
  predictedTick_ = tick;
  // The sync test may start from this frame but from none before it, since older ring slots belong
  // to the abandoned timeline.
  resyncTick_ = tick;
  ledger_.CancelPending();
  ResyncInputs(tick);
  callbacks_.Raise(GameCallback::Resynced, *this);
  return true;
}

void Session::Warn(std::string_view message) const {
  if (setup_.onWarning) setup_.onWarning(message);
}

bool Session::AcceptRecord(int32_t slot, std::span<const uint8_t> record, std::vector<uint8_t>& out) const {
  std::string error;
  // Size and emptiness are tested first, so the game's check sees just records that fit. Error
  // text is what marks a refusal, hence the default text when the check gives none; out is then
  // left untouched.
  if (record.size() > setup_.layout->Config().playerRecordBytes)
    error = std::to_string(record.size()) + " bytes, room for " +
            std::to_string(setup_.layout->Config().playerRecordBytes);
  else if (record.empty())
    error = "empty record";
  else if (setup_.checkPlayerRecord && !setup_.checkPlayerRecord(record, error) && error.empty())
    error = "does not decode";
  if (!error.empty()) {
    Warn("player record of slot " + std::to_string(slot) + " refused: " + error);
    return false;
  }
  out.assign(record.begin(), record.end());
  return true;
}

void Session::Stop(SessionError error) {
  // The first error wins; later ones are dropped, so Error() names the original cause.
  if (!Stopped()) error_ = std::move(error);
}

bool Session::EnsureStarted() {
  if (destroyed_) return false;
  if (started_) return !Stopped();
  // Set ahead of Init, so a failed Init is not run again and a listener calling back in during the
  // started callback does not start the game twice.
  started_ = true;
  Frame& f = *scratch_;
  f.Reset();
  f.Globals().tick = 0;
  f.Globals().map = setup_.map;
  f.Random() = FrameRandom::FromSeed(setup_.seed);
  systems_.ResetEnabled(f);
  TickContext ctx;
  ctx.systems = &systems_;
  ctx.events = &events_;
  ctx.commandKinds = commands_.get();
  ctx.playerCount = playerCount_;
  ctx.verified = true;
  ctx.developer = setup_.developer;
  try {
    BoundTick bound(f, ctx);
    systems_.InitAll(f);
    f.EndTick();
  } catch (const std::exception& e) {
    events_.Clear();
    Stop(TickFailure(0, std::string("init: ") + e.what()));
    return false;
  }
  // Exchanges pointers rather than copying. It comes after the try block, so the frame is already
  // unbound and complete when listeners see it.
  std::swap(ring_[0], scratch_);
  callbacks_.Raise(GameCallback::Started, *this);
  ledger_.DeliverVerified(events_, 0, this);
  events_.Clear();
  return true;
}

void Session::Step(Frame& f, const TickInputs& in, bool verified, EventList& events) {
  // The tick number comes from the frame itself, so the caller must pass a frame that holds
  // exactly the tick before.
  const int32_t tick = f.Tick() + 1;
  f.Globals().tick = tick;
  TickContext ctx;
  ctx.systems = &systems_;
  ctx.events = &events;
  ctx.commandKinds = commands_.get();
  ctx.commands = in.commands.data();
  ctx.tick = tick;
  ctx.playerCount = playerCount_;
  ctx.connectedSlots = in.connected;
  ctx.verified = verified;
  ctx.developer = setup_.developer;
  BoundTick bound(f, ctx);

  const auto size = static_cast<size_t>(setup_.inputBytes);
  for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
    // Slots past the match's player count never have a player.
    static constexpr InputBytes kAbsent{};
    const InputBytes& bytes = slot < playerCount_ ? in.input[static_cast<size_t>(slot)] : kAbsent;
    if (setup_.setPlayerInput) setup_.setPlayerInput(f, slot, std::span<const uint8_t>(bytes.data(), size));
  }
  // Records go in after all the inputs and before the systems update, so systems in this tick
  // already see the new record. The signal is raised while the frame is still bound.
  for (int32_t slot = 0; slot < playerCount_; ++slot) {
    const std::vector<uint8_t>& record = in.records[static_cast<size_t>(slot)];
    if (record.empty()) continue;
    f.SetPlayerRecord(slot, record);
    Raise(f, &ISignalOnPlayerDataSet::OnPlayerDataSet, slot);
  }
  systems_.UpdateAll(f);
  f.EndTick();
}

bool Session::Simulate(int32_t tick, const TickInputs& inputs, bool verified) {
  // The frame of tick - 1 must still be in the ring. Working on a copy leaves it intact if Step
  // throws.
  scratch_->CopyFrom(Ring(tick - 1));
  try {
    Step(*scratch_, inputs, verified, events_);
  } catch (const std::exception& e) {
    events_.Clear();
    Stop(TickFailure(tick, e.what()));
    return false;
  }
  // The displaced frame becomes the next scratch. In a ring of 2, tick 5 takes slot 1 from tick 3,
  // while tick 4 stays in slot 0.
  std::swap(ring_[static_cast<size_t>(tick) % ring_.size()], scratch_);
  if (eventsMuted_) {
    if (verified) verifiedTick_ = tick;
    // Verifying tick 5 while tick 9 is predicted leaves the newest at 9. A predicted run sets it
    // outright, so re-simulating from tick 6 moves it back to 6 and it climbs again with each
    // following tick.
    predictedTick_ = verified ? std::max(predictedTick_, tick) : tick;
  } else if (verified) {
    verifiedTick_ = tick;
    predictedTick_ = std::max(predictedTick_, tick);
    ledger_.DeliverVerified(events_, tick, this);
  } else {
    predictedTick_ = tick;
    ledger_.DeliverPredicted(events_, this);
  }
  events_.Clear();
  return true;
}

bool Session::AfterVerified(int32_t tick) {
  const int32_t depth = setup_.syncTestTicks;
  // After a resync to tick 100 with depth 4, the first test happens at tick 104 and starts from
  // frame 100.
  if (depth > 0 && tick - depth >= resyncTick_) {
    check_->CopyFrom(Ring(tick - depth));
    try {
      for (int32_t t = tick - depth + 1; t <= tick; ++t) {
        // Replays with the verified flag set, as in the original run, and needs ConfirmedInputs to
        // still hold each of these ticks. The events go to a separate list so that listeners do
        // not hear them twice.
        Step(*check_, ConfirmedInputs(t), true, checkEvents_);
        checkEvents_.Clear();
      }
    } catch (const std::exception& e) {
      checkEvents_.Clear();
      Stop(TickFailure(tick, std::string("sync-test re-simulation: ") + e.what()));
      return false;
    }
    // Equal bytes have equal checksums: the hashes are taken only for a
    // frame that differs, to tell whether the difference shows.
    const Frame& simulated = Ring(tick);
    const bool same = std::memcmp(simulated.StateData(), check_->StateData(), simulated.StateBytes()) == 0;
    const uint64_t expected = same ? 0 : simulated.Checksum();
    const uint64_t got = same ? 0 : check_->Checksum();
    // Frames whose bytes differ but whose checksums agree pass the test.
    if (expected != got) {
      SessionError e;
      e.kind = SessionErrorKind::SyncTestMismatch;
      e.tick = tick;
      e.message = "sync test mismatch";
      e.checksum = expected;
      e.resimulatedChecksum = got;
      std::tie(e.firstDifference, e.resimulatedDifference) = FirstDifference(Ring(tick).Dump(), check_->Dump());
      Stop(std::move(e));
      return false;
    }
  }
  // Reached only when the sync test has not stopped the session, so a mismatching frame's checksum
  // is not reported. An interval of 60 reports ticks 60, 120 and so on.
  if (setup_.checksumInterval > 0 && tick % setup_.checksumInterval == 0 && setup_.onVerifiedChecksum)
    setup_.onVerifiedChecksum(tick, Ring(tick).Checksum());
  return true;
}

}  // namespace sim
