/*
 * Turns elapsed time into whole ticks for the drivers, and passes the packets a predictive tick
 * produced to the send function.
 */
#include "platform/view/session_driver.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/log.h"

namespace view {

TickBudget TickPacer::Advance(double unscaledDt) {
  if (unscaledDt > 0) accumulated_ += unscaledDt;
  int64_t due = static_cast<int64_t>(std::floor(accumulated_ / kTickSeconds));
  const int32_t run = static_cast<int32_t>(std::min<int64_t>(due, kMaxTicksPerFrame));
  accumulated_ -= run * kTickSeconds;
  // A 0.5 s frame owes 30 ticks: 8 run, about 0.367 s remains, 22 more are dropped, and the
  // fraction is about 0.007.
  if (accumulated_ > kMaxBacklogSeconds) {
    // Catching up on a long hitch would only stretch it: what is left goes.
    const int64_t drop = static_cast<int64_t>(std::floor(accumulated_ / kTickSeconds));
    dropped_ += drop;
    accumulated_ -= static_cast<double>(drop) * kTickSeconds;
    if (!warned_) {
      warned_ = true;
      engine::Log::Warning("[SIMULATION] the frame fell " + std::to_string(drop) +
                           " ticks behind; they were dropped");
    }
  }
  // A backlog within the limit is kept for later frames and can exceed one tick, hence the clamp
  // to 1.
  const float fraction = static_cast<float>(std::clamp(accumulated_ / kTickSeconds, 0.0, 1.0));
  return {run, fraction};
}

LocalSessionDriver::LocalSessionDriver(sim::SessionSetup setup, uint8_t localSlots)
    : inputBytes_(setup.inputBytes), session_(std::move(setup), localSlots) {}

// inputBytes_ is declared before session_, so it is read before setup is moved from.
PredictiveSessionDriver::PredictiveSessionDriver(sim::SessionSetup setup, sim::PredictionOptions options, Send send)
    : inputBytes_(setup.inputBytes), session_(std::move(setup), options), send_(std::move(send)) {}

bool PredictiveSessionDriver::Tick() {
  const bool ticked = session_.Tick();
  // Packets go out even when the tick stalled, and are cleared so the next tick cannot send them
  // again.
  if (!session_.Outgoing().empty()) {
    if (send_) send_(session_.Outgoing());
    session_.Outgoing().clear();
  }
  return ticked;
}

}  // namespace view
