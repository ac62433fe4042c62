/*
 * Checks how templates become entities, first through ComponentPrototypeSet and CreateEntity
 * directly, then through EntityPrototypeSystem in a system list. The tests build templates with
 * the fixture's component prototypes, apply them to fresh frames, and compare component values,
 * notices and heap use. Heap byte counts taken before and after a step show whether lists and
 * dictionaries were freed.
 */
#include "platform/sim/entity_prototype.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/entity_prototype_system.h"
#include "platform/sim/platform_prototypes.h"
#include "platform/sim/system_list.h"
#include "platform/sim/testdata/fixture_prototypes.h"

namespace sim {
namespace {

using fixture::Roster;
using fixture::Unit;

// Holds the registry and asset database a test needs. The fixture types are registered in the
// constructor, so Add can create a component prototype by name right away.
struct Prototypes {
  AssetRegistry types;
  AssetDB assets;
  Prototypes() { fixture::RegisterFixturePrototypes(types); }

  template <class P>
  P& Add(ComponentPrototypeSet& set, const char* component) {
    std::unique_ptr<ComponentPrototype> p = types.CreateComponentPrototype(component);
    // The cast to a reference throws std::bad_cast when the name and P do not match. Moving the
    // unique_ptr into the set does not move the object, so the returned reference stays usable
    // while the set keeps that prototype.
    P& typed = dynamic_cast<P&>(*p);
    set.Put(std::move(p));
    return typed;
  }
};

// Copies the list out for comparison. An unallocated handle gives an empty vector, so the list is
// only opened after the check.
std::vector<int32_t> Numbers(Frame& f, const Roster& r) {
  std::vector<int32_t> out;
  if (r.numbers.IsAllocated()) {
    for (int32_t n : f.List(r.numbers)) out.push_back(n);
  }
  return out;
}

// One recorded call of the notice hook. The speed is copied during the call because a later look
// at the component could not show whether it was filled before the notice.
struct Notice {
  ComponentNotice notice;
  ComponentTypeId type;
  FP unitSpeed;  // the Unit's speed as the notice saw it
};

TEST(EntityPrototypeTest, CreatingAddsEveryComponentZeroedThenFilledInRegistrationOrder) {
  Prototypes p;
  ComponentPrototypeSet set;
  // Put out of order on purpose: the set keeps registration order.
  auto& roster = p.Add<fixture::Roster_Prototype>(set, "Roster");
  roster.numbers = {7, 8, 9};
  roster.bonuses = {{2, 0.5_fp}, {1, 1_fp}};
  auto& unit = p.Add<fixture::Unit_Prototype>(set, "Unit");
  unit.speed = 2.5_fp;
  unit.team = 1;
  p.Add<Transform2D_Prototype>(set, "Transform2D").position = {3_fp, -4_fp};

  Frame f(fixture::MakeLayout());
  std::vector<Notice> notices;
  f.SetComponentNoticeHook(
      [](void* log, Frame& frame, ComponentNotice n, EntityRef, ComponentTypeId type, void* c) {
        // The untyped pointer is cast to Unit only when the type id says so; other components
        // record a zero speed.
        const FP speed = type == ComponentIdOf<Unit>() ? static_cast<Unit*>(c)->speed : FP{};
        static_cast<std::vector<Notice>*>(log)->push_back({n, type, speed});
        (void)frame;
      },
      &notices);
  MaterializeContext ctx(p.assets);
  const EntityRef e = CreateEntity(f, set, ctx);

  // Three components give three notices, in the order Transform2D, Unit, Roster, although Roster
  // was put first and Transform2D last.
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_EQ(notices[0].type, ComponentIdOf<Transform2D>());
  EXPECT_EQ(notices[1].type, ComponentIdOf<Unit>());
  EXPECT_EQ(notices[1].unitSpeed, 2.5_fp);  // filled before the notice
  EXPECT_EQ(notices[2].type, ComponentIdOf<Roster>());

  EXPECT_EQ(f.Get<Transform2D>(e).position, (FPVector2{3_fp, -4_fp}));
  EXPECT_EQ(f.Get<Unit>(e).team, 1);
  EXPECT_FALSE(f.Get<Unit>(e).target.IsValid());
  const Roster& r = f.Get<Roster>(e);
  EXPECT_EQ(Numbers(f, r), (std::vector<int32_t>{7, 8, 9}));
  EXPECT_EQ(f.List(r.numbers).Capacity(), 3);
  auto bonuses = f.Dictionary(r.bonuses);
  ASSERT_EQ(bonuses.Count(), 2);
  // The bonuses were authored with key 2 before key 1 but are read back in ascending key order:
  // index 0 holds key 1, and index 1 holds key 2 with its value 0.5.
  EXPECT_EQ(bonuses.KeyAt(0), 1);
  EXPECT_EQ(bonuses.ValueAt(1), 0.5_fp);

  // Empty authored lists leave the handles unallocated.
  roster.numbers.clear();
  roster.bonuses.clear();
  // Measured with the first entity still alive, so the second must add nothing to the heap for the
  // counts to match.
  const uint32_t before = f.HeapBytesInUse();
  const EntityRef empty = CreateEntity(f, set, ctx);
  EXPECT_FALSE(f.Get<Roster>(empty).numbers.IsAllocated());
  EXPECT_FALSE(f.Get<Roster>(empty).bonuses.IsAllocated());
  EXPECT_EQ(f.HeapBytesInUse(), before);
}

TEST(EntityPrototypeTest, ReapplyingLeavesNoStaleElementsAndLeaksNoHeapBytes) {
  Prototypes p;
  ComponentPrototypeSet full;
  auto& roster = p.Add<fixture::Roster_Prototype>(full, "Roster");
  roster.numbers = {1, 2, 3};
  roster.bonuses = {{5, 1_fp}};
  p.Add<fixture::Unit_Prototype>(full, "Unit").speed = 4_fp;
  ComponentPrototypeSet emptyRoster;
  p.Add<fixture::Roster_Prototype>(emptyRoster, "Roster");

  Frame f(fixture::MakeLayout());
  MaterializeContext ctx(p.assets);
  // Two baselines are kept: start, before any entity, and created, with the authored list and
  // dictionary in place. Reapplying must return to the second, clearing the roster to the first.
  const uint32_t start = f.HeapBytesInUse();
  const EntityRef e = CreateEntity(f, full, ctx);
  const uint32_t created = f.HeapBytesInUse();

  // Play changes the entity: the list grows, the dictionary gains keys, the unit slows.
  for (int32_t i = 0; i < 20; ++i) f.List(f.Get<Roster>(e).numbers).Add(100 + i);
  // Key 5 was authored already, so keys 0 to 5 leave six entries, not seven.
  for (int32_t k = 0; k < 6; ++k) f.Dictionary(f.Get<Roster>(e).bonuses).Set(k, 2_fp);
  f.Get<Unit>(e).speed = 1_fp;
  // Makes sure play really grew the heap; without that, the equal byte counts below would prove
  // nothing about freeing.
  ASSERT_GT(f.HeapBytesInUse(), created);

  int notices = 0;
  f.SetComponentNoticeHook([](void* n, Frame&, ComponentNotice, EntityRef, ComponentTypeId, void*) { ++*static_cast<int*>(n); },
                           &notices);
  // Repeated so that bytes lost in one round would add up and show in the next.
  for (int round = 0; round < 3; ++round) {
    // False means here that the component was already present. A refused add returns false as
    // well, so the values checked next are what prove the overwrite.
    for (const auto& c : full.Components()) EXPECT_FALSE(c->AddToEntity(f, e, ctx)) << "overwrites " << c->Name();
    EXPECT_EQ(Numbers(f, f.Get<Roster>(e)), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(f.Dictionary(f.Get<Roster>(e).bonuses).Count(), 1);
    EXPECT_EQ(f.Get<Unit>(e).speed, 4_fp);
    EXPECT_EQ(f.HeapBytesInUse(), created);
  }
  EXPECT_EQ(notices, 0);  // an overwrite sends no notice

  // A template with empty lists frees what the entity held.
  ASSERT_TRUE(ApplyPrototype(f, e, emptyRoster, ctx));
  // This template holds only a Roster, so the Unit is left alone; the heap still returns to its
  // starting level because the Roster owned all the bytes.
  EXPECT_FALSE(f.Get<Roster>(e).numbers.IsAllocated());
  EXPECT_EQ(f.HeapBytesInUse(), start);
}

TEST(EntityPrototypeTest, RefusesMissingEntitiesAndSecondSingletons) {
  Prototypes p;
  ComponentPrototypeSet set;
  p.Add<fixture::Referee_Prototype>(set, "Referee").whistles = 3;
  Frame f(fixture::MakeLayout());
  MaterializeContext ctx(p.assets);

  const EntityRef first = CreateEntity(f, set, ctx);
  EXPECT_EQ(f.GetSingleton<fixture::Referee>().whistles, 3);
  const EntityRef second = f.Create();
  // The second entity exists, so the refusal comes from the singleton already living on the first
  // one.
  EXPECT_FALSE(set.Components()[0]->AddToEntity(f, second, ctx));
  EXPECT_FALSE(f.Has<fixture::Referee>(second));
  EXPECT_EQ(f.SingletonEntity<fixture::Referee>(), first);

  // Only two entities were created in this frame, so the reference to slot 9 names none of them.
  EXPECT_FALSE(ApplyPrototype(f, EntityRef{9, 1}, set, ctx));
  EXPECT_FALSE(set.Components()[0]->AddToEntity(f, EntityRef::None(), ctx));
  // The asset database is empty, so id 42 finds no template and no entity is created.
  EXPECT_EQ(CreateEntity(f, p.assets, EntityPrototypeRef{42}), EntityRef::None());
}

TEST(EntityPrototypeTest, MapEntityIdsResolveToTheCreatedEntities) {
  // Map entity ids count from 1: id 1 is created[0] and id 2 is created[1]. The ids 0, 3 and -1
  // fall outside that range and give None.
  const EntityRef created[] = {{4, 1}, {7, 2}};
  AssetDB assets;
  MaterializeContext ctx(assets, created);
  EXPECT_EQ(ctx.MapEntity(0), EntityRef::None());
  EXPECT_EQ(ctx.MapEntity(1), created[0]);
  EXPECT_EQ(ctx.MapEntity(2), created[1]);
  EXPECT_EQ(ctx.MapEntity(3), EntityRef::None());
  EXPECT_EQ(ctx.MapEntity(-1), EntityRef::None());
}

// Records, in its Init, what the map gave the game.
class ProbeSystem : public System {
 public:
  ProbeSystem() : System("ProbeSystem") {}
  void Init(Frame& f) override {
    // Both vectors grow together, so targets[i] belongs to units[i].
    for (auto [e, unit] : f.Filter<Unit>()) {
      units.push_back(e);
      targets.push_back(unit->target);
    }
  }
  std::vector<EntityRef> units;
  std::vector<EntityRef> targets;
};

// A small match with a frozen map asset. The database inside p must outlive the systems built from
// it, because EntityPrototypeSystem keeps a reference to it.
struct MapMatch {
  Prototypes p;
  AssetRef map;

  MapMatch() {
    // Three map entities: units 1 and 3 mark each other, 2 is only placed.
    auto pitch = std::make_unique<fixture::Pitch>();
    pitch->entities.resize(3);
    p.Add<fixture::Unit_Prototype>(pitch->entities[0].components, "Unit").target = 3;
    p.Add<Transform2D_Prototype>(pitch->entities[1].components, "Transform2D");
    p.Add<fixture::Unit_Prototype>(pitch->entities[2].components, "Unit").target = 1;
    map = p.assets.Add("maps/pitch", "Pitch", std::move(pitch));
    EXPECT_TRUE(p.assets.Freeze().empty());
  }

  // The platform's system, then a game system, as a match's list has them.
  std::pair<std::unique_ptr<SystemList>, ProbeSystem*> Systems() const {
    std::vector<std::unique_ptr<System>> systems;
    systems.push_back(std::make_unique<EntityPrototypeSystem>(p.assets));
    auto probe = std::make_unique<ProbeSystem>();
    // Taken before the move. The system list owns the probe from then on, so the pointer is good
    // only while that list lives.
    ProbeSystem* raw = probe.get();
    systems.push_back(std::move(probe));
    return {std::make_unique<SystemList>(std::move(systems)), raw};
  }
};

TEST(EntityPrototypeSystemTest, CreatesTheMapEntitiesBeforeTheGameSystemsInit) {
  MapMatch m;
  auto [list, probe] = m.Systems();
  Frame f(fixture::MakeLayout());
  f.Globals().map = m.map;
  list->ResetEnabled(f);
  list->InitAll(f);
  // The second map entity has no Unit and is not seen by the probe, yet it counts in EntityCount.
  // The crossed targets show that the first unit could refer to an entity later in the map.
  ASSERT_EQ(probe->units.size(), 2u);
  EXPECT_EQ(probe->targets[0], probe->units[1]);
  EXPECT_EQ(probe->targets[1], probe->units[0]);
  EXPECT_EQ(f.EntityCount(), 3);
}

TEST(EntityPrototypeSystemTest, NoMapCreatesNothingAndAReferenceToNoMapFails) {
  MapMatch m;
  const std::unique_ptr<SystemList> list = m.Systems().first;
  Frame f(fixture::MakeLayout());
  list->ResetEnabled(f);
  list->InitAll(f);
  EXPECT_EQ(f.EntityCount(), 0);

  Frame g(fixture::MakeLayout());
  // A non-empty reference that matches no asset gets past the early return in Init and reaches the
  // throw.
  g.Globals().map = AssetRef{123};
  list->ResetEnabled(g);
  EXPECT_THAT([&] { list->InitAll(g); },
              ::testing::ThrowsMessage<SimError>(::testing::HasSubstr("is no map asset of the content")));
}

}  // namespace
}  // namespace sim
