/*
 * Checks how modifier sources combine, expire, get replaced and leave, and that their dictionaries
 * give the heap back and survive a rollback. ModifierFixture spends tick 1 on creating an entity
 * with Modifiers, and a Grant takes one tick, so the first falls on tick 2. Scripts run ahead of
 * ModifierSystem, so a source already loses one step of its duration in the tick that grants it.
 * Expected event strings give the tick, what happened, the entity, kind/source as numbers, then
 * the raw value and duration.
 */
#include "simulation/extras/modifier_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulation/extras/extras_test_fixture.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts {
namespace {

using sim::FP;
using ::testing::ElementsAre;

constexpr EModifier kSpeed = EModifier::MovementSpeed;
constexpr auto kAdd = EModifierStackBehaviour::Additive;
constexpr auto kMul = EModifierStackBehaviour::Multiplicative;

// Raw units, 65536 to 1.0: 98304 is 1.5.
FP Raw(int64_t raw) { return FP::FromRaw(raw); }

std::vector<std::unique_ptr<sim::System>> ModifierSystems() {
  std::vector<std::unique_ptr<sim::System>> s;
  s.push_back(std::make_unique<ModifierSystem>());
  return s;
}

// One entity with Modifiers, made on the first tick.
struct ModifierFixture {
  test::ExtrasHarness h{{.modifiers = true}, ModifierSystems()};
  sim::EntityRef e;
  uint32_t heapBefore = 0;

  ModifierFixture() {
    h.Tick([&](sim::Frame& f) {
      // Taken before the entity and its component exist, as the level the heap has to return to.
      heapBefore = f.HeapBytesInUse();
      e = f.Create();
      f.Add<Modifiers>(e);
    });
  }
  void Grant(EModifierSource source, FP value, FP duration, EModifierStackBehaviour stack) {
    h.Tick([&](sim::Frame& f) { ModifierSystem::AddSource(f, e, kSpeed, source, value, duration, stack); });
  }
  FP Apply(FP base) const { return TurfstormHelper::ApplyModifier(h.Frame(), e, kSpeed, base); }
};

// The two mixed rows differ only in the order of their grants and both give (10 + 2) x 1.5 = 18;
// multiplying before adding would give 17.
TEST(ModifierTest, ValuesCombineAdditiveFirstThenTheProductInSourceOrder) {
  struct Grant {
    EModifierSource source;
    int64_t value;
    EModifierStackBehaviour stack;
  };
  struct Row {
    const char* name;
    std::vector<Grant> grants;
    int64_t base;
    int64_t expected;
  };
  // Outlasts the few ticks a row takes, so nothing expires before it is read.
  const FP kLong = FP::FromInt(100);
  // Three factors whose rounded running product depends on the order; the
  // dictionary goes by source (Banana, Adrenaline, Frost), whatever the insertion order.
  const int64_t inOrder = ((int64_t{65536} * 66536 >> 16) * 30000 >> 16) * 161051 >> 16;
  const Row rows[] = {
      {"no source", {}, 10 << 16, 10 << 16},
      {"add then multiply", {{EModifierSource::Adrenaline, 2 << 16, kAdd}, {EModifierSource::Frost, 98304, kMul}},
       10 << 16, 18 << 16},
      {"multiply then add", {{EModifierSource::Frost, 98304, kMul}, {EModifierSource::Adrenaline, 2 << 16, kAdd}},
       10 << 16, 18 << 16},
      {"1.5 x 2", {{EModifierSource::Frost, 98304, kMul}, {EModifierSource::Banana, 2 << 16, kMul}}, 1 << 16,
       3 << 16},
      {"order of rounding",
       {{EModifierSource::Frost, 161051, kMul}, {EModifierSource::Adrenaline, 30000, kMul},
        {EModifierSource::Banana, 66536, kMul}},
       1 << 16, inOrder},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ModifierFixture m;
    for (const Grant& g : row.grants) m.Grant(g.source, Raw(g.value), kLong, g.stack);
    EXPECT_EQ(m.Apply(Raw(row.base)).raw, row.expected);
    EXPECT_EQ(TurfstormHelper::TryGetModifier(m.h.Frame(), m.e, kSpeed), !row.grants.empty());
    // The component's own read path agrees, and the long form gives the default when absent.
    const Modifiers& c = m.h.Frame().Get<Modifiers>(m.e);
    EXPECT_EQ(ModifiersOps::ApplyModifier(m.h.Frame(), c, kSpeed, Raw(row.base)).raw, row.expected);
    // JumpVelocity is not granted in these rows, so the default 7 comes back and the base is
    // ignored.
    EXPECT_EQ(ModifiersOps::ApplyModifier(m.h.Frame(), c, EModifier::JumpVelocity, Raw(row.base), Raw(7)).raw, 7);
  }
  // The order-dependent case really depends on it.
  const int64_t reversed = ((int64_t{65536} * 161051 >> 16) * 30000 >> 16) * 66536 >> 16;
  // In raw units the running product goes 66536, 30457, 74846 in source order and 161051, 73723,
  // 74847 in reverse: a single unit apart, enough to catch a change of order.
  EXPECT_NE(inOrder, reversed);
}

// The first grant is good for three updates, on ticks 2, 3 and 4. Replacing it on tick 4, with one
// update left, puts the full 3276 back; without the restart it would be removed on that same tick.
TEST(ModifierTest, ReAddingASourceReplacesItAndRestartsItsDuration) {
  ModifierFixture m;
  m.h.TakeEvents();
  m.Grant(EModifierSource::Adrenaline, Raw(2 << 16), Raw(1092 * 3), kAdd);
  m.h.Tick();  // one tick counted down
  m.Grant(EModifierSource::Adrenaline, Raw(5 << 16), Raw(1092 * 3), kAdd);
  EXPECT_THAT(m.h.TakeEvents(), ElementsAre("t2 added e0 0/2 v131072 d3276", "t4 updated e0 0/2 v327680 d3276"));
  // 10 + 5: the earlier +2 is replaced, not added to.
  EXPECT_EQ(m.Apply(Raw(10 << 16)).raw, 15 << 16);
  // Granted on tick 4 before the update: counted on 4, 5 and 6, gone on 6.
  m.h.Tick();
  EXPECT_TRUE(m.h.TakeEvents().empty());
  m.h.Tick();
  EXPECT_THAT(m.h.TakeEvents(), ElementsAre("t6 removed e0 0/2 v327680 d0"));
}

// Covers three durations: -1 s is not counted at all, 1 s runs out at 0, and 0 goes at the first
// update.
TEST(ModifierTest, DurationsExpireAtZeroAndNegativeOnesNeverDo) {
  ModifierFixture m;
  m.h.Tick([&](sim::Frame& f) {
    ModifierSystem::AddSource(f, m.e, kSpeed, EModifierSource::Frost, Raw(1 << 16), FP::FromInt(-1), kMul);
    ModifierSystem::AddSource(f, m.e, EModifier::JumpVelocity, EModifierSource::Frost, Raw(1 << 16), FP::FromInt(1), kMul);
  });
  m.h.TakeEvents();
  // The script runs ahead of the system: a zero duration granted before this
  // tick's update is gone at that update.
  m.h.Tick([&](sim::Frame& f) {
    ModifierSystem::AddSource(f, m.e, EModifier::StaminaRegen, EModifierSource::Banana, Raw(1), Raw(0), kAdd);
  });
  EXPECT_THAT(m.h.TakeEvents(), ElementsAre("t3 added e0 2/0 v1 d0", "t3 removed e0 2/0 v1 d0"));
  EXPECT_FALSE(TurfstormHelper::TryGetModifier(m.h.Frame(), m.e, EModifier::StaminaRegen));

  // 1.0 s was counted on ticks 2 and 3; 65536 / 1092 rounds up to 61 updates in all.
  for (int i = 0; i < 58; ++i) m.h.Tick();
  // 60 updates have taken 65520, so raw 16 is left, and the next one clamps it to 0.
  EXPECT_TRUE(TurfstormHelper::TryGetModifier(m.h.Frame(), m.e, EModifier::JumpVelocity));
  EXPECT_TRUE(m.h.TakeEvents().empty());
  m.h.Tick();  // the 61st update
  EXPECT_THAT(m.h.TakeEvents(), ElementsAre("t62 removed e0 1/4 v65536 d0"));
  EXPECT_FALSE(TurfstormHelper::TryGetModifier(m.h.Frame(), m.e, EModifier::JumpVelocity));
  for (int i = 0; i < 100; ++i) m.h.Tick();
  EXPECT_TRUE(TurfstormHelper::TryGetModifier(m.h.Frame(), m.e, kSpeed));
}

TEST(ModifierTest, RemovingTheLastSourceRemovesTheKindAndAbsentOnesChangeNothing) {
  ModifierFixture m;
  m.Grant(EModifierSource::Frost, Raw(98304), FP::FromInt(-1), kMul);
  m.Grant(EModifierSource::Banana, Raw(2 << 16), FP::FromInt(-1), kMul);
  m.h.TakeEvents();
  bool results[3] = {};
  m.h.Tick([&](sim::Frame& f) {
    Modifiers& c = f.Get<Modifiers>(m.e);
    // Here the kind exists but not this source; on the next line the kind itself is absent.
    // Neither raises an event, so the log below holds only the Banana removal.
    results[0] = ModifiersOps::RemoveModifier(f, m.e, c, kSpeed, EModifierSource::Adrenaline);
    results[1] = ModifiersOps::RemoveModifier(f, m.e, c, EModifier::BeachBall, EModifierSource::Frost);
    results[2] = ModifiersOps::RemoveModifier(f, m.e, c, kSpeed, EModifierSource::Banana);
  });
  EXPECT_FALSE(results[0]);
  EXPECT_FALSE(results[1]);
  EXPECT_TRUE(results[2]);
  EXPECT_THAT(m.h.TakeEvents(), ElementsAre("t4 removed e0 0/0 v131072 d-65536"));
  // 2 x 1.5 = 3; with Banana's factor of 2 still in the cached product it would be 6.
  EXPECT_EQ(m.Apply(Raw(2 << 16)).raw, 3 << 16);  // the rest recalculated
  m.h.Tick([&](sim::Frame& f) { ModifierSystem::RemoveSource(f, m.e, kSpeed, EModifierSource::Frost); });
  EXPECT_FALSE(TurfstormHelper::TryGetModifier(m.h.Frame(), m.e, kSpeed));
  // Frost was the last source, so the entry itself is gone and the base comes back unchanged.
  EXPECT_EQ(m.Apply(Raw(9)).raw, 9);
}

// Destroying the entity and removing the component must have the same outcome. Events come by kind
// and then source, not by order of granting: Frost was granted first, but Adrenaline, the lower
// source, is reported before it.
TEST(ModifierTest, RemovingTheComponentOrTheEntityReportsEverySourceAndFreesTheHeap) {
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "component removed");
    ModifierFixture m;
    m.Grant(EModifierSource::Frost, Raw(98304), FP::FromInt(-1), kMul);
    m.Grant(EModifierSource::Adrenaline, Raw(1 << 16), FP::FromInt(-1), kAdd);
    m.h.Tick([&](sim::Frame& f) {
      ModifierSystem::AddSource(f, m.e, EModifier::BeachBall, EModifierSource::BeachBallEvent, Raw(3 << 16),
                                FP::FromInt(-1), kMul);
    });
    m.h.TakeEvents();
    m.h.Tick([&](sim::Frame& f) {
      if (destroy) f.Destroy(m.e);
      else f.Remove<Modifiers>(m.e);
    });
    EXPECT_THAT(m.h.TakeEvents(), ElementsAre("t5 removed e0 0/2 v65536 d-65536", "t5 removed e0 0/4 v98304 d-65536",
                                              "t5 removed e0 3/5 v196608 d-65536"));
    // Reached only when both levels are freed: the sources' dictionary of each kind and the kinds'
    // dictionary itself.
    EXPECT_EQ(m.h.Frame().HeapBytesInUse(), m.heapBefore);
  }
}

TEST(ModifierTest, SignalsForEntitiesWithoutModifiersChangeNothing) {
  ModifierFixture m;
  uint64_t before = 0;
  m.h.Tick([&](sim::Frame& f) {
    const sim::EntityRef bare = f.Create();
    // Measured after Create, so that only the signals could change it.
    before = f.HeapBytesInUse();
    ModifierSystem::AddSource(f, bare, kSpeed, EModifierSource::Frost, Raw(1), Raw(5), kMul);
    ModifierSystem::RemoveSource(f, bare, kSpeed, EModifierSource::Frost);
    ModifierSystem::AddSource(f, sim::EntityRef::None(), kSpeed, EModifierSource::Frost, Raw(1), Raw(5), kMul);
    EXPECT_EQ(f.HeapBytesInUse(), before);
  });
  EXPECT_TRUE(m.h.TakeEvents().empty());
}

TEST(ModifierTest, RollbackRestoresTheDictionaries) {
  // The sync test re-simulates every tick from a copy and compares checksums.
  test::ExtrasHarness h({.modifiers = true}, ModifierSystems(), 4);
  sim::EntityRef e;
  // The script runs again for re-simulated ticks, so it decides by the frame's tick number alone;
  // a counter of its own would run ahead and make the checksums differ.
  h.EveryTick([&](sim::Frame& f) {
    const int32_t tick = f.Tick();
    if (tick == 1) {
      e = f.Create();
      f.Add<Modifiers>(e);
      return;
    }
    // Cycles through nine source values while the granted durations range from 0 to 4 updates, so
    // sources keep arriving and expiring at different times.
    const auto source = static_cast<EModifierSource>(tick % 9);
      if (tick % 3 == 2) ModifierSystem::RemoveSource(f, e, kSpeed, source);
      else ModifierSystem::AddSource(f, e, static_cast<EModifier>(tick % 4), source, Raw(70000), Raw(1092 * (tick % 5)), kMul);
  });
  for (int tick = 0; tick < 40; ++tick) h.Tick();
  // A checksum that differed after a re-simulation would surface here as a session error.
  EXPECT_EQ(h.Session().Error().kind, sim::SessionErrorKind::None);
  sim::Frame copy = h.Frame();
  EXPECT_EQ(copy.Checksum(), h.Frame().Checksum());
}

}  // namespace
}  // namespace ts
