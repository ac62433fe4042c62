/*
 * Checks the blackboard directly on a frame: typed reads and writes, the heap bytes it takes and
 * gives back, and what is left when the heap runs out. HeapBytesInUse is the measure for leaks,
 * compared with a figure taken earlier in the same test.
 */
#include "platform/bots/blackboard.h"

#include <gtest/gtest.h>

#include "platform/bots/test_fixture.h"

namespace bots::testing {
namespace {

using sim::FP;
using namespace sim::literals;

const AIKey kSpeed = AIKey::FromName("speed");
const AIKey kTarget = AIKey::FromName("target");
const AIKey kFlag = AIKey::FromName("flag");

TEST(Blackboard, TypedEntriesFromTheInitializer) {
  sim::Frame frame(MakeLayout());
  BlackboardInitializer init;
  // "target" holds no entity but is still an entry, so the count is 4 and the later Set on it
  // overwrites instead of adding.
  init.entries = {NamedValue::Of("speed", 1.5_fp), NamedValue::Of("flag", true),
                  NamedValue::Of("home", sim::FPVector2{3_fp, -4_fp}), NamedValue::Of("target", sim::EntityRef{})};
  sim::EntityRef e = frame.Create();
  ASSERT_TRUE(InitBlackboard(frame, e, &init));
  Blackboard bb = BlackboardOf(frame, e);
  EXPECT_EQ(bb.Count(), 4);
  EXPECT_EQ(bb.Get<FP>(kSpeed), 1.5_fp);
  EXPECT_TRUE(bb.Get<bool>(kFlag));
  EXPECT_EQ(bb.Get<sim::FPVector2>(AIKey::FromName("home")), (sim::FPVector2{3_fp, -4_fp}));
  // Another type, or a missing key, reads as zero.
  EXPECT_EQ(bb.Get<int32_t>(kSpeed), 0);
  EXPECT_EQ(bb.Get<FP>(AIKey::FromName("missing")), 0_fp);

  sim::EntityRef other = frame.Create();
  ASSERT_TRUE(bb.Set(kTarget, other));
  ASSERT_TRUE(bb.Set(AIKey::FromName("new"), int32_t{9}));  // a new key is added
  ASSERT_TRUE(bb.Set(kSpeed, int32_t{2}));                  // a write sets the type too
  EXPECT_EQ(bb.Get<sim::EntityRef>(kTarget), other);
  EXPECT_EQ(bb.Get<int32_t>(AIKey::FromName("new")), 9);
  // The int32_t write replaced the 1.5 and its type, so the FP read finds a mismatch and gives
  // zero.
  EXPECT_EQ(bb.Get<FP>(kSpeed), 0_fp);
  EXPECT_EQ(bb.Get<int32_t>(kSpeed), 2);
  // Three writes but one more entry: "target" and "speed" were overwritten, only "new" was added
  // to the 4.
  EXPECT_EQ(bb.Count(), 5);

  // An entity without a blackboard: reads give zero, writes do nothing.
  Blackboard none = BlackboardOf(frame, other);
  EXPECT_FALSE(none.Set(kSpeed, 1_fp));
  EXPECT_EQ(none.Get<FP>(kSpeed), 0_fp);
  EXPECT_FALSE(InitBlackboard(frame, sim::EntityRef::None(), &init));
}

TEST(Blackboard, ReplacingAndRemovingReleasesEveryHeapByte) {
  Content content;
  content.Add<LogAction>("act");
  content.Add<StateMachineRoot>("root").states = {MakeState("S", {"act"})};
  auto& init = content.Add<BlackboardInitializer>("init");
  init.entries = {NamedValue::Of("speed", 1_fp), NamedValue::Of("flag", false)};
  ASSERT_EQ(content.Freeze(), "");

  sim::Frame frame(MakeLayout());
  sim::EntityRef e = frame.Create();
  // Taken before Init, yet the heap must return to it while the state machine's component is still
  // on the entity, so that component may hold no heap memory.
  const uint32_t empty = frame.HeapBytesInUse();
  ASSERT_TRUE(Init(content.db, frame, e, PathRef("root"), {}));
  ASSERT_TRUE(InitBlackboard(frame, e, &init));
  const uint32_t fresh = frame.HeapBytesInUse();
  EXPECT_GT(fresh, empty);

  // Several rounds, because each must end at the same figure; a block left behind by any
  // replacement would raise it.
  for (int round = 0; round < 3; ++round) {
    // Grow the entries past their first block, then set up the bot again.
    Blackboard bb = BlackboardOf(frame, e);
    // Twelve new keys on top of the initializer's two make 14 entries, which the next
    // InitBlackboard must cut back to 2.
    for (int i = 0; i < 12; ++i) bb.Set(AIKey::FromName("extra" + std::to_string(i)), int32_t{i});
    EXPECT_GT(frame.HeapBytesInUse(), fresh);
    ASSERT_TRUE(Init(content.db, frame, e, PathRef("root"), {}));
    ASSERT_TRUE(InitBlackboard(frame, e, &init));
    EXPECT_EQ(frame.HeapBytesInUse(), fresh) << "round " << round;
    EXPECT_EQ(BlackboardOf(frame, e).Count(), 2);
    EXPECT_EQ(BlackboardOf(frame, e).Get<FP>(kSpeed), 1_fp);
  }

  // The removal callback releases the entries, by Remove and by Destroy.
  ASSERT_TRUE(frame.Remove<AIBlackboard>(e));
  EXPECT_EQ(frame.HeapBytesInUse(), empty);
  // Remove took the component away, so this call adds it anew and gives Destroy something to
  // release.
  ASSERT_TRUE(InitBlackboard(frame, e, &init));
  frame.Destroy(e);
  // The heap is measured only after the tick has ended, so the release need not happen inside
  // Destroy itself.
  frame.EndTick();
  EXPECT_EQ(frame.HeapBytesInUse(), empty);
}

TEST(Blackboard, AFullHeapLeavesTheOldBlackboardWhole) {
  sim::Frame frame(MakeLayout(512));
  BlackboardInitializer small;
  small.entries = {NamedValue::Of("speed", 2_fp)};
  BlackboardInitializer large;
  // An entry takes 24 bytes besides its key, so 40 of them need over 960, more than this layout's
  // small heap can give.
  for (int i = 0; i < 40; ++i) large.entries.push_back(NamedValue::Of("k" + std::to_string(i), int32_t{i}));
  sim::EntityRef e = frame.Create();
  ASSERT_TRUE(InitBlackboard(frame, e, &small));
  const uint32_t used = frame.HeapBytesInUse();
  // The throw comes from allocating the new list, before the old one is freed, so both the bytes
  // in use and the stored 2 must be unchanged.
  EXPECT_THROW(InitBlackboard(frame, e, &large), sim::SimError);
  EXPECT_EQ(frame.HeapBytesInUse(), used);
  EXPECT_EQ(BlackboardOf(frame, e).Get<FP>(kSpeed), 2_fp);
}

}  // namespace
}  // namespace bots::testing
