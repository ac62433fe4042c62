// How a system of the match runs: every tick, or only when a signal calls it.
#pragma once

#include "platform/sim/frame.h"

namespace ts {

enum class SystemKind { PerTick, Signals };

// The frame's singleton lookups and filters are not const; the queries below
// that only read take a const frame and look through this.
inline sim::Frame& Reading(const sim::Frame& f) { return const_cast<sim::Frame&>(f); }

}  // namespace ts
