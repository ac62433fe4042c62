// A developer match of scripted humans on the authored content with extras
// applied, for 3,000 ticks: played three times (twice plainly, once with the
// sync test re-simulating 4 ticks back), it must give the same checksums
// every time and leave a quarter of the frame's entities and heap free (the
// margin content/extras/README.md states).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "apps/turfstorm/humans.h"
#include "apps/turfstorm/match_content.h"
#include "apps/turfstorm/match_log.h"
#include "apps/turfstorm/match_runner.h"
#include "simulation/match/game_mode.h"

namespace runner::test {

// One run, with what the test noted of it (`Notes`, fresh for every run).
template <class Notes>
struct DevRun {
  LocalRun run;
  int32_t peakEntities = 0;
  uint32_t peakHeap = 0;
  int32_t entityCapacity = 0;
  uint32_t heapCapacity = 0;
  Notes notes;
};

// What a test adds to a run: listeners when it starts, and its own step
// after every tick, both with the run's notes.
template <class Notes>
struct DevHooks {
  std::function<void(sim::LocalSession&, Notes&)> started;
  std::function<void(sim::LocalSession&, Notes&)> afterTick;
};

template <class Notes>
DevRun<Notes> PlayDevMatch(const PreparedMatch& match, int32_t humansSeed, int32_t syncTest,
                           const DevHooks<Notes>& hooks) {
  DevRun<Notes> out;
  const Humans humans(humansSeed, 6, std::nullopt, false);
  MatchLog log(match.assets.FindAsset<ts::FootballGameMode>(match.setup.config.gameMode)->matchDuration);
  LocalOptions o;
  o.maxTicks = 3000;
  o.syncTest = syncTest;
  sim::LocalSession* session = nullptr;
  o.started = [&](sim::LocalSession& s) {
    session = &s;
    if (hooks.started) hooks.started(s, out.notes);
  };
  o.afterTick = [&] {
    const sim::Frame& f = session->Verified();
    out.peakEntities = std::max(out.peakEntities, f.EntityCount());
    out.peakHeap = std::max(out.peakHeap, f.Heap().BytesInUse());
    out.entityCapacity = f.Layout().Config().entityCapacity;
    out.heapCapacity = f.Heap().Capacity();
    if (hooks.afterTick) hooks.afterTick(*session, out.notes);
  };
  out.run = RunLocal(match, humans, o, log);
  return out;
}

// The three runs and their checks; the first run, for the test's own checks.
template <class Notes>
DevRun<Notes> PlayDevMatchThreeTimes(const PreparedMatch& match, int32_t humansSeed, const DevHooks<Notes>& hooks,
                                     const char* what) {
  DevRun<Notes> first = PlayDevMatch(match, humansSeed, 0, hooks);
  EXPECT_EQ(first.run.error, "");
  EXPECT_EQ(first.run.ticks, 3000);
  const DevRun<Notes> again = PlayDevMatch(match, humansSeed, 0, hooks);
  EXPECT_EQ(again.run.checksums, first.run.checksums);
  const DevRun<Notes> synced = PlayDevMatch(match, humansSeed, 4, hooks);
  EXPECT_EQ(synced.run.error, "");
  EXPECT_EQ(synced.run.checksums, first.run.checksums);

  std::printf("%s: peak %d of %d entities, %u of %u heap bytes\n", what, first.peakEntities, first.entityCapacity,
              first.peakHeap, first.heapCapacity);
  EXPECT_LE(first.peakEntities * 4, first.entityCapacity * 3);
  EXPECT_LE(first.peakHeap * 4, first.heapCapacity * 3);
  return first;
}

}  // namespace runner::test
