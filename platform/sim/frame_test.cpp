#include "platform/sim/frame.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/sim/frame_test_fixture.h"
#include "platform/sim/physics_collider.h"

namespace sim::test {
namespace {

struct Padded {
  int32_t a;
  int64_t b;
};
static_assert(!FrameData<Padded>, "a type with padding bytes must not go into the frame");
static_assert(FrameData<Health> && FrameData<Squad> && FrameData<Transform2D> && FrameData<PhysicsCollider2D>);

TEST(ComponentRegistry, PlatformTypesComeFirstAndIndicesStayFixed) {
  ComponentRegistry r = MakeRegistry();
  ASSERT_EQ(r.Count(), kPlatformComponentCount + 4);
  EXPECT_STREQ(r.Type(0).name, "Transform2D");
  EXPECT_STREQ(r.Type(1).name, "Transform2DVertical");
  EXPECT_STREQ(r.Type(2).name, "PhysicsCollider2D");
  EXPECT_EQ(ComponentIdOf<Health>(), kPlatformComponentCount);
  EXPECT_EQ(ComponentIdOf<Match>(), kPlatformComponentCount + 3);
  EXPECT_TRUE(r.Type(ComponentIdOf<Match>()).singleton);

  // The same type at another position in another registry is refused.
  ComponentRegistry other;
  EXPECT_THROW(other.Register<Mover>("Mover"), SimError);
}

class FrameTest : public ::testing::Test {
 protected:
  std::shared_ptr<const FrameLayout> layout = MakeLayout();
  Frame frame{layout};
};

TEST_F(FrameTest, NewFrameHasDefaultGlobalsAndNoEntities) {
  EXPECT_EQ(frame.Tick(), 0);
  EXPECT_EQ(frame.DeltaTime().raw, 1092);
  EXPECT_EQ(frame.EntityCount(), 0);
  EXPECT_FALSE(frame.SingletonExists<Match>());
  EXPECT_EQ(frame.Random().increment % 2, 1u);
}

TEST_F(FrameTest, DestroyIsDeferredIdempotentAndBumpsTheVersion) {
  const EntityRef a = frame.Create();
  const EntityRef b = frame.Create();
  frame.Add<Health>(a, {7, 1});
  frame.Destroy(a);
  frame.Destroy(a);  // idempotent

  // Until the end of the tick the entity and its data are still there.
  EXPECT_TRUE(frame.Exists(a));
  EXPECT_TRUE(frame.IsDestroyPending(a));
  EXPECT_EQ(frame.Get<Health>(a).hp, 7);
  EXPECT_EQ(frame.EntityCount(), 2);

  frame.EndTick();
  EXPECT_FALSE(frame.Exists(a));
  EXPECT_TRUE(frame.Exists(b));
  EXPECT_EQ(frame.EntityCount(), 1);
  EXPECT_EQ(frame.ComponentCount(ComponentIdOf<Health>()), 0);

  // The slot is reused with a new version; the old reference stays stale.
  const EntityRef c = frame.Create();
  EXPECT_EQ(c.index, a.index);
  EXPECT_EQ(c.version, a.version + 1);
  EXPECT_FALSE(frame.Exists(a));
  EXPECT_FALSE(frame.Has<Health>(c));  // a new entity starts without components
  frame.Destroy(a);                    // a stale destroy does not touch c
  frame.EndTick();
  EXPECT_TRUE(frame.Exists(c));
}

TEST_F(FrameTest, EntityCapacityIsAClearError) {
  Frame small(MakeLayout(2));
  small.Create();
  small.Create();
  EXPECT_THROW(small.Create(), SimError);
  EXPECT_EQ(small.EntityCount(), 2);
}

TEST_F(FrameTest, EveryOperationOnAnAbsentEntityIsSafe) {
  const EntityRef live = frame.Create();
  const EntityRef destroyed = frame.Create();
  frame.Add<Health>(destroyed, {1, 1});
  frame.Destroy(destroyed);
  frame.EndTick();
  const EntityRef cases[] = {
      EntityRef::None(),
      destroyed,                            // stale version
      {live.index, live.version + 1},       // version not yet issued
      {5, 1},                               // inside the capacity, never created
      {1000, 1},                            // outside the capacity
      {-1, 1},
  };
  for (const EntityRef e : cases) {
    SCOPED_TRACE(testing::Message() << e.index << ":" << e.version);
    EXPECT_FALSE(frame.Exists(e));
    EXPECT_FALSE(frame.Has<Health>(e));
    EXPECT_EQ(frame.TryGet<Health>(e), nullptr);
    EXPECT_THROW(frame.Get<Health>(e), SimError);
    EXPECT_EQ(frame.Add<Health>(e), nullptr);
    EXPECT_FALSE(frame.Set<Health>(e, {2, 2}));
    EXPECT_FALSE(frame.Remove<Health>(e));
    frame.Destroy(e);
  }
  frame.EndTick();
  EXPECT_EQ(frame.EntityCount(), 1);
  EXPECT_EQ(frame.ComponentCount(ComponentIdOf<Health>()), 0);
}

TEST_F(FrameTest, AddSetRemoveOnALiveEntity) {
  const EntityRef e = frame.Create();
  Health* h = frame.Add<Health>(e);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->hp, 0);  // zeroed
  h->hp = 5;
  EXPECT_EQ(frame.Add<Health>(e, {9, 9}), nullptr);  // already there: unchanged
  EXPECT_EQ(frame.Get<Health>(e).hp, 5);

  EXPECT_FALSE(frame.Set<Health>(e, {6, 0}));  // overwritten
  EXPECT_EQ(frame.Get<Health>(e).hp, 6);
  EXPECT_TRUE(frame.Set<Mover>(e, {{FP::FromInt(1), FP::FromInt(2)}}));  // added
  EXPECT_EQ(frame.Get<Mover>(e).velocity.y, FP::FromInt(2));

  EXPECT_TRUE(frame.Remove<Health>(e));
  EXPECT_FALSE(frame.Has<Health>(e));
  EXPECT_FALSE(frame.Remove<Health>(e));
  // A component added again starts from zero, not from the removed data.
  EXPECT_EQ(frame.Add<Health>(e)->hp, 0);
}

TEST_F(FrameTest, ComponentSlotsAreFixedAndTheirLimitIsAClearError) {
  std::vector<EntityRef> e;
  for (int i = 0; i < 9; ++i) e.push_back(frame.Create());
  for (int i = 0; i < 8; ++i) frame.Add<Health>(e[i], {i, 0});
  Health& fifth = frame.Get<Health>(e[5]);

  // Removing and adding elsewhere never moves another entity's component.
  frame.Remove<Health>(e[2]);
  frame.Remove<Health>(e[7]);
  frame.Add<Health>(e[8], {80, 0});
  EXPECT_EQ(&fifth, &frame.Get<Health>(e[5]));
  EXPECT_EQ(fifth.hp, 5);

  frame.Add<Health>(e[2], {20, 0});
  const uint64_t before = frame.Checksum();
  EXPECT_THROW(frame.Add<Health>(e[7]), SimError);  // all 8 slots taken
  EXPECT_EQ(frame.Checksum(), before);
  EXPECT_FALSE(frame.Has<Health>(e[7]));

  // A registered type given no slots in this frame cannot be added.
  EXPECT_THROW(frame.Add<Transform2DVertical>(e[0]), SimError);
}

TEST_F(FrameTest, SingletonRules) {
  const EntityRef game = frame.Create();
  const EntityRef other = frame.Create();
  EXPECT_EQ(frame.TryGetSingleton<Match>(), nullptr);
  EXPECT_THROW(frame.GetSingleton<Match>(), SimError);
  EXPECT_EQ(frame.SingletonEntity<Match>(), EntityRef::None());

  frame.Add<Match>(game, {3, 0});
  EXPECT_TRUE(frame.SingletonExists<Match>());
  EXPECT_EQ(frame.GetSingleton<Match>().round, 3);
  EXPECT_EQ(frame.SingletonEntity<Match>(), game);
  EXPECT_EQ(&frame.GetSingleton<Match>(), &frame.Get<Match>(game));

  // A second instance is refused, on any entity.
  EXPECT_EQ(frame.Add<Match>(other), nullptr);
  EXPECT_FALSE(frame.Set<Match>(other, {9, 9}));
  EXPECT_FALSE(frame.Has<Match>(other));
  EXPECT_EQ(frame.GetSingleton<Match>().round, 3);

  // Destroying the holder removes it; then another entity may take it.
  frame.Destroy(game);
  EXPECT_TRUE(frame.SingletonExists<Match>());  // readable until the end of the tick
  frame.EndTick();
  EXPECT_FALSE(frame.SingletonExists<Match>());
  EXPECT_NE(frame.Add<Match>(other), nullptr);
  EXPECT_EQ(frame.SingletonEntity<Match>(), other);
}

std::vector<int32_t> Visit(Frame& f) {
  std::vector<int32_t> seen;
  for (auto [e, h, m] : f.Filter<Health, Mover>()) {
    EXPECT_EQ(h, f.TryGet<Health>(e));
    EXPECT_EQ(m, f.TryGet<Mover>(e));
    seen.push_back(e.index);
  }
  return seen;
}

TEST_F(FrameTest, FilterVisitsInAscendingIndex) {
  std::vector<EntityRef> e;
  for (int i = 0; i < 6; ++i) e.push_back(frame.Create());
  frame.Destroy(e[1]);
  frame.EndTick();
  const EntityRef reused = frame.Create();  // takes index 1 again
  ASSERT_EQ(reused.index, 1);
  // Components added in a scrambled order.
  for (EntityRef x : {e[5], reused, e[3], e[0]}) frame.Add<Mover>(x);
  for (EntityRef x : {e[0], e[3], e[4], reused, e[5]}) frame.Add<Health>(x);
  EXPECT_EQ(Visit(frame), (std::vector<int32_t>{0, 1, 3, 5}));
}

TEST_F(FrameTest, FilterDuringMutation) {
  std::vector<EntityRef> e;
  for (int i = 0; i < 6; ++i) e.push_back(frame.Create());
  frame.Destroy(e[2]);
  frame.Destroy(e[4]);
  frame.EndTick();
  const EntityRef late = frame.Create();  // reuses index 4; index 2 stays free
  ASSERT_EQ(late.index, 4);
  for (int i : {0, 1, 3, 5}) {
    frame.Add<Health>(e[i]);
    frame.Add<Mover>(e[i]);
  }

  std::vector<int32_t> seen;
  std::vector<EntityRef> fresh;
  for (auto [x, h, m] : frame.Filter<Health, Mover>()) {
    seen.push_back(x.index);
    if (x.index == 0) {
      frame.Add<Health>(late);
      frame.Add<Mover>(late);     // an entity ahead gains the set: visited
      frame.Destroy(e[3]);        // destroyed ahead: skipped
      frame.Remove<Mover>(e[5]);  // loses the set ahead: skipped
      for (int n = 0; n < 2; ++n) {
        fresh.push_back(frame.Create());  // created during the loop: never visited
        frame.Add<Health>(fresh.back());
        frame.Add<Mover>(fresh.back());
      }
    }
    h->hp += 1;  // the references stay usable while entities come and go
  }
  // One new entity took the free index 2 ahead of the loop, the other a new index.
  ASSERT_EQ(fresh[0].index, 2);
  ASSERT_EQ(fresh[1].index, 6);
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 4}));
  EXPECT_EQ(frame.Get<Health>(e[0]).hp, 1);
  EXPECT_EQ(frame.Get<Health>(fresh[0]).hp, 0);
}

// A type the layout does not hold is a programming error, whatever entity it
// is asked of: live, destroyed or none.
TEST_F(FrameTest, AnUnregisteredTypeThrowsOnEveryEntity) {
  struct Unlisted {
    int32_t value;
  };
  const EntityRef live = frame.Create();
  const EntityRef dead = frame.Create();
  frame.Destroy(dead);
  frame.EndTick();
  for (const EntityRef e : {live, dead, EntityRef::None()}) {
    SCOPED_TRACE(e.index);
    EXPECT_THROW((void)frame.Has<Unlisted>(e), SimError);
    EXPECT_THROW((void)frame.TryGet<Unlisted>(e), SimError);
    EXPECT_THROW((void)frame.Get<Unlisted>(e), SimError);
    EXPECT_THROW(frame.Add<Unlisted>(e), SimError);
    EXPECT_THROW(frame.Remove<Unlisted>(e), SimError);
  }
  EXPECT_THROW(frame.Filter<Unlisted>(), SimError);
}

TEST_F(FrameTest, PlayerAreasAndGlobals) {
  frame.PlayerInput<PlayerInputRecord>(7).buttons = 3;
  EXPECT_EQ(frame.PlayerInputBytes(7)[0], 3);
  EXPECT_EQ(frame.PlayerInput<PlayerInputRecord>(6).buttons, 0);
  EXPECT_THROW(frame.PlayerInput<PlayerInputRecord>(8), SimError);
  EXPECT_THROW(frame.PlayerInput<PlayerInputRecord>(-1), SimError);
  EXPECT_THROW(frame.PlayerInput<Health>(0), SimError);  // not the game's input record
  EXPECT_THROW(frame.GameGlobals<Health>(), SimError);
  frame.GameGlobals<GameGlobals>().counter = 4;
  EXPECT_EQ(frame.GameGlobals<GameGlobals>().counter, 4);

  const std::vector<uint8_t> record = {1, 2, 3};
  frame.SetPlayerRecord(2, record);
  EXPECT_TRUE(std::ranges::equal(frame.PlayerRecord(2), record));
  EXPECT_TRUE(frame.PlayerRecord(3).empty());
  const std::vector<uint8_t> tooLong(layout->Config().playerRecordBytes + 1, 9);
  EXPECT_THROW(frame.SetPlayerRecord(2, tooLong), SimError);
  EXPECT_TRUE(std::ranges::equal(frame.PlayerRecord(2), record));  // kept

  frame.SetPlayerConnected(5, true);
  EXPECT_TRUE(frame.IsPlayerConnected(5));
  EXPECT_FALSE(frame.IsPlayerConnected(4));
  frame.SetSystemEnabled(70, true);
  EXPECT_TRUE(frame.IsSystemEnabled(70));
  EXPECT_FALSE(frame.IsSystemEnabled(6));
  EXPECT_THROW(frame.SetSystemEnabled(kMaxSystems, true), SimError);
}

// ---- Notices and removal callbacks

struct Notice {
  ComponentNotice kind;
  EntityRef entity;
  ComponentTypeId type;
  friend bool operator==(const Notice&, const Notice&) = default;
};

// Stands in for the execution layer: records notices, and like the owning
// system of Squad allocates its list on add and frees it on removal.
struct NoticeLog {
  std::vector<Notice> notices;
  EntityRef destroyOnRemoval = EntityRef::None();

  static void Hook(void* ctx, Frame& f, ComponentNotice kind, EntityRef e, ComponentTypeId type, void* c) {
    auto* self = static_cast<NoticeLog*>(ctx);
    self->notices.push_back({kind, e, type});
    if (type != ComponentIdOf<Squad>()) return;
    auto* squad = static_cast<Squad*>(c);
    if (kind == ComponentNotice::Added) {
      squad->members = f.AllocateList<EntityRef>(2);
    } else {
      EXPECT_FALSE(f.Has<Squad>(e));
      EXPECT_FALSE(f.Remove<Squad>(e));  // a nested removal does nothing
      f.FreeList(squad->members);
      f.Destroy(self->destroyOnRemoval);
    }
  }
};

TEST_F(FrameTest, NoticesAreSynchronousAndTheTypeCallbackRunsLast) {
  NoticeLog log;
  frame.SetComponentNoticeHook(&NoticeLog::Hook, &log);
  const uint32_t heapAtStart = frame.HeapBytesInUse();
  SquadCallbackLog().clear();

  const EntityRef a = frame.Create();
  const EntityRef b = frame.Create();
  Squad* squad = frame.Add<Squad>(a);
  ASSERT_TRUE(squad->members.IsAllocated());  // the Added notice ran inside Add
  frame.List(squad->members).Add(b);
  frame.Add<Health>(a);
  frame.Add<Squad>(b);
  EXPECT_GT(frame.HeapBytesInUse(), heapAtStart);

  frame.Remove<Squad>(b);
  // The callback ran after the notice had freed the list and cleared its handle.
  EXPECT_EQ(SquadCallbackLog(), std::vector<uint32_t>{0});

  // End of tick: a's components go in type order; the Squad handler destroys
  // b, which goes in the same pass.
  log.notices.clear();
  log.destroyOnRemoval = b;
  frame.Add<Mover>(b);
  frame.Destroy(a);
  frame.EndTick();
  const ComponentTypeId health = ComponentIdOf<Health>(), squadId = ComponentIdOf<Squad>(),
                        mover = ComponentIdOf<Mover>();
  EXPECT_EQ(log.notices, (std::vector<Notice>{{ComponentNotice::Added, b, mover},
                                              {ComponentNotice::Removed, a, health},
                                              {ComponentNotice::Removed, a, squadId},
                                              {ComponentNotice::Removed, b, mover}}));
  EXPECT_FALSE(frame.Exists(a));
  EXPECT_FALSE(frame.Exists(b));
  EXPECT_EQ(frame.HeapBytesInUse(), heapAtStart);  // nothing leaked
}

TEST_F(FrameTest, AddInsideAnEndOfTickRemovalIsRefused) {
  struct Readd {
    static void Hook(void*, Frame& f, ComponentNotice kind, EntityRef e, ComponentTypeId type, void*) {
      if (kind == ComponentNotice::Removed && type == ComponentIdOf<Health>()) {
        EXPECT_EQ(f.Add<Health>(e), nullptr);
      }
    }
  };
  frame.SetComponentNoticeHook(&Readd::Hook, nullptr);
  const EntityRef e = frame.Create();
  frame.Add<Health>(e);
  frame.Destroy(e);
  frame.EndTick();
  EXPECT_EQ(frame.ComponentCount(ComponentIdOf<Health>()), 0);
}

// ---- Copy, checksum, dump

// The same operations on any frame of the layout.
void Build(Frame& f) {
  const EntityRef game = f.Create();
  f.Add<Match>(game, {1, 2});
  for (int i = 0; i < 4; ++i) {
    const EntityRef e = f.Create();
    f.Add<Health>(e, {10 * i, i});
    f.Add<Transform2D>(e, {{FP::FromInt(i), FP::FromRatio(1, 3)}, fp::Pi});
  }
  Squad& squad = *f.Add<Squad>(game);
  squad.members = f.AllocateList<EntityRef>(1);
  f.List(squad.members).Add(f.EntityAt(1));
  f.List(squad.members).Add(f.EntityAt(2));
  f.Globals().tick = 12;
  f.Random() = FrameRandom::FromSeed(99);
  f.GameGlobals<GameGlobals>().gameEntity = game;
  f.PlayerInput<PlayerInputRecord>(1).stick[2] = 5;
}

TEST_F(FrameTest, CopyMutateRestoreGivesTheOriginalState) {
  Build(frame);
  const uint64_t original = frame.Checksum();
  const std::string dump = frame.Dump();
  Frame snapshot(layout);
  snapshot.CopyFrom(frame);
  EXPECT_EQ(snapshot.Checksum(), original);

  const EntityRef game = frame.SingletonEntity<Match>();
  frame.List(frame.Get<Squad>(game).members).RemoveAt(0);
  frame.Get<Health>(frame.EntityAt(3)).hp = -1;
  frame.Destroy(frame.EntityAt(4));
  frame.EndTick();
  frame.Random().NextU32();
  frame.Create();
  EXPECT_NE(frame.Checksum(), original);

  frame.CopyFrom(snapshot);
  EXPECT_EQ(frame.Checksum(), original);
  EXPECT_EQ(frame.Dump(), dump);
  // The restored frame is fully usable: references and the heap work.
  EXPECT_EQ(frame.List(frame.Get<Squad>(game).members).Count(), 2);
  EXPECT_TRUE(frame.Exists(frame.EntityAt(4)));
}

TEST_F(FrameTest, EqualOperationsGiveEqualChecksumsAndAnyFieldChangesIt) {
  Frame reference(layout);
  Build(reference);
  Frame same(MakeLayout());  // a layout of the same shape
  Build(same);
  EXPECT_EQ(same.Checksum(), reference.Checksum());

  using Mutation = void (*)(Frame&);
  const std::pair<const char*, Mutation> mutations[] = {
      {"component field", [](Frame& f) { f.Get<Health>(f.EntityAt(2)).armor += 1; }},
      {"FP field", [](Frame& f) { f.Get<Transform2D>(f.EntityAt(1)).rotation.raw += 1; }},
      {"singleton", [](Frame& f) { f.GetSingleton<Match>().score = 0; }},
      {"heap list element", [](Frame& f) { f.List(f.Get<Squad>(f.SingletonEntity<Match>()).members)[1] = EntityRef::None(); }},
      {"tick", [](Frame& f) { f.Globals().tick += 1; }},
      {"random", [](Frame& f) { f.Random().NextU32(); }},
      {"connection bit", [](Frame& f) { f.SetPlayerConnected(0, true); }},
      {"system bit", [](Frame& f) { f.SetSystemEnabled(0, true); }},
      {"map", [](Frame& f) { f.Globals().map = AssetRef{5}; }},
      {"game global", [](Frame& f) { f.GameGlobals<GameGlobals>().counter = 1; }},
      {"player input", [](Frame& f) { f.PlayerInputBytes(7)[0] = 1; }},
      {"player record", [](Frame& f) { f.SetPlayerRecord(0, std::vector<uint8_t>{0}); }},
      {"destroy pending", [](Frame& f) { f.Destroy(f.EntityAt(3)); }},
      {"component removed", [](Frame& f) { f.Remove<Transform2D>(f.EntityAt(3)); }},
  };
  for (const auto& [name, mutate] : mutations) {
    SCOPED_TRACE(name);
    Frame changed(reference);
    mutate(changed);
    EXPECT_NE(changed.Checksum(), reference.Checksum());
  }
}

TEST_F(FrameTest, CopyBetweenDifferentLayoutsIsRefused) {
  Frame bigger(MakeLayout(32));
  EXPECT_THROW(bigger.CopyFrom(frame), SimError);
}

TEST_F(FrameTest, DumpNamesEachEntityAndComponent) {
  Build(frame);
  frame.Destroy(frame.EntityAt(2));
  const std::string dump = frame.Dump();
  EXPECT_NE(dump.find("entity 0:1 Match"), std::string::npos);
  EXPECT_NE(dump.find("entity 2:1 Health hp=10 armor=1\n"), std::string::npos);
  EXPECT_NE(dump.find("entity 2:1 (destroy pending)"), std::string::npos);
  EXPECT_NE(dump.find("entity 3:1 Transform2D position=(131072r, 21845r) rotation=205887r"), std::string::npos);

  // Two frames that differ in one component first differ on that line.
  Frame other(frame);
  other.Get<Health>(other.EntityAt(3)).hp = 99;
  const std::string changed = other.Dump();
  const size_t at = std::mismatch(dump.begin(), dump.end(), changed.begin()).first - dump.begin();
  const size_t lineStart = dump.rfind('\n', at) + 1;
  EXPECT_EQ(dump.substr(lineStart, dump.find('\n', at) - lineStart), "entity 3:1 Health hp=20 armor=2");
}

}  // namespace
}  // namespace sim::test
