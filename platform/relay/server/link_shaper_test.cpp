/*
 * Tests the shaper alone, with fixed seeds and hand-picked times in place of a clock. A helper
 * judges many datagrams at one moment and tallies the losses, so that loss rates can be checked as
 * ranges.
 */
#include "platform/relay/server/link_shaper.h"

#include <gtest/gtest.h>

namespace relay::server {
namespace {

// Verdicts for many datagrams: how many were dropped, and the release time
// of the last one passed.
struct Tally {
  int dropped = 0;
  // Stays -1 when no datagram got through, as for a user at 100 percent loss.
  int64_t releaseAt = -1;
};

Tally Judge(LinkShaper& shaper, const std::string& region, const std::string& userId, int64_t now, int count) {
  Tally tally;
  for (int i = 0; i < count; ++i) {
    Verdict verdict = shaper.Judge(region, userId, now);
    if (verdict.drop) ++tally.dropped;
    else tally.releaseAt = verdict.releaseAtMs;
  }
  return tally;
}

TEST(LinkShaperTest, LatencyAndLossApplyToTheirRegionOrUserAlone) {
  LinkShaper shaper(7);
  EXPECT_FALSE(shaper.active(0));
  shaper.SetLatency("eu", 150);
  shaper.SetRegionDrop("us", 30);
  shaper.SetUserDrop("alice", 100);
  EXPECT_TRUE(shaper.active(0));

  // Each switch is tried against a region or user it must not touch. At 30 percent, 10,000
  // datagrams should lose about 3000, hence the bounds of 2500 and 3500; 150 ms on top of 1000
  // gives 1150.
  struct Case {
    const char* region;
    const char* userId;
    int droppedLow, droppedHigh;
    int64_t releaseAt;
  } cases[] = {
      {"eu", "bob", 0, 0, 1150},      // held, never lost
      {"eu", "", 0, 0, 1150},         // before a hello the region's switches apply
      {"us", "bob", 2500, 3500, 1000},
      {"hk", "alice", 10'000, 10'000, -1},
      {"hk", "bob", 0, 0, 1000},
  };
  for (const Case& c : cases) {
    Tally tally = Judge(shaper, c.region, c.userId, 1000, 10'000);
    EXPECT_GE(tally.dropped, c.droppedLow) << c.region << " " << c.userId;
    EXPECT_LE(tally.dropped, c.droppedHigh) << c.region << " " << c.userId;
    EXPECT_EQ(tally.releaseAt, c.releaseAt) << c.region << " " << c.userId;
  }

  // Zero must remove the entries, or active() would stay true.
  shaper.SetLatency("eu", 0);
  shaper.SetRegionDrop("us", 0);
  shaper.SetUserDrop("alice", 0);
  EXPECT_FALSE(shaper.active(1000));
  EXPECT_EQ(Judge(shaper, "us", "alice", 1000, 100).dropped, 0);
}

TEST(LinkShaperTest, ABlackHoleLosesEverythingOfItsUserUntilItEnds) {
  LinkShaper shaper(1);
  shaper.BlackHole("alice", 2000);
  // The end is exclusive: 1999 is still lost, while 2000 passes.
  EXPECT_EQ(Judge(shaper, "eu", "alice", 1999, 50).dropped, 50);
  EXPECT_EQ(Judge(shaper, "eu", "bob", 1999, 50).dropped, 0);
  EXPECT_EQ(Judge(shaper, "eu", "", 1999, 50).dropped, 0);
  // The time left, 2000 - 1500, not the end time.
  EXPECT_EQ(shaper.Describe(1500)["black_hole_ms_left"]["alice"], 500);
  EXPECT_EQ(Judge(shaper, "eu", "alice", 2000, 50).dropped, 0);
  EXPECT_FALSE(shaper.active(2000));
}

}  // namespace
}  // namespace relay::server
