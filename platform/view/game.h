// Game: what a callback or listener sees of a running match. The frames it
// hands out, and an event's `frame`, are valid only during the call that
// hands them over: the session reuses its ring of frames.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/sim/commands.h"
#include "platform/sim/events.h"
#include "platform/sim/frame.h"
#include "platform/view/session_driver.h"

namespace view {

class Game {
 public:
  explicit Game(SessionDriver& driver);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The game that delivered the event; nullptr once it is gone.
  static Game* Of(const sim::EventBase& event);
  static Game* Of(const sim::Session& session);

  const sim::Frame& Verified() const { return driver_.session().Verified(); }
  const sim::Frame& Predicted() const { return driver_.session().Predicted(); }
  const sim::Frame& PredictedPrevious() const { return driver_.session().PredictedPrevious(); }

  bool PlayerIsLocal(int32_t slot) const { return driver_.session().IsLocalPlayer(slot); }
  // The local slots, lowest first.
  std::vector<int32_t> LocalPlayers() const;

  template <sim::CommandRecord T>
  sim::CommandResult SendCommand(int32_t slot, const T& command) {
    std::vector<uint8_t> wire;
    sim::CommandResult r = sim::EncodeCommand(driver_.session().Commands(), command, wire);
    return r.ok() ? driver_.SendEncodedCommand(slot, wire) : r;
  }
  // The game's encoded player record for a local slot. False when refused.
  bool SendPlayerData(int32_t slot, std::span<const uint8_t> record) { return driver_.SetPlayerRecord(slot, record); }

  bool Stopped() const { return driver_.session().Stopped(); }
  // Why the session stopped, as one line; empty while it runs.
  std::string Error() const;

  SessionDriver& driver() const { return driver_; }

 private:
  SessionDriver& driver_;
};

}  // namespace view
