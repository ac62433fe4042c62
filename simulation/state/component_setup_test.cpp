/*
 * Pins down the component registry, the frame capacities and the field lists of the state records.
 * Registry tests compare type positions and run removal callbacks by hand; capacity tests build
 * frames from MatchFrameOptions and add components until the expected room is used. The layout
 * test walks each listed record through ForEachField, the same field list by which hashes and
 * dumps are then checked. A new component or field usually means updating the tables here along
 * with the code.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "platform/bots/agent.h"
#include "simulation/state/component_setup.h"
#include "simulation/state/input.h"

namespace ts {
namespace {

TEST(ComponentSetup, TypeIndexTable) {
  struct Row {
    const char* name;
    bool singleton;
    bool removalCallback;
  };
  // Position from the game's first type; removal callbacks clear a heap
  // reference (the toolkit's blackboard gets the toolkit's own).
  const std::vector<Row> expected = {
      {"AIBlackboard", false, true},   {"Abilities", false, false},    {"BehaviourTreeAgent", false, false},
      {"Backboard", false, false},      {"Ball", false, false},         {"BallManager", true, false},
      {"Banana", false, false},         {"Bot", false, false},          {"Brick", false, false},
      {"Character", false, true},       {"Combo", false, false},        {"Controller", false, false},
      {"Deployable", false, false},     {"FieldColor", false, false},   {"GoalPlannerAgent", false, false},
      {"Game", true, true},             {"Goal", false, false},         {"Goals", true, false},
      {"StateMachineAgent", false, false}, {"Health", false, false},    {"Hook", false, false},
      {"Kick", false, false},           {"MatchEvents", false, true},   {"Modifiers", false, true},
      {"OnFire", false, false},         {"OnFires", true, true},        {"PlayerLink", false, false},
      {"Score", false, false},          {"SpawnPoint", false, false},   {"TeamLink", false, false},
      {"TeamManager", true, false},     {"Training", true, true},       {"UtilityAgent", false, false},
      {"Velocity", false, false},       {"Waypoint", false, false},     {"WaypointManager", true, true},
  };
  const sim::ComponentRegistry r = MakeComponentRegistry();
  // Count includes the platform's types, which come first, so the game's types fill the positions
  // from kFirstGameComponent on.
  ASSERT_EQ(r.Count(), kFirstGameComponent + kGameComponentCount);
  ASSERT_EQ(expected.size(), static_cast<size_t>(kGameComponentCount));
  for (int i = 0; i < kGameComponentCount; ++i) {
    const sim::ComponentType& t = r.Type(kFirstGameComponent + i);
    EXPECT_EQ(std::string(t.name), expected[static_cast<size_t>(i)].name) << "position " << i;
    EXPECT_EQ(t.singleton, expected[static_cast<size_t>(i)].singleton) << t.name;
    // Only the presence of a callback is compared here; what the callbacks do is tested separately
    // below.
    EXPECT_EQ(t.onRemoved != nullptr, expected[static_cast<size_t>(i)].removalCallback) << t.name;
  }
  // The table above checks registration order by name. These lines check that the id looked up
  // from the C++ type agrees with it, at a few positions.
  EXPECT_EQ(sim::ComponentIdOf<Game>() - kFirstGameComponent, 15);
  EXPECT_EQ(sim::ComponentIdOf<WaypointManager>() - kFirstGameComponent, 35);
  EXPECT_EQ(sim::ComponentIdOf<bots::StateMachineAgent>() - kFirstGameComponent, 18);
}

// Each removal callback clears its component's heap reference and nothing else.
TEST(ComponentSetup, RemovalCallbacksClearTheHeapReference) {
  sim::Frame f(MatchFrameLayout());
  const sim::ComponentRegistry r = MakeComponentRegistry();
  // Takes the component by value, runs the callback on that copy and returns it, so the caller's
  // original keeps its reference and can be compared. The frame and the empty entity only fill the
  // signature, as ClearHeapReference uses neither.
  auto removed = [&](auto component) {
    using T = decltype(component);
    r.Type(sim::ComponentIdOf<T>()).onRemoved(f, sim::EntityRef::None(), &component);
    return component;
  };
  Game g;
  // An arbitrary nonzero handle with no collection behind it. That works because the callback
  // overwrites the reference without following it; a cleared reference has handle 0.
  g.Players = {40};
  // A neighbouring field with a nonzero value, to show that the callback leaves the rest of the
  // component alone.
  g.stateTime = sim::FP::FromInt(3);
  Game gAfter = removed(g);
  EXPECT_EQ(gAfter.Players.handle, 0u);
  EXPECT_EQ(gAfter.stateTime, g.stateTime);
  Character c;
  c.tackleTargets = {48};
  c.Stamina = sim::fp::One;
  Character cAfter = removed(c);
  EXPECT_EQ(cAfter.tackleTargets.handle, 0u);
  EXPECT_EQ(cAfter.Stamina, sim::fp::One);
  Training t;
  t.steps = {56};
  t.currentStepCount = 4;
  // Each call works on a fresh copy of t, so the second call does not depend on the first.
  EXPECT_EQ(removed(t).steps.handle, 0u);
  EXPECT_EQ(removed(t).currentStepCount, 4);
  EXPECT_EQ(removed(WaypointManager{{64}}).waypoints.handle, 0u);
  EXPECT_EQ(removed(OnFires{{72}}).onFires.handle, 0u);
  EXPECT_EQ(removed(MatchEvents{{80}}).matchEvents.handle, 0u);
  EXPECT_EQ(removed(Modifiers{{88}}).categoriesRef.handle, 0u);
}

TEST(ComponentSetup, MatchFrameSize) {
  sim::Frame f(MatchFrameLayout());
  std::printf("match frame: %u bytes (%d entities, %u heap bytes)\n", f.StateBytes(),
              f.Layout().Config().entityCapacity, f.Layout().Config().heapBytes);
  // The ordinary frame has a budget of 32 * 1024 = 32768 bytes. Raising a capacity or growing a
  // component counts against it.
  EXPECT_LE(f.StateBytes(), 32u * 1024u);

  MatchFrameOptions all{.abilities = true, .hook = true, .items = true, .modifiers = true, .health = true,
                        .fieldColor = true, .matchEvents = true, .combos = true};
  sim::Frame extras(MatchFrameLayout(all));
  std::printf("match frame with every extra feature: %u bytes (%d entities)\n", extras.StateBytes(),
              extras.Layout().Config().entityCapacity);
  // With all features on, only growth over the ordinary frame is required; no upper limit is set.
  EXPECT_GT(extras.StateBytes(), f.StateBytes());
}

// An ordinary match has room for its own things only; the options add the
// extra features' components and size the frame the same way every time.
TEST(ComponentSetup, CapacitiesFollowTheOptions) {
  sim::Frame f(MatchFrameLayout());
  const sim::EntityRef e = f.Create();
  // MatchFrameConfig gives Abilities and Hook a capacity only when their option is on, so adding
  // one to an ordinary frame must throw.
  EXPECT_THROW(f.Add<Abilities>(e), sim::SimError);
  EXPECT_THROW(f.Add<Hook>(e), sim::SimError);
  // Fills the Character and Controller capacities exactly, 8 of 8. Velocity has room for 8 + 2 =
  // 10, so the ball's below is the ninth and one is left for a replacement ball.
  for (int i = 0; i < kMaxCharacters; ++i) {
    const sim::EntityRef c = f.Create();
    EXPECT_NE(f.Add<Character>(c), nullptr);
    EXPECT_NE(f.Add<Controller>(c), nullptr);
    EXPECT_NE(f.Add<Velocity>(c), nullptr);
  }
  EXPECT_NE(f.Add<Game>(e), nullptr);
  EXPECT_NE(f.Add<TeamManager>(e), nullptr);
  EXPECT_NE(f.Add<Velocity>(e), nullptr);  // the ball's

  // Worked out for these options: 8 characters * 2 slots * (1 + 3 + 2) items = 96 entities, so the
  // capacity is 48 + 96 + 5 = 149. Abilities add components but no entities.
  MatchFrameOptions o{.abilities = true, .items = true, .extraEntities = 5, .extraHeapBytes = 100};
  const sim::FrameConfig a = MatchFrameConfig(o);
  const sim::FrameConfig b = MatchFrameConfig(o);
  // Two layouts built separately from equal options must match, since every device of a match
  // builds its own.
  EXPECT_TRUE(MatchFrameLayout(o)->SameShape(*MatchFrameLayout(o)));
  // Every item an ability slot keeps on the field is an entity of its own.
  EXPECT_EQ(a.entityCapacity,
            kMatchEntities + kMaxCharacters * kAbilitySlots * (kBricksPerSlot + kBananasPerSlot + kPlacedItemsPerSlot) + 5);
  EXPECT_EQ(a.entityCapacity, b.entityCapacity);
  // Neither abilities nor items add heap, so only the requested 100 bytes come on top: 10240 + 100
  // = 10340.
  EXPECT_EQ(a.heapBytes, kMatchHeapBytes + 100);
  sim::Frame g(MatchFrameLayout(o));
  EXPECT_NE(g.Add<Abilities>(g.Create()), nullptr);
  EXPECT_NE(g.Add<Brick>(g.Create()), nullptr);
}

// The horizontal view maps x and z to a two-part vector, and the vertical view is y. Different
// values in all three parts make a swapped or overwritten one visible.
TEST(ComponentSetup, VelocityViewsWriteOnlyTheirOwnComponents) {
  Velocity v;
  v.velocity = {sim::FP::FromInt(1), sim::FP::FromInt(2), sim::FP::FromInt(3)};
  EXPECT_EQ(v.horizontalVelocity(), (sim::FPVector2{sim::FP::FromInt(1), sim::FP::FromInt(3)}));
  EXPECT_EQ(v.verticalVelocity(), sim::FP::FromInt(2));

  // Writes x and z, so y must still be 2 afterwards; the vertical write that follows must in turn
  // leave -7 and 9 in place.
  v.setHorizontalVelocity({sim::FP::FromInt(-7), sim::FP::FromInt(9)});
  EXPECT_EQ(v.velocity, (sim::FPVector3{sim::FP::FromInt(-7), sim::FP::FromInt(2), sim::FP::FromInt(9)}));
  v.setVerticalVelocity(sim::FP::FromRaw(-5));
  EXPECT_EQ(v.velocity, (sim::FPVector3{sim::FP::FromInt(-7), sim::FP::FromRaw(-5), sim::FP::FromInt(9)}));
}

// Every state record's field list names its fields in layout order and
// covers every byte except the alignment padding that its fillers take.
template <class T>
void ExpectFieldListCoversLayout() {
  // Offsets are measured inside this one instance, so ForEachField has to pass references to the
  // real members; a copy would give a meaningless address.
  T record{};
  const auto* base = reinterpret_cast<const char*>(&record);
  struct Span {
    size_t offset, size, align;
    const char* name;
  };
  std::vector<Span> spans;
  record.ForEachField([&](const char* name, const auto& field) {
    using F = std::remove_cvref_t<decltype(field)>;
    spans.push_back({static_cast<size_t>(reinterpret_cast<const char*>(&field) - base), sizeof(F), alignof(F), name});
  });
  // Rounds n up to the next multiple of a: alignUp(5, 4) is (5 + 3) / 4 * 4 = 8, and alignUp(8, 4)
  // stays 8.
  auto alignUp = [](size_t n, size_t a) { return (n + a - 1) / a * a; };
  size_t end = 0;
  for (const Span& s : spans) {
    EXPECT_GE(s.offset, end) << T::kTypeName << "." << s.name << " is out of layout order";
    // A gap is accepted only if it is exactly what the next field's alignment asks for. After a
    // field ending at 4, an 8-aligned field may start at 8, but one starting at 16 is reported.
    if (s.offset != end) {
      EXPECT_EQ(s.offset, alignUp(end, s.align)) << T::kTypeName << ": unlisted bytes before " << s.name;
    }
    end = s.offset + s.size;
  }
  // The same rule for the tail: with fields ending at 12 and an alignment of 8, the record must be
  // 16 bytes.
  EXPECT_EQ(sizeof(T), alignUp(end, alignof(T))) << T::kTypeName << ": unlisted bytes at the end";
  EXPECT_TRUE(sim::FrameData<T>) << T::kTypeName;
}

// The fold runs the check once per type, left to right, so one test covers the whole list and the
// failure text names the type.
template <class... Ts>
void ExpectFieldListsCoverLayouts() {
  (ExpectFieldListCoversLayout<Ts>(), ...);
}

TEST(ComponentSetup, FieldListsCoverTheLayouts) {
  // Holds the game's own components and also records nested in them or used as input, such as
  // TeamData and Input. The bot toolkit's five component types are not listed.
  ExpectFieldListsCoverLayouts<Game, TeamManager, Goals, BallManager, Training, WaypointManager, OnFires, Character,
                               Controller, PlayerLink, TeamLink, Bot, Score, OnFire, Kick, Velocity, Ball, Goal,
                               Backboard, SpawnPoint, Waypoint, Abilities, Hook, Banana, Brick, Deployable,
                               FieldColor, Health, MatchEvents, Modifiers, Combo, InputData, TeamData, TrainingStep,
                               TargetMovement, Ability, AbilityData, MatchEvent, MatchEventData, ModifierSource,
                               Modifier, Input>();
}

TEST(ComponentSetup, HashesAndDumpsFollowTheFields) {
  TeamData a;
  a.teamName.Set("Red");
  TeamData b = a;
  EXPECT_EQ(FieldHash(a), FieldHash(b));
  // Changes the last of the three entity slots, so the hash must reach the end of the array to
  // notice.
  b.entities[2] = {5, 1};
  EXPECT_NE(FieldHash(a), FieldHash(b));
  // Two types with equal bytes still hash apart: each type has its own seed.
  EXPECT_NE(FieldHash(TeamLink{}), FieldHash(SpawnPoint{}));

  sim::Frame f(MatchFrameLayout());
  const sim::EntityRef e = f.Create();
  TeamManager& teams = *f.Add<TeamManager>(e);
  teams.teams[1].teamName.Set("Blue");
  // The count is set while the slots stay empty, and the dump is expected to show both as stored,
  // without reconciling them.
  teams.teams[1].entityCount = 2;
  Character& c = *f.Add<Character>(e);
  c.Aiming = true;
  c.CurrentState = ECharacterState::HoldBall;
  const std::string dump = f.Dump();
  // Searches for fragments, so the rest of the dump may change freely. Within a fragment, though,
  // the order, names and formatting of the fields are fixed: the enum prints as its number,
  // HoldBall as 3, and flags as true or false.
  EXPECT_NE(dump.find("entityCount=2 entities=[none, none, none] teamName=\"Blue\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("CurrentState=3 Aiming=true AutoTackling=false"), std::string::npos) << dump;
}

}  // namespace
}  // namespace ts
