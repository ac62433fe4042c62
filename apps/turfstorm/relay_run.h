// The predictive run through the relay's session host: the same devices as
// RunPredictive, in stream mode, every slot's part of every tick confirmed by
// a SessionHost on a manual clock, over the scripted network's latencies
// (its round trip of maxLatency ticks, half of it each way).
// The host runs far enough behind the devices that no input is late, so the
// confirmed stream is the local run's inputs and every verified tick must
// equal the local run's. Part of the full program only: the host lives on the
// engine's libraries.
#pragma once

#include "apps/turfstorm/match_runner.h"

namespace runner {

PredictRun RunThroughRelay(const PreparedMatch& match, const Humans& humans, const LocalRun& local,
                           const PredictOptions& options);

}  // namespace runner
