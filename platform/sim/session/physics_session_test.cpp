// The physics system in a running session: trigger enter, stay and exit and
// contact begin over scripted motion, and the same notices when the session
// re-simulates ticks (sync-test mode restores older frames and runs them again).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/engine_signals.h"
#include "platform/sim/physics_queries.h"
#include "platform/sim/physics_system.h"
#include "platform/sim/physics_test_fixture.h"
#include "platform/sim/session/local_session.h"
#include "platform/sim/session/predictive_session.h"
#include "platform/sim/signals.h"

namespace sim::test {
namespace {

enum class Notice : int32_t { Exit, Enter, Stay, Contact, Query };

// One notice as the recorder saw it, kept in the frame so that a re-simulated
// tick that heard something else changes the checksum.
struct Entry {
  int32_t tick;
  Notice notice;
  int32_t entity;
  int32_t other;        // entity index, -1 for a map collider
  int32_t otherStatic;  // map collider index, -1 for an entity
  int32_t otherIsStatic;
  FPVector2 point;

  friend bool operator==(const Entry&, const Entry&) = default;
};
struct Log {
  FrameListRef<Entry> entries;
};
// The world's entities, by the roles each test names.
struct Cast {
  EntityRef actors[8];
};

const ComponentRegistry& Components() {
  static const ComponentRegistry registry = [] {
    ComponentRegistry r;
    r.Register<Log>("Log", {.singleton = true});
    r.Register<Cast>("Cast", {.singleton = true});
    return r;
  }();
  return registry;
}

std::shared_ptr<const FrameLayout> Layout() {
  FrameConfig c;
  c.entityCapacity = 16;
  c.heapBytes = 8192;
  c.inputBytes = 4;
  c.Capacity<Transform2D>(16).Capacity<Transform2DVertical>(16).Capacity<PhysicsCollider2D>(16);
  return FrameLayout::Create(Components(), c);
}

void AddEntry(Frame& f, const Entry& e) { f.List(f.GetSingleton<Log>().entries).Add(e); }

// Records every physics notice into the frame's log; the world itself, and
// what happens to it tick by tick, come from the test.
class WorldSystem : public System, public ISignalOnTriggerEnter2D, public ISignalOnTriggerStay2D,
                    public ISignalOnTriggerExit2D, public ISignalOnCollisionEnter2D {
 public:
  using Script = void (*)(Frame& f, Cast& cast);
  WorldSystem(Script build, Script script) : System("WorldSystem"), build_(build), script_(script) {}

  void Init(Frame& f) override {
    const EntityRef holder = f.Create();
    f.Add<Log>(holder)->entries = f.AllocateList<Entry>(8);
    Cast cast;
    build_(f, cast);
    f.Add<Cast>(holder, cast);
  }
  void Update(Frame& f) override { script_(f, f.GetSingleton<Cast>()); }

  void OnTriggerEnter2D(Frame& f, TriggerInfo2D info) override { Record(f, Notice::Enter, info); }
  void OnTriggerStay2D(Frame& f, TriggerInfo2D info) override { Record(f, Notice::Stay, info); }
  void OnTriggerExit2D(Frame& f, TriggerInfo2D info) override { Record(f, Notice::Exit, info); }
  void OnCollisionEnter2D(Frame& f, CollisionInfo2D info) override {
    AddEntry(f, {f.Tick(), Notice::Contact, info.entity.index, info.other.IsValid() ? info.other.index : -1,
                 info.otherStaticIndex, info.otherIsStatic ? 1 : 0, info.contactPoint});
  }

 private:
  static void Record(Frame& f, Notice n, TriggerInfo2D info) {
    AddEntry(f, {f.Tick(), n, info.entity.index, info.other.IsValid() ? info.other.index : -1,
                 info.otherStaticIndex, 0, {}});
  }
  Script build_, script_;
};

void Place(Frame& f, EntityRef e, FPVector2 at) { f.Get<Transform2D>(e).position = at; }

// The world of the scripted run, after the physics state (entity 0) and the
// log (entity 1):
//   2 zone   static trigger box, half extents (2, 2) at the origin
//   3 ring   static trigger circle r 1 at (10, 0)
//   4 runner dynamic circle r 0.5, starting at (-5, 0)
//   5 sitter dynamic circle r 0.5 inside the zone at (1, 1)
//   6 ball   dynamic circle r 0.5 at (5, -7.5), touching the block above it
//   7 block  kinematic circle r 0.5 at (5, -6.5)
//   map 0    a wall whose top is y = -9
// The script runs at the end of each tick; the physics system, first in the
// list, sees its moves on the next:
//   tick 1: the runner to (-2.5, 0), touching the zone's face; the ball down to
//           (5, -8.5), leaving the block and touching the wall
//   tick 2: the runner to the zone's centre
//   tick 3: the runner teleports into the ring; the sitter is destroyed
//   tick 5: the runner leaves for (20, 0)
enum RunRole { kZone, kRing, kRunner, kSitter, kBallRole, kBlock };

void BuildRun(Frame& f, Cast& cast) {
  EntityRef* e = cast.actors;
  e[kZone] = AddCollider(f, V(0_fp, 0_fp), {.shape = Shape2D::Box(V(2_fp, 2_fp)), .layer = kAbility,
                                            .kind = ColliderKind::Static, .trigger = true});
  e[kRing] = AddCollider(f, V(10_fp, 0_fp), {.layer = kAbility, .kind = ColliderKind::Static, .trigger = true});
  e[kRunner] = AddCollider(f, V(-5_fp, 0_fp), {.shape = Shape2D::Circle(0.5_fp)});
  e[kSitter] = AddCollider(f, V(1_fp, 1_fp), {.shape = Shape2D::Circle(0.5_fp)});
  e[kBallRole] = AddCollider(f, V(5_fp, -7.5_fp), {.shape = Shape2D::Circle(0.5_fp), .layer = kBall});
  e[kBlock] = AddCollider(f, V(5_fp, -6.5_fp), {.shape = Shape2D::Circle(0.5_fp), .kind = ColliderKind::Kinematic});
}

void ScriptRun(Frame& f, Cast& cast) {
  EntityRef* e = cast.actors;
  switch (f.Tick()) {
    case 1:
      Place(f, e[kRunner], V(-2.5_fp, 0_fp));
      Place(f, e[kBallRole], V(5_fp, -8.5_fp));
      break;
    case 2:
      Place(f, e[kRunner], V(0_fp, 0_fp));
      break;
    case 3:
      Place(f, e[kRunner], V(10_fp, 0_fp));
      f.Destroy(e[kSitter]);
      break;
    case 5:
      Place(f, e[kRunner], V(20_fp, 0_fp));
      break;
    default:
      break;
  }
}

// A world for the pairing rules, after the physics state and the log:
//   2 a       dynamic trigger circle r 1 at the origin
//   3 b       dynamic trigger circle r 1 at (1.5, 0), overlapping a
//   4 area    static trigger box, half extents (1, 1) at (10, 0), spanning heights [0, 2]
//   5 board   static solid box, half extents (1, 1) at (10, 0.5), overlapping the area
//   6 jumper  dynamic solid circle r 0.5 at (10, 0), up at heights [5, 6]
// Script: tick 1 casts a ray down through the frame's physics; tick 2
// disables a's collider; tick 3 brings the jumper down to [1, 2].
enum RuleRole { kA, kB, kArea, kBoard, kJumper };

void BuildRules(Frame& f, Cast& cast) {
  EntityRef* e = cast.actors;
  e[kA] = AddCollider(f, V(0_fp, 0_fp), {.layer = kAbility, .trigger = true});
  e[kB] = AddCollider(f, V(1.5_fp, 0_fp), {.layer = kAbility, .trigger = true});
  e[kArea] = AddCollider(f, V(10_fp, 0_fp), {.shape = Shape2D::Box(V(1_fp, 1_fp)), .kind = ColliderKind::Static,
                                             .trigger = true, .vertical = true, .bottom = 0_fp, .height = 2_fp});
  e[kBoard] = AddCollider(f, V(10_fp, 0.5_fp), {.shape = Shape2D::Box(V(1_fp, 1_fp)), .layer = kArena,
                                                .kind = ColliderKind::Static});
  e[kJumper] = AddCollider(f, V(10_fp, 0_fp),
                           {.shape = Shape2D::Circle(0.5_fp), .vertical = true, .bottom = 5_fp, .height = 1_fp});
}

void ScriptRules(Frame& f, Cast& cast) {
  EntityRef* e = cast.actors;
  switch (f.Tick()) {
    case 1: {
      Hits2D hits;
      Physics2D::Of(f).RayCast(V(0_fp, 0_fp), V(0_fp, -1_fp), 20_fp, {.layers = LayerMask::Of(kArena)}, hits);
      const Hit2D* first = hits.Nearest();
      AddEntry(f, {1, Notice::Query, hits.Count(), -1, first != nullptr ? first->staticIndex : -1, 0,
                   first != nullptr ? first->point : FPVector2{}});
      break;
    }
    case 2:
      f.Get<PhysicsCollider2D>(e[kA]).enabled = 0;
      break;
    case 3:
      f.Get<Transform2DVertical>(e[kJumper]).position = 1_fp;
      break;
    default:
      break;
  }
}

SessionSetup Setup(int32_t syncTestTicks, WorldSystem::Script build, WorldSystem::Script script) {
  SessionSetup s;
  s.layout = Layout();
  std::vector<StaticCollider2D> map = {Wall(V(0_fp, -10_fp), V(20_fp, 1_fp))};
  s.systems.push_back(std::make_unique<PhysicsSystem2D>(map));
  s.systems.push_back(std::make_unique<WorldSystem>(build, script));
  s.inputBytes = 4;
  s.setPlayerInput = [](Frame&, int32_t, std::span<const uint8_t>) {};
  s.syncTestTicks = syncTestTicks;
  return s;
}

std::vector<Entry> LogOf(const Frame& f) {
  std::vector<Entry> out;
  for (const Entry& e : f.List(const_cast<Frame&>(f).GetSingleton<Log>().entries)) out.push_back(e);
  return out;
}

std::vector<Entry> RunLocal(int32_t syncTestTicks, int32_t ticks, WorldSystem::Script build = BuildRun,
                            WorldSystem::Script script = ScriptRun) {
  LocalSession s(Setup(syncTestTicks, build, script));
  EXPECT_FALSE(s.Stopped()) << Describe(s.Error());
  for (int32_t t = 0; t < ticks; ++t) EXPECT_TRUE(s.Tick()) << Describe(s.Error());
  return LogOf(s.Verified());
}

Entry Trigger(int32_t tick, Notice n, int32_t owner, int32_t other) { return {tick, n, owner, other, -1, 0, {}}; }

std::vector<Entry> Expected() {
  const int zone = 2, ring = 3, runner = 4, sitter = 5, ball = 6, block = 7;
  return {
      Trigger(1, Notice::Enter, zone, sitter),
      // Touching counts: the ball and the block meet at (5, -7).
      {1, Notice::Contact, ball, block, -1, 0, V(5_fp, -7_fp)},
      {1, Notice::Contact, block, ball, -1, 0, V(5_fp, -7_fp)},
      Trigger(2, Notice::Enter, zone, runner),  // touching the zone's face
      Trigger(2, Notice::Stay, zone, sitter),
      {2, Notice::Contact, ball, -1, 0, 1, V(5_fp, -9_fp)},  // the wall, map collider 0
      Trigger(3, Notice::Stay, zone, runner),
      Trigger(3, Notice::Stay, zone, sitter),
      // The teleport: out of the zone before into the ring. The destroyed
      // sitter leaves the zone too.
      Trigger(4, Notice::Exit, zone, runner),
      Trigger(4, Notice::Exit, zone, sitter),
      Trigger(4, Notice::Enter, ring, runner),
      Trigger(5, Notice::Stay, ring, runner),
      Trigger(6, Notice::Exit, ring, runner),
  };
}

std::string Describe(const std::vector<Entry>& log) {
  std::string s;
  for (const Entry& e : log)
    s += std::to_string(e.tick) + ":" + std::to_string(static_cast<int>(e.notice)) + " " + std::to_string(e.entity) +
         ">" + std::to_string(e.other) + "/" + std::to_string(e.otherStatic) + " (" +
         std::to_string(e.point.x.raw) + "," + std::to_string(e.point.y.raw) + ")\n";
  return s;
}

TEST(PhysicsSystem, TriggerAndContactNoticesFollowTheScript) {
  const std::vector<Entry> log = RunLocal(0, 8);
  EXPECT_EQ(log, Expected()) << Describe(log);
}

TEST(PhysicsSystem, PairingRules) {
  const int a = 2, b = 3, area = 4, board = 5, jumper = 6;
  const std::vector<Entry> expected = {
      // Two triggers: a pair each way. The area and the board are both
      // static, so they never pair; the jumper is above the area but meets
      // the board, which has no vertical transform.
      Trigger(1, Notice::Enter, a, b),
      Trigger(1, Notice::Enter, b, a),
      {1, Notice::Contact, board, jumper, -1, 0, V(10_fp, 0_fp)},
      {1, Notice::Contact, jumper, board, -1, 1, V(10_fp, 0_fp)},
      // The ray found the map's wall through the frame's physics system.
      {1, Notice::Query, 1, -1, 0, 0, V(0_fp, -9_fp)},
      Trigger(2, Notice::Stay, a, b),
      Trigger(2, Notice::Stay, b, a),
      // a's collider was disabled.
      Trigger(3, Notice::Exit, a, b),
      Trigger(3, Notice::Exit, b, a),
      // The jumper came down into the area's span.
      Trigger(4, Notice::Enter, area, jumper),
      Trigger(5, Notice::Stay, area, jumper),
  };
  const std::vector<Entry> log = RunLocal(2, 5, BuildRules, ScriptRules);
  EXPECT_EQ(log, expected) << Describe(log);
}

TEST(PhysicsSystem, ReSimulatedTicksGiveTheSameNotices) {
  // Every tick the session restores the frame of two ticks before and runs
  // those ticks again, comparing checksums: notices that depended on anything
  // outside the frame would log differently and stop it.
  const std::vector<Entry> log = RunLocal(2, 8);
  EXPECT_EQ(log, Expected()) << Describe(log);
}

// A box that changes size meets what its new size reaches, also on ticks
// simulated again from a frame in which it had its old size:
//   2 zone    static trigger box, half extents (1, 1) at the origin
//   3 runner  dynamic circle r 0.5 at (3, 0), out of the zone's reach
// Script: tick 2 stretches the zone to half extents (3, 1), tick 4 shrinks it back.
void BuildStretch(Frame& f, Cast& cast) {
  cast.actors[0] = AddCollider(f, V(0_fp, 0_fp), {.shape = Shape2D::Box(V(1_fp, 1_fp)), .layer = kAbility,
                                                   .kind = ColliderKind::Static, .trigger = true});
  cast.actors[1] = AddCollider(f, V(3_fp, 0_fp), {.shape = Shape2D::Circle(0.5_fp)});
}

void ScriptStretch(Frame& f, Cast& cast) {
  if (f.Tick() == 2) f.Get<PhysicsCollider2D>(cast.actors[0]).halfExtents = V(3_fp, 1_fp);
  if (f.Tick() == 4) f.Get<PhysicsCollider2D>(cast.actors[0]).halfExtents = V(1_fp, 1_fp);
}

TEST(PhysicsSystem, ABoxThatChangesSizeMeetsWhatItReachesNow) {
  const int zone = 2, runner = 3;
  const std::vector<Entry> expected = {
      Trigger(3, Notice::Enter, zone, runner),
      Trigger(4, Notice::Stay, zone, runner),
      Trigger(5, Notice::Exit, zone, runner),
  };
  for (const int32_t syncTestTicks : {0, 2}) {
    SCOPED_TRACE(syncTestTicks);
    const std::vector<Entry> log = RunLocal(syncTestTicks, 7, BuildStretch, ScriptStretch);
    EXPECT_EQ(log, expected) << Describe(log);
  }
}

}  // namespace
}  // namespace sim::test
