// Playing a headless match: the local run, every input on this device and
// every frame verified (with the sync test when asked), and the predictive
// run, the same match on predicting devices over a scripted network, whose
// verified frames must equal the local run's tick by tick.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "apps/turfstorm/humans.h"
#include "apps/turfstorm/match_content.h"
#include "apps/turfstorm/match_log.h"
#include <optional>
#include <variant>

#include "platform/sim/session/local_session.h"
#include "platform/sim/session/predictive_session.h"

namespace runner {

struct LocalOptions {
  int32_t syncTest = 0;
  int32_t maxTicks = 0;  // the run stops here when the match has not finished
  std::FILE* trace = nullptr;  // "tick checksum" per verified tick
  // Keep every verified tick's checksum in LocalRun::checksums (the
  // predictive run compares with them); without it and without a trace no
  // tick's checksum is taken, only the last frame's.
  bool checksums = true;
  // Every `progressTicks` ticks (0: never), with the verified frame.
  int32_t progressTicks = 0;
  std::function<void(const sim::Frame& verified)> progress;
  // Hears every delivered event as "<tick> <event text>" (event_text.h).
  std::function<void(const std::string&)> eventLine;
  // The slots this device plays; the others stand in for other devices' players.
  uint8_t localSlots = 0xFF;
  // Changes to the session's set-up before the session is made (systems of a test's own).
  std::function<void(sim::SessionSetup&)> setUp;
  // With the session: before its first tick, after every tick, and at the end.
  std::function<void(sim::LocalSession&)> started;
  std::function<void()> afterTick;
  std::function<void(sim::LocalSession&)> finished;
};

struct LocalRun {
  int32_t ticks = 0;  // the last verified tick
  bool finished = false;  // reached MatchFinished
  uint64_t checksum = 0;  // of the last verified frame
  std::vector<uint64_t> checksums;  // of tick t at index t - 1; empty unless asked for
  double seconds = 0;  // wall time of the ticks
  std::string error;  // the session stopped (a broken invariant or a sync-test mismatch)
};

// Plays until the match finishes or maxTicks; the log hears every event and
// reads the last frame.
LocalRun RunLocal(const PreparedMatch& match, const Humans& humans, const LocalOptions& options, MatchLog& log);

struct PredictOptions {
  int32_t seed = 0;  // of the network's latencies
  int32_t maxLatency = 6;  // ticks
  // Called now and then with the lowest verified tick of the devices.
  std::function<void(int32_t verified)> progress;
};

struct PredictRun {
  int32_t devices = 0;
  int32_t maxLatency = 0;
  int32_t rollbacks = 0;
  int32_t resimulatedTicks = 0;
  int32_t comparedTicks = 0;
  int32_t mismatchTick = 0;  // the first tick whose verified frame differs; 0 for none
  int32_t mismatchDevice = -1;
  std::string error;
};

// The humans are dealt round-robin to two or three devices (input delays 0,
// 1, 2 ticks; a device without humans watches), which run until every one
// has verified the local run's last tick.
PredictRun RunPredictive(const PreparedMatch& match, const Humans& humans, const LocalRun& local,
                         const PredictOptions& options);

// Adds a device's rollbacks to the run and keeps the earliest tick (and its
// device) whose verified checksum, of tick t at index t - 1, leaves the
// local run's within the first `ticks`.
void TallyDevice(PredictRun& run, int32_t device, const sim::PredictiveSession& session,
                 const std::vector<uint64_t>& checksums, const LocalRun& local, size_t ticks);

// Hands a slot's part of `tick` to a session: input, player record, command.
template <class Session, class SetInput>
void Feed(Session& s, const Humans& humans, const Sight& sight, int32_t slot, int32_t tick, SetInput&& setInput) {
  setInput(humans.WireAt(slot, tick, &sight));
  if (std::vector<uint8_t> record = humans.RecordAt(slot, tick); !record.empty()) s.SetPlayerRecord(slot, record);
  if (std::optional<LobbyCommand> command = humans.CommandAt(slot, tick))
    std::visit([&](const auto& c) { s.SendCommand(slot, c); }, *command);
}

}  // namespace runner
