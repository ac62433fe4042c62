// PendingKeyOf: the key under which a confirm or cancel notice will settle
// this delivery, or none when the delivery is final: a synced event, or one
// first raised by the verified simulation (on a local session every delivery
// is final). Undo is registered only under a pending key; a final delivery
// never hears a notice.
#pragma once

#include <optional>

#include "platform/sim/events.h"

namespace view {

template <class E>
std::optional<sim::EventKey> PendingKeyOf(const E& event) {
  if constexpr ((E::kFlags & sim::kEventSynced) != 0) {
    return std::nullopt;
  } else {
    if (event.verified) return std::nullopt;
    return sim::KeyOf(event);
  }
}

}  // namespace view
