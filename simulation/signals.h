// The game's signals: synchronous calls, within a tick, to every enabled
// system that implements the interface, in system-list order. Each interface
// has one operation taking the frame first; value records are passed by
// value, components by reference into the frame. Each also has its dispatch
// operation in ts::signals, named like the operation:
//
//   ts::signals::OnShowEmote(f, entity, emoteIndex);
#pragma once

#include <cstdint>

#include "platform/sim/entity.h"
#include "platform/sim/frame.h"
#include "platform/sim/signals.h"

namespace ts {

// A character showed an emote (the tutorial counts it).
struct ISignalOnShowEmote : sim::Signal<ISignalOnShowEmote> {
  virtual void OnShowEmote(sim::Frame& f, sim::EntityRef entity, int32_t emoteIndex) = 0;
};

namespace signals {

inline void OnShowEmote(sim::Frame& f, sim::EntityRef entity, int32_t emoteIndex) {
  sim::Raise(f, &ISignalOnShowEmote::OnShowEmote, entity, emoteIndex);
}

}  // namespace signals
}  // namespace ts
