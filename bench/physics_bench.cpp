// The physics of one 3v3 tick: the queries the match makes (six characters'
// wall pushes, the carrier's aim box, the ball's sweep and the auto-lob cast)
// and the physics system's trigger pass, each alone and all together, in one
// run. The pitch is a 120 x 70 box of four walls with two goals, two goal
// areas and two backboards; six characters and the ball stand around the
// middle, one character inside a goal area.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/sim/frame.h"
#include "platform/sim/physics_queries.h"
#include "platform/sim/physics_system.h"
#include "platform/sim/system_list.h"
#include "platform/sim/tick_context.h"
#include "platform/sim/transform.h"

namespace {

using namespace sim;

enum Layer : int32_t { kPlayer, kBall, kArena, kAbility, kGoal, kGoalArea, kBackboard };

FPVector2 V(FP x, FP y) { return {x, y}; }

EntityRef Add(Frame& f, FPVector2 at, Shape2D shape, int32_t layer, ColliderKind kind, bool trigger, FP height) {
  EntityRef e = f.Create();
  f.Add<Transform2D>(e, Transform2D{at, {}});
  f.Add<Transform2DVertical>(e, Transform2DVertical{{}, height});
  PhysicsCollider2D c{};
  c.shape = shape.type;
  c.kind = kind;
  c.layer = layer;
  c.isTrigger = trigger ? 1 : 0;
  c.enabled = 1;
  c.radius = shape.radius;
  c.halfExtents = shape.halfExtents;
  f.Add<PhysicsCollider2D>(e, c);
  return e;
}

StaticCollider2D Wall(FPVector2 at, FPVector2 half) {
  StaticCollider2D s;
  s.shape = Shape2D::Box(half);
  s.position = at;
  s.layer = kArena;
  return s;
}

struct Match {
  Match() {
    FrameConfig config;
    config.entityCapacity = 64;
    config.heapBytes = 8192;
    config.Capacity<Transform2D>(64).Capacity<Transform2DVertical>(64).Capacity<PhysicsCollider2D>(64);
    frame = std::make_unique<Frame>(FrameLayout::Create(ComponentRegistry(), config));
    Frame& f = *frame;

    std::vector<StaticCollider2D> walls = {Wall(V(0_fp, 36_fp), V(62_fp, 1_fp)), Wall(V(0_fp, -36_fp), V(62_fp, 1_fp)),
                                           Wall(V(61_fp, 0_fp), V(1_fp, 36_fp)), Wall(V(-61_fp, 0_fp), V(1_fp, 36_fp))};
    walls[0].tag = "GoalTag";
    std::vector<std::unique_ptr<System>> systems;
    auto physics = std::make_unique<PhysicsSystem2D>(walls);
    system = physics.get();
    systems.push_back(std::move(physics));
    list = std::make_unique<SystemList>(std::move(systems));
    list->ResetEnabled(f);
    context.systems = list.get();
    BindContext(f, &context);
    system->Init(f);

    for (int side = -1; side <= 1; side += 2) {
      const FP x = FP::FromInt(40 * side);
      Add(f, V(x, 0_fp), Shape2D::Box(V(1_fp, 3_fp)), kGoal, ColliderKind::Static, true, 3_fp);
      Add(f, V(x - FP::FromInt(4 * side), 0_fp), Shape2D::Box(V(4_fp, 8_fp)), kGoalArea, ColliderKind::Static, true,
          3_fp);
      Add(f, V(x + FP::FromInt(2 * side), 0_fp), Shape2D::Box(V(0.5_fp, 4_fp)), kBackboard, ColliderKind::Static,
          false, 4_fp);
    }
    const FPVector2 spots[6] = {V(-10_fp, 4_fp), V(-6_fp, -5_fp), V(-34_fp, 1_fp),
                                V(8_fp, 3_fp),   V(12_fp, -6_fp), V(20_fp, 0_fp)};
    for (const FPVector2& at : spots)
      characters.push_back(Add(f, at, Shape2D::Circle(0.5_fp), kPlayer, ColliderKind::Dynamic, false, 1.8_fp));
    ball = Add(f, V(-9_fp, 4.5_fp), Shape2D::Circle(0.25_fp), kBall, ColliderKind::Dynamic, false, 0.5_fp);
    system->Update(f);  // the pair sets as they stand from tick to tick
  }

  Physics2D Physics() const { return Physics2D(*frame, system->MapColliders()); }

  // Each character's wall push: its circle a tick ahead, on the arena.
  void WallPushes(Hits2D& hits) const {
    const Physics2D physics = Physics();
    for (EntityRef c : characters) {
      const Transform2D& t = frame->Get<Transform2D>(c);
      physics.OverlapShape(Shape2D::Circle(0.5_fp), t.position + V(0.1_fp, 0_fp), t.rotation,
                           {.layers = LayerMask::Of(kArena), .span = VerticalSpan::Of(0_fp, 1.8_fp)}, hits);
      benchmark::DoNotOptimize(hits.Count());
    }
  }
  // The carrier's aim box in front of it, on the goal layer.
  void AimBox(Hits2D& hits) const {
    Physics().OverlapShape(Shape2D::Box(V(10_fp, 6_fp)), V(-4_fp, 4_fp), fp::Zero, {.layers = LayerMask::Of(kGoal)},
                           hits);
    benchmark::DoNotOptimize(hits.Count());
  }
  // The ball's sweep on the arena and backboards, and the auto-lob cast over the players.
  void Casts(Hits2D& hits) const {
    const Physics2D physics = Physics();
    physics.ShapeCast(0.25_fp, V(-9_fp, 4.5_fp), V(0.4_fp, 0.1_fp),
                      {.layers = LayerMask::Of(kArena) | LayerMask::Of(kBackboard), .ignore = ball}, hits);
    benchmark::DoNotOptimize(hits.Count());
    physics.ShapeCast(2_fp, V(-10_fp, 4_fp), V(12_fp, 0_fp),
                      {.layers = LayerMask::Of(kPlayer), .span = VerticalSpan::Of(0_fp, 1.8_fp),
                       .ignore = characters[0], .nearestOnly = true},
                      hits);
    benchmark::DoNotOptimize(hits.Count());
  }
  void TriggerPass() const { system->Update(*frame); }

  std::unique_ptr<Frame> frame;
  std::unique_ptr<SystemList> list;
  TickContext context;
  PhysicsSystem2D* system = nullptr;
  std::vector<EntityRef> characters;
  EntityRef ball;
};

Match& TheMatch() {
  static Match m;
  return m;
}

void BM_Physics_WallPushes6(benchmark::State& state) {
  Hits2D hits;
  for (auto _ : state) TheMatch().WallPushes(hits);
}
BENCHMARK(BM_Physics_WallPushes6);

void BM_Physics_AimBox(benchmark::State& state) {
  Hits2D hits;
  for (auto _ : state) TheMatch().AimBox(hits);
}
BENCHMARK(BM_Physics_AimBox);

void BM_Physics_Casts2(benchmark::State& state) {
  Hits2D hits;
  for (auto _ : state) TheMatch().Casts(hits);
}
BENCHMARK(BM_Physics_Casts2);

void BM_Physics_TriggerPass(benchmark::State& state) {
  for (auto _ : state) TheMatch().TriggerPass();
}
BENCHMARK(BM_Physics_TriggerPass);

// Everything one tick asks of the physics.
void BM_Physics_TickMix(benchmark::State& state) {
  Hits2D hits;
  for (auto _ : state) {
    Match& m = TheMatch();
    m.TriggerPass();
    m.WallPushes(hits);
    m.AimBox(hits);
    m.Casts(hits);
  }
}
BENCHMARK(BM_Physics_TickMix);

}  // namespace
