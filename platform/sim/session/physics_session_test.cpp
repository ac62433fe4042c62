// The physics system in a running session: trigger enter, stay and exit and
// contact begin over scripted motion, and the same notices when the session
// re-simulates ticks (sync-test mode restores older frames and runs them again).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/engine_signals.h"
#include "platform/sim/physics_system.h"
#include "platform/sim/physics_test_fixture.h"
#include "platform/sim/session/local_session.h"
#include "platform/sim/session/predictive_session.h"
#include "platform/sim/signals.h"

namespace sim::test {
namespace {

enum class Notice : int32_t { Exit, Enter, Stay, Contact };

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
// Who is who, for the script and the checks.
struct Cast {
  EntityRef zone, ring, runner, sitter, ball, block;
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

// The world, made in Init:
//   zone   static trigger box, half extents (2, 2) at the origin
//   ring   static trigger circle r 1 at (10, 0)
//   runner dynamic circle r 0.5, starting at (-5, 0)
//   sitter dynamic circle r 0.5 inside the zone at (1, 1)
//   ball   dynamic circle r 0.5 at (5, -7.5), touching the block above it
//   block  kinematic circle r 0.5 at (5, -6.5)
//   map 0  a wall whose top is y = -9
// and the script, applied at the end of each tick (the physics system, first
// in the list, sees it on the next):
//   tick 1: the runner to (-2.5, 0), touching the zone's face; the ball down to
//           (5, -8.5), leaving the block and touching the wall
//   tick 2: the runner to the zone's centre
//   tick 3: the runner teleports into the ring; the sitter is destroyed
//   tick 5: the runner leaves for (20, 0)
class WorldSystem : public System, public ISignalOnTriggerEnter2D, public ISignalOnTriggerStay2D,
                    public ISignalOnTriggerExit2D, public ISignalOnCollisionEnter2D {
 public:
  WorldSystem() : System("WorldSystem") {}

  void Init(Frame& f) override {
    const EntityRef holder = f.Create();
    f.Add<Log>(holder)->entries = f.AllocateList<Entry>(8);
    Cast cast;
    cast.zone = AddCollider(f, V(0_fp, 0_fp), {.shape = Shape2D::Box(V(2_fp, 2_fp)), .layer = kAbility,
                                               .kind = ColliderKind::Static, .trigger = true});
    cast.ring = AddCollider(f, V(10_fp, 0_fp), {.layer = kAbility, .kind = ColliderKind::Static, .trigger = true});
    cast.runner = AddCollider(f, V(-5_fp, 0_fp), {.shape = Shape2D::Circle(0.5_fp)});
    cast.sitter = AddCollider(f, V(1_fp, 1_fp), {.shape = Shape2D::Circle(0.5_fp)});
    cast.ball = AddCollider(f, V(5_fp, -7.5_fp), {.shape = Shape2D::Circle(0.5_fp), .layer = kBall});
    cast.block = AddCollider(f, V(5_fp, -6.5_fp), {.shape = Shape2D::Circle(0.5_fp), .kind = ColliderKind::Kinematic});
    f.Add<Cast>(holder, cast);
  }

  void Update(Frame& f) override {
    const Cast& cast = f.GetSingleton<Cast>();
    auto place = [&](EntityRef e, FPVector2 at) { f.Get<Transform2D>(e).position = at; };
    switch (f.Tick()) {
      case 1:
        place(cast.runner, V(-2.5_fp, 0_fp));
        place(cast.ball, V(5_fp, -8.5_fp));
        break;
      case 2:
        place(cast.runner, V(0_fp, 0_fp));
        break;
      case 3:
        place(cast.runner, V(10_fp, 0_fp));
        f.Destroy(cast.sitter);
        break;
      case 5:
        place(cast.runner, V(20_fp, 0_fp));
        break;
      default:
        break;
    }
  }

  void OnTriggerEnter2D(Frame& f, TriggerInfo2D info) override { Record(f, Notice::Enter, info); }
  void OnTriggerStay2D(Frame& f, TriggerInfo2D info) override { Record(f, Notice::Stay, info); }
  void OnTriggerExit2D(Frame& f, TriggerInfo2D info) override { Record(f, Notice::Exit, info); }
  void OnCollisionEnter2D(Frame& f, CollisionInfo2D info) override {
    Add(f, {f.Tick(), Notice::Contact, info.entity.index, info.other.IsValid() ? info.other.index : -1,
            info.otherStaticIndex, info.otherIsStatic ? 1 : 0, info.contactPoint});
  }

 private:
  static void Record(Frame& f, Notice n, TriggerInfo2D info) {
    Add(f, {f.Tick(), n, info.entity.index, info.other.IsValid() ? info.other.index : -1, info.otherStaticIndex, 0,
            {}});
  }
  static void Add(Frame& f, const Entry& e) { f.List(f.GetSingleton<Log>().entries).Add(e); }
};

SessionSetup Setup(int32_t syncTestTicks) {
  SessionSetup s;
  s.layout = Layout();
  std::vector<StaticCollider2D> map = {Wall(V(0_fp, -10_fp), V(20_fp, 1_fp))};
  s.systems.push_back(std::make_unique<PhysicsSystem2D>(map));
  s.systems.push_back(std::make_unique<WorldSystem>());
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

std::vector<Entry> RunLocal(int32_t syncTestTicks, int32_t ticks) {
  LocalSession s(Setup(syncTestTicks));
  EXPECT_FALSE(s.Stopped()) << Describe(s.Error());
  for (int32_t t = 0; t < ticks; ++t) EXPECT_TRUE(s.Tick()) << Describe(s.Error());
  return LogOf(s.Verified());
}

std::vector<Entry> Expected() {
  // Entity indices: 0 the physics state, 1 the log, 2 zone, 3 ring,
  // 4 runner, 5 sitter, 6 ball, 7 block.
  const int zone = 2, ring = 3, runner = 4, sitter = 5, ball = 6, block = 7;
  auto trigger = [](int32_t tick, Notice n, int32_t owner, int32_t other) {
    return Entry{tick, n, owner, other, -1, 0, {}};
  };
  return {
      trigger(1, Notice::Enter, zone, sitter),
      // Touching counts: the ball and the block meet at (5, -7).
      {1, Notice::Contact, ball, block, -1, 0, V(5_fp, -7_fp)},
      {1, Notice::Contact, block, ball, -1, 0, V(5_fp, -7_fp)},
      trigger(2, Notice::Enter, zone, runner),  // touching the zone's face
      trigger(2, Notice::Stay, zone, sitter),
      {2, Notice::Contact, ball, -1, 0, 1, V(5_fp, -9_fp)},  // the wall, map collider 0
      trigger(3, Notice::Stay, zone, runner),
      trigger(3, Notice::Stay, zone, sitter),
      // The teleport: out of the zone before into the ring. The destroyed
      // sitter leaves the zone too.
      trigger(4, Notice::Exit, zone, runner),
      trigger(4, Notice::Exit, zone, sitter),
      trigger(4, Notice::Enter, ring, runner),
      trigger(5, Notice::Stay, ring, runner),
      trigger(6, Notice::Exit, ring, runner),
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

TEST(PhysicsSystem, ReSimulatedTicksGiveTheSameNotices) {
  // Every tick the session restores the frame of two ticks before and runs
  // those ticks again, comparing checksums: notices that depended on anything
  // outside the frame would log differently and stop it.
  const std::vector<Entry> log = RunLocal(2, 8);
  EXPECT_EQ(log, Expected()) << Describe(log);
}

}  // namespace
}  // namespace sim::test
