// RelaySessionDriver: a match played through the relay. A view::SessionDriver
// over a stream-mode PredictiveSession and the room's session host: the host
// confirms every slot's part of every tick, this device predicts ahead of it
// and rolls back where the stream differs.
//
// Starting. Create sends the start and returns at once; the driver becomes
// Ready() when the host has answered with the session's settings (the first
// start's, whoever this device is) and its slot, and only then builds the
// session from them (makeSetup) and is handed to a SimulationRunner. A late
// joiner's snapshot is loaded once the runner has started the game. Game
// start times out when the answer (and, when late, the snapshot) is not all
// in within the start time-out.
//
// Pace. The device runs at the host's rate, adjusted by up to 10 % so that
// its own input reaches the host targetMargin ticks ahead of the tick's
// confirmation; a backlog is worked off, never dropped. Inputs go
// unreliably, each packet repeating every input not yet confirmed; commands,
// records, checksums and frames reliably and in order.
//
// Notices (static, raised on the main thread inside TicksDue, so a listener
// may subscribe before any match): a checksum error with the tick and the
// path of the desync report written to the data folder, and the host
// dropping this client with its reason text.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/result.h"
#include "platform/relay/client.h"
#include "platform/relay/session_messages.h"
#include "platform/sim/session/predictive_session.h"
#include "platform/view/session_driver.h"

namespace relay {

struct StartParameters {
  std::vector<uint8_t> settings;  // the game's match settings on the wire; never decoded here
  SessionSettings session;
  uint64_t contentDigest = 0;
  bool spectate = false;
  int32_t playerCount = 6;   // the room's max players
  int32_t localPlayers = 1;  // 1, or 0 to watch
  Client* client = nullptr;  // in the room; must outlive the driver
  // The game's: the session set-up for the session's settings bytes.
  std::function<sim::SessionSetup(std::span<const uint8_t> settings)> makeSetup;
  // Monotonic microseconds; unset: the steady clock.
  std::function<int64_t()> monotonicUs;
};

class RelaySessionDriver : public view::SessionDriver {
 public:
  // A driver that has sent its start, or why none could start: no client or
  // room, bad parameters, or a driver already running on this device.
  static engine::Result<std::unique_ptr<RelaySessionDriver>> Create(const std::string& clientId,
                                                                    StartParameters parameters);
  ~RelaySessionDriver() override;

  // Services the relay client while not yet Ready(); the runner's TicksDue
  // does it afterwards.
  void Poll();
  bool Ready() const { return session_ != nullptr; }
  bool StartTimedOut() const;
  bool IsStalled() const { return session_ != nullptr && session_->Stalled(); }
  int32_t RoundTripMs() const { return client_->RoundTripTimeMs(); }
  // The slot of a room actor's user, -1 for none; the checked user id of a
  // slot, empty for a free one.
  int32_t PlayerSlotOfActor(int32_t actor) const;
  std::string UserIdOfSlot(int32_t slot) const;
  int32_t Slot() const { return slot_; }
  // The host's rate and how early this device's last confirmed input arrived.
  int32_t TicksPerSecond() const { return ticksPerSecond_; }
  int32_t MarginUs() const { return marginUs_; }
  // Every confirmed tick as it arrived (for replays of a recorded stream).
  void SetStreamRecorder(std::function<void(const SessionTick& tick)> recorder) { recorder_ = std::move(recorder); }
  // Set when the host dropped this client: its reason.
  const std::string& EndedReason() const { return ended_; }

  // ---- view::SessionDriver
  sim::Session& session() override;
  uint32_t InputBytes() const override { return inputBytes_; }
  void SetLocalInput(int32_t slot, std::span<const uint8_t> input) override;
  sim::CommandResult SendEncodedCommand(int32_t slot, std::span<const uint8_t> wire) override;
  bool SetPlayerRecord(int32_t slot, std::span<const uint8_t> record) override;
  view::TickBudget TicksDue(float unscaledDt) override;
  bool Tick() override;
  int32_t Rollbacks() const override { return session_ ? session_->Rollbacks() : 0; }
  int32_t Corrections() const override { return session_ ? session_->Corrections() : 0; }
  bool Stalled() const override { return IsStalled(); }
  // Both send a leave; the graceful one services the client until it went out.
  void Shutdown(bool immediate) override;

  // ---- Notices
  using ChecksumErrorListener = std::function<void(int32_t tick, const std::string& reportPath)>;
  using DisconnectListener = std::function<void(const std::string& reason)>;
  static int ListenChecksumError(ChecksumErrorListener listener);
  static int ListenPluginDisconnect(DisconnectListener listener);
  static void Unlisten(int id);

 private:
  RelaySessionDriver(std::string clientId, StartParameters parameters);

  int64_t Now() const;
  void OnNotice(std::span<const uint8_t> bytes);
  void OnJoined(const SessionJoined& joined);
  void OnTick(SessionTick tick);
  void OnSnapshot(const SessionSnapshot& snapshot);
  void OnChecksumError(const SessionChecksumError& error);
  void OnEnded(const std::string& reason);
  // Feeds the confirmed ticks the session's window takes.
  void Feed();
  void Send(const SessionRequest& request, bool reliable = true);
  void SendInputs();
  void OnVerifiedChecksum(int32_t tick, uint64_t checksum);

  std::string clientId_;
  StartParameters parameters_;
  Client* client_;
  std::unique_ptr<sim::PredictiveSession> session_;
  int64_t createdUs_ = 0;
  uint32_t inputBytes_ = 0;
  int32_t slot_ = -1;
  int32_t ticksPerSecond_ = 60;
  SessionSettings sessionSettings_;
  std::vector<std::string> slotUsers_;
  bool waitingSnapshot_ = false;
  std::optional<SessionSnapshot> snapshot_;  // arrived before the game started
  std::deque<SessionTick> stream_;           // confirmed, not yet fed
  int32_t streamHead_ = 0;                   // the newest confirmed tick heard
  int32_t marginUs_ = 0;
  double owed_ = 0;                          // ticks owed to the pace, fractional
  std::map<int32_t, std::vector<uint8_t>> unconfirmed_;  // own inputs by tick
  // The verified frames of the last two checksum ticks, for the host's
  // frame requests and desync reports.
  std::map<int32_t, std::pair<uint64_t, std::vector<uint8_t>>> kept_;
  std::function<void(int32_t, uint64_t)> gameChecksum_;
  std::function<void(const SessionTick&)> recorder_;
  std::string ended_;
  bool left_ = false;
};

}  // namespace relay
