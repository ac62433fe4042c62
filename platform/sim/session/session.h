// Session: runs a match's frames tick by tick. The two kinds share this base:
// LocalSession (every input local, every frame verified) and
// PredictiveSession (remote inputs arrive late; missing ones are predicted and
// corrected by rollback).
//
// One tick, on a copy of the previous frame:
//  1. the tick number advances and the frame is bound to the tick's context
//     (system list, event list, commands, connection states, verified flag);
//  2. the game's SetPlayerInput is called for all 8 slots, with a zeroed
//     record for absent players;
//  3. each player record arriving at this tick replaces the slot's record in
//     the frame, and ISignalOnPlayerDataSet is raised for it;
//  4. every enabled system updates, in list order;
//  5. entities destroyed during the tick go (Frame::EndTick).
// Only a tick that completes becomes the current frame: a failure inside it
// (a broken invariant) stops the session with an error naming it and leaves
// the last good frames in place. After each simulated frame its events are
// delivered on the caller's thread (event_ledger.h).
//
// The first Tick() first runs every system's Init on frame 0, which counts as
// verified, raises the started callback (game_callbacks.h), and delivers
// frame 0's events once, ahead of tick 1's: listeners registered after
// construction hear them.
//
// A session knows which player slots this device plays (its local players);
// listeners ask it, so that a device counts only what its own players do.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/commands.h"
#include "platform/sim/event_dispatcher.h"
#include "platform/sim/event_ledger.h"
#include "platform/sim/events.h"
#include "platform/sim/frame.h"
#include "platform/sim/session/game_callbacks.h"
#include "platform/sim/system_list.h"
#include "platform/sim/tick_context.h"

namespace sim {

// The largest input record a game may use, in bytes.
inline constexpr size_t kMaxInputBytes = 32;
// The deepest sync test, and the widest prediction window.
inline constexpr int32_t kMaxSyncTestTicks = 32;

using InputBytes = std::array<uint8_t, kMaxInputBytes>;

// What the players contribute to one tick, per slot.
struct TickInputs {
  std::array<InputBytes, kMaxPlayers> input{};  // the game's records; zero for absent players
  std::array<CommandSlot, kMaxPlayers> commands{};    // decoded; empty for none
  std::array<std::vector<uint8_t>, kMaxPlayers> records;  // player records arriving now; empty for none
  uint8_t connected = 0;  // bit per slot

  // Back to "nothing from anyone", keeping the records' storage.
  void Clear();
};

// A 64-bit hash of everything in the inputs, to tell whether a prediction
// was right.
uint64_t HashInputs(const TickInputs& inputs);

struct SessionSetup {
  std::shared_ptr<const FrameLayout> layout;
  // The fixed system list, in update order.
  std::vector<std::unique_ptr<System>> systems;
  // The command kinds, in registration order (the engine's two first).
  std::shared_ptr<const CommandRegistry> commands = std::make_shared<CommandRegistry>();
  // The match's player count: 6 public, 8 private.
  int32_t playerCount = 6;
  // Bytes of the game's input record (at most kMaxInputBytes).
  uint32_t inputBytes = 0;
  uint64_t seed = 0;  // the frame random generator starts from it
  AssetRef map = {};
  // A developer session: the debug-command system honours DebugCommand.
  bool developer = false;

  // The game's: stores the slot's record of this tick into the frame (with
  // the button edges), called for all 8 slots every tick.
  std::function<void(Frame& f, int32_t slot, std::span<const uint8_t> input)> setPlayerInput;
  // The game's: whether a player record decodes. A record that does not is
  // refused with `error` and the slot keeps its earlier record. Unset: every
  // record that fits the frame is accepted.
  std::function<bool(std::span<const uint8_t> record, std::string& error)> checkPlayerRecord;

  // Sync-test mode when above 0: after every verified tick, the frame of this
  // many ticks before is re-simulated with the same inputs and the checksums
  // compared; a difference stops the session. At most the prediction window
  // of a PredictiveSession, kMaxSyncTestTicks for a LocalSession.
  int32_t syncTestTicks = 0;
  // Every this many verified ticks (0: never), the tick and the verified
  // frame's checksum, for comparison between devices.
  int32_t checksumInterval = 0;
  std::function<void(int32_t tick, uint64_t checksum)> onVerifiedChecksum;
  // Problems that do not stop the session: a command that failed to decode,
  // a refused player record, a packet outside the window.
  std::function<void(std::string_view message)> onWarning;
};

enum class SessionErrorKind : uint8_t {
  None,
  TickFailed,        // an invariant broke inside a tick
  SyncTestMismatch,  // re-simulation gave another checksum
};

struct SessionError {
  SessionErrorKind kind = SessionErrorKind::None;
  int32_t tick = 0;
  std::string message;
  // Sync-test mismatch: the checksums of the frame and of its re-simulation,
  // and the first line where their dumps differ (the entity and component).
  uint64_t checksum = 0;
  uint64_t resimulatedChecksum = 0;
  std::string firstDifference;
  std::string resimulatedDifference;
};

// The error as one readable line.
std::string Describe(const SessionError& e);

class Session {
 public:
  virtual ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The newest frame simulated from confirmed inputs only.
  const Frame& Verified() const { return Ring(verifiedTick_); }
  // The newest frame, predicted where inputs are missing, and the one before
  // it (for interpolation in views).
  const Frame& Predicted() const { return Ring(predictedTick_); }
  const Frame& PredictedPrevious() const { return Ring(predictedTick_ > 0 ? predictedTick_ - 1 : 0); }
  int32_t VerifiedTick() const { return verifiedTick_; }
  int32_t PredictedTick() const { return predictedTick_; }

  EventDispatcher& Events() { return dispatcher_; }
  GameCallbacks& Callbacks() { return callbacks_; }
  const SystemList& Systems() const { return systems_; }
  const CommandRegistry& Commands() const { return *commands_; }
  int32_t PlayerCount() const { return playerCount_; }

  bool Stopped() const { return error_.kind != SessionErrorKind::None; }
  const SessionError& Error() const { return error_; }

  // The slots this device plays.
  bool IsLocalPlayer(int32_t slot) const { return slot >= 0 && slot < kMaxPlayers && (localSlots_ >> slot & 1) != 0; }
  uint8_t LocalPlayerSlots() const { return localSlots_; }
  // The lowest local slot; -1 when the device plays none (a spectating device).
  int32_t FirstLocalPlayer() const;

  // Restarts from a snapshot of the verified frame of its tick (a device
  // joining or rejoining a running game): the snapshot becomes the verified
  // and the newest predicted frame, predicted deliveries still waiting for
  // their verified tick are cancelled, the sync test waits until it has the
  // ticks it needs again, and the resynced callback is raised. False, with
  // nothing changed, for a snapshot of another layout or a stopped or
  // destroyed session.
  bool Resync(const Frame& snapshot);

  // Starts the game now rather than at the first tick: every Init on frame
  // 0, the started callback and frame 0's events, once. False when the
  // session has stopped.
  bool Begin() { return EnsureStarted(); }

  // While muted, simulated frames deliver no events: a device catching up on
  // ticks the others have seen long ago (a joiner replaying the stream)
  // raises nothing of them. A muted tick's events are gone, not held back.
  void SetEventsMuted(bool muted) { eventsMuted_ = muted; }
  bool EventsMuted() const { return eventsMuted_; }

  // Ends the game: when the session had started, confirms every predicted
  // delivery still waiting for its verified tick, then raises the destroyed
  // callback, once; afterwards nothing ticks. The destructor calls it.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

 protected:
  // `extraFrames`: frames kept beyond the sync-test depth and the one before
  // the newest. `localSlots`: bit per slot this device plays (those beyond
  // the player count are dropped).
  Session(SessionSetup setup, int32_t extraFrames, uint8_t localSlots);

  // Runs every Init on frame 0 and delivers its events, once. False when the
  // session has stopped.
  bool EnsureStarted();
  // Simulates `tick` from the ring's frame of tick - 1 into the ring, makes
  // it the verified frame (and the newest predicted one if none is newer) or
  // the newest predicted frame, then delivers its events, so that listeners
  // see the frames as they now are. False when the session stopped (the ring
  // keeps its earlier frame for `tick`).
  bool Simulate(int32_t tick, const TickInputs& inputs, bool verified);
  // The checksum report and the sync test of a newly verified tick. False
  // when the session stopped.
  bool AfterVerified(int32_t tick);
  // The confirmed inputs of a verified tick still inside the sync-test depth.
  virtual const TickInputs& ConfirmedInputs(int32_t tick) const = 0;
  // The subclass's part of a resync to `tick`.
  virtual void ResyncInputs(int32_t tick) = 0;

  Frame& Ring(int32_t tick) const { return *ring_[static_cast<size_t>(tick) % ring_.size()]; }
  void Warn(std::string_view message) const;
  // Checks and stores a player record for a slot's part of a tick. False,
  // with a warning, when it is refused.
  bool AcceptRecord(int32_t slot, std::span<const uint8_t> record, std::vector<uint8_t>& out) const;

  int32_t verifiedTick_ = 0;
  int32_t predictedTick_ = 0;
  const SessionSetup& Setup() const { return setup_; }

 private:
  // The five steps of a tick on f, which holds the previous tick.
  void Step(Frame& f, const TickInputs& inputs, bool verified, EventList& events);
  void Stop(SessionError error);

  SessionSetup setup_;
  SystemList systems_;
  std::shared_ptr<const CommandRegistry> commands_;
  int32_t playerCount_;
  uint8_t localSlots_;
  EventDispatcher dispatcher_;
  GameCallbacks callbacks_;
  EventLedger ledger_;
  EventList events_;
  EventList checkEvents_;  // raised by sync-test re-simulations, never delivered
  std::vector<std::unique_ptr<Frame>> ring_;
  std::unique_ptr<Frame> scratch_;
  std::unique_ptr<Frame> check_;
  SessionError error_;
  int32_t resyncTick_ = 0;  // the sync test re-simulates no tick before it
  bool started_ = false;
  bool destroyed_ = false;
  bool eventsMuted_ = false;
};

}  // namespace sim
