// SessionDriver: the one face the game sees of a running session, whatever
// carries its inputs. It says how many ticks the frame owes (TicksDue) and
// runs them one by one (Tick); the runner polls the local input before each.
//
// The local and predictive drivers count ticks from accumulated unscaled time
// (a networked match cannot pause for a local overlay, and a local match
// behaves the same): at most kMaxTicksPerFrame a frame, and a backlog above
// kMaxBacklogSeconds is dropped, counted, with one warning per game.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/sim/commands.h"
#include "platform/sim/session/local_session.h"
#include "platform/sim/session/predictive_session.h"

namespace view {

inline constexpr int32_t kMaxTicksPerFrame = 8;
inline constexpr double kMaxBacklogSeconds = 0.25;
// One tick of the simulation's clock: raw 1092 / 65536 s.
inline constexpr double kTickSeconds = 1092.0 / 65536.0;

struct TickBudget {
  int32_t ticks = 0;
  // How far the present lies between the newest predicted frame and the one
  // before it, 0 to 1, for interpolating views.
  float fraction = 0;
};

class SessionDriver {
 public:
  virtual ~SessionDriver() = default;

  virtual sim::Session& session() = 0;
  const sim::Session& session() const { return const_cast<SessionDriver*>(this)->session(); }
  // Bytes of the game's input record.
  virtual uint32_t InputBytes() const = 0;

  // A local slot's input for the next tick.
  virtual void SetLocalInput(int32_t slot, std::span<const uint8_t> input) = 0;
  virtual sim::CommandResult SendEncodedCommand(int32_t slot, std::span<const uint8_t> wire) = 0;
  // False, keeping the earlier record, when the record is refused.
  virtual bool SetPlayerRecord(int32_t slot, std::span<const uint8_t> record) = 0;

  // The ticks this frame owes after `unscaledDt` seconds, and the fraction.
  virtual TickBudget TicksDue(float unscaledDt) = 0;
  // One tick. False when it stalled or the session stopped.
  virtual bool Tick() = 0;
  virtual int32_t Rollbacks() const { return 0; }
  // How often frames already shown were replaced by ones from other inputs
  // (what error correction smooths over).
  virtual int32_t Corrections() const { return 0; }
  virtual bool Stalled() const { return false; }
  // Ends the game. `immediate`: leave at once rather than politely; a local
  // game stops alike either way.
  virtual void Shutdown(bool immediate) = 0;
};

// The tick clock of the local and predictive drivers.
class TickPacer {
 public:
  TickBudget Advance(double unscaledDt);
  // Ticks dropped from backlogs so far.
  int64_t Dropped() const { return dropped_; }

 private:
  double accumulated_ = 0;
  int64_t dropped_ = 0;
  bool warned_ = false;
};

class LocalSessionDriver : public SessionDriver {
 public:
  explicit LocalSessionDriver(sim::SessionSetup setup, uint8_t localSlots = 0xFF);

  sim::Session& session() override { return session_; }
  sim::LocalSession& local() { return session_; }
  uint32_t InputBytes() const override { return inputBytes_; }
  void SetLocalInput(int32_t slot, std::span<const uint8_t> input) override { session_.SetInput(slot, input); }
  sim::CommandResult SendEncodedCommand(int32_t slot, std::span<const uint8_t> wire) override {
    return session_.SendEncodedCommand(slot, wire);
  }
  bool SetPlayerRecord(int32_t slot, std::span<const uint8_t> record) override {
    return session_.SetPlayerRecord(slot, record);
  }
  TickBudget TicksDue(float unscaledDt) override { return pacer_.Advance(unscaledDt); }
  bool Tick() override { return session_.Tick(); }
  void Shutdown(bool) override { session_.Destroy(); }
  int64_t DroppedTicks() const { return pacer_.Dropped(); }

 private:
  uint32_t inputBytes_;
  sim::LocalSession session_;
  TickPacer pacer_;
};

class PredictiveSessionDriver : public SessionDriver {
 public:
  // `send` takes the packets each tick stamped, for the match client; it
  // leaves them in the vector or clears it, as it likes: the driver clears it.
  using Send = std::function<void(std::vector<sim::PlayerPacket>& outgoing)>;

  PredictiveSessionDriver(sim::SessionSetup setup, sim::PredictionOptions options, Send send);

  sim::Session& session() override { return session_; }
  sim::PredictiveSession& predictive() { return session_; }
  uint32_t InputBytes() const override { return inputBytes_; }
  void SetLocalInput(int32_t slot, std::span<const uint8_t> input) override { session_.SetLocalInput(slot, input); }
  sim::CommandResult SendEncodedCommand(int32_t slot, std::span<const uint8_t> wire) override {
    return session_.SendEncodedCommand(slot, wire);
  }
  bool SetPlayerRecord(int32_t slot, std::span<const uint8_t> record) override {
    return session_.SetPlayerRecord(slot, record);
  }
  void Receive(const sim::PlayerPacket& packet) { session_.Receive(packet); }
  TickBudget TicksDue(float unscaledDt) override { return pacer_.Advance(unscaledDt); }
  bool Tick() override;
  int32_t Rollbacks() const override { return session_.Rollbacks(); }
  int32_t Corrections() const override { return session_.Corrections(); }
  bool Stalled() const override { return session_.Stalled(); }
  void Shutdown(bool) override { session_.Destroy(); }
  int64_t DroppedTicks() const { return pacer_.Dropped(); }

 private:
  uint32_t inputBytes_;
  sim::PredictiveSession session_;
  Send send_;
  TickPacer pacer_;
};

}  // namespace view
