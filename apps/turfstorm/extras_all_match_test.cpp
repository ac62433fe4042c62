// A developer match with every extra on (options_all): abilities with the
// hook and the banana, items, field colour with its mines, both match
// events, the four combos, health and modifiers, for 3,000 ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/turfstorm/humans.h"
#include "apps/turfstorm/match_content.h"
#include "apps/turfstorm/match_log.h"
#include "apps/turfstorm/match_runner.h"
#include "simulation/events/events.h"
#include "simulation/extras/ability_system.h"
#include "simulation/match/game_mode.h"
#include "simulation/match/game_system.h"

namespace runner {
namespace {

struct AllRun {
  LocalRun run;
  int32_t peakEntities = 0;
  uint32_t peakHeap = 0;
  int32_t entityCapacity = 0;
  uint32_t heapCapacity = 0;
  std::map<std::string, int32_t> seen;  // events by kind, on verified frames
};

AllRun Play(const PreparedMatch& match, int32_t syncTest) {
  AllRun out;
  const Humans humans(7, 6, std::nullopt, false);
  MatchLog log(match.assets.FindAsset<ts::FootballGameMode>(match.setup.config.gameMode)->matchDuration);
  LocalOptions o;
  o.maxTicks = 3000;
  o.syncTest = syncTest;
  sim::LocalSession* session = nullptr;
  o.started = [&](sim::LocalSession& s) {
    session = &s;
    sim::EventDispatcher& d = s.Events();
    d.Listen<ts::EventOnAbilityActivated>([&](const auto&) { ++out.seen["ability"]; });
    d.Listen<ts::EventOnFieldRefresh>([&](const auto&) { ++out.seen["field"]; });
    d.Listen<ts::EventOnMatchEventActivated>([&](const auto&) { ++out.seen["match event"]; });
    d.Listen<ts::EventOnDeployableStateChanged>([&](const auto&) { ++out.seen["deployable"]; });
    d.Listen<ts::EventOnTempScoreChanged>([&](const auto&) { ++out.seen["combo"]; });
  };
  o.afterTick = [&] {
    const sim::Frame& f = session->Verified();
    out.peakEntities = std::max(out.peakEntities, f.EntityCount());
    out.peakHeap = std::max(out.peakHeap, f.Heap().BytesInUse());
    out.entityCapacity = f.Layout().Config().entityCapacity;
    out.heapCapacity = f.Heap().Capacity();
  };
  out.run = RunLocal(match, humans, o, log);
  return out;
}

TEST(ExtrasAllMatch, EveryExtraPlaysThreeThousandTicksTheSameWayWithinItsCapacities) {
  std::string error;
  auto match = PrepareMatch(DefaultContentFolder(), "modes/football", 7, false, error);
  ASSERT_TRUE(match) << error;
  ASSERT_TRUE(ApplyExtras(*match, "extras/options_all", error)) << error;

  const AllRun first = Play(*match, 0);
  ASSERT_EQ(first.run.error, "");
  ASSERT_EQ(first.run.ticks, 3000);
  const AllRun again = Play(*match, 0);
  EXPECT_EQ(again.run.checksums, first.run.checksums);
  const AllRun synced = Play(*match, 4);
  ASSERT_EQ(synced.run.error, "");
  EXPECT_EQ(synced.run.checksums, first.run.checksums);

  for (const char* kind : {"ability", "field", "match event", "deployable"})
    EXPECT_GT(first.seen.count(kind), 0u) << kind;
  std::printf("every extra: peak %d of %d entities, %u of %u heap bytes\n", first.peakEntities, first.entityCapacity,
              first.peakHeap, first.heapCapacity);
  for (const auto& [kind, count] : first.seen) std::printf("  %s events: %d\n", kind.c_str(), count);
  // The margin of the content's README: a quarter of each capacity stays free.
  EXPECT_LE(first.peakEntities * 4, first.entityCapacity * 3);
  EXPECT_LE(first.peakHeap * 4, first.heapCapacity * 3);
}

}  // namespace
}  // namespace runner
